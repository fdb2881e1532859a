/*
 * Steers the Rondak without a state machine. update() wakes it once the hero is within
 * activationDistance (500) and from then on rewrites its horizontal speed every frame, while
 * onCollision() flips the direction at side hits and applies shots. Death runs through the "die"
 * flag and frame 3 of the "die" animation.
 */
#include "enemies/RondakController.h"

#include <cmath>

#include "Rigidbody.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"

void RondakController::start() {
    installCollisionEnter([this](Collider* other, CollisionResult result) { onCollision(other, result); });
    if (animator) animator->addFrameTrigger("die", 3, [this] { deathRoutine(); });
    loadSound(wakeSound, "sound_effects/enemies/RondakRoll.wav");
}

void RondakController::update(float) {
    if (Transform* hero = findPlayer(); hero && transform) {
        const float dx = std::fabs(hero->posX - transform->posX);
        const float dy = std::fabs(hero->posY - transform->posY);
        // Straight-line distance: dx 300 and dy 400 give 500, which just wakes it. The sound plays
        // only on the first wake.
        if (!active && std::sqrt(dx * dx + dy * dy) <= activationDistance) {
            active = true;
            playSound(wakeSound);
        }
    }
    // Set every frame, so a direction reversed by a collision takes effect on the next update.
    if (active && rigidbody) rigidbody->velocityX = static_cast<float>(direction) * speed;
}

void RondakController::onCollision(Collider* other, const CollisionResult& result) {
    const std::string tag = other ? other->getTag() : std::string();
    // Side contacts only: a normal of (1, 0) turns it, while a floor normal such as (0.2, 0.9)
    // does not.
    if ((tag == "Terrain" || tag == "Enemy") && std::fabs(result.normal.x) > std::fabs(result.normal.y)) {
        direction = -direction;
        setFlip(direction == 1 ? 0 : 1);
    }
    takeShot(other, Log::L2);
    if (isDead()) setBool("die", true);
}

RondakControllerParameters RondakControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    SiblingWording wording;
    wording.health = "a Health";
    return {EnemyComponent::siblings("RondakController", entityManager, EnemyComponent::TARH, wording)};
}
