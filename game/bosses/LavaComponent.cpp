/*
 * Runs the fire boss's lava blob. Each update casts a short ray down until terrain lies within
 * reach, and then land() turns the body into a still, flat trigger pool. A later touch by an enemy
 * bullet makes burn() reshape it into a tall fire column, and the "burn" animation's frame trigger
 * deletes the entity.
 */
#include "bosses/LavaComponent.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "Debug.h"
#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "bosses/PyrodonBody.h"
#include "common/OutOfPlay.h"
#include "physics/RaycastManager.h"

LavaComponent::LavaComponent(const LavaParameters& p) : EnemyComponent(p) {
    callbackCollisionEnter = [this](Collider* other, CollisionResult) {
        if (!other) return;
        // A wall stops the blob's drift; it keeps falling.
        if (other->tag == "Terrain" && rigidbody) rigidbody->velocityX = 0.0f;
        // Before landing, a bullet touch is ignored, so only a settled pool can flare.
        if (landed && other->tag == "EnemyBullet") burn();
    };
}

void LavaComponent::start() {
    collider = installCollisionEnter(callbackCollisionEnter);
    // Without a collider neither landing nor burning could reshape the blob, so start fails at
    // once.
    if (!collider) throw std::runtime_error("LavaComponent requires a Collider component");
    // Frame triggers exist only with an animator; without one the pool never gets "staying" and a
    // flare never deletes the blob.
    if (!animator) return;
    animator->addFrameTrigger("land", stayFrame, [this] { setBool("staying", true); });
    animator->addFrameTrigger("burn", burnEndFrame, [this] { entityManager->deleteEntity(entityId); });
}

void LavaComponent::update(float) {
    // A blob that never comes down (thrown out over a pit) is cleared by the shared clean-up.
    if (OutOfPlay::removeIfOut(*entityManager, entityId) || landed || !transform) return;
    const Ray down({transform->posX, transform->posY}, {0.0f, 1.0f});
    static const std::vector<std::string> terrain = {"Terrain"};
    if (const auto hit = RayCastManager::raycast(down, entityManager, groundReach, terrain)) land(hit->point.y);
}

void LavaComponent::land(float groundY) {
    landed = true;
    Debug::Log("Hay suelo");
    if (rigidbody) {
        rigidbody->kinematic = true;
        rigidbody->mass = 0.0f;
        setVelocity(0.0f, 0.0f);
    }
    collider->scaleX = 40.0f;
    collider->scaleY = 10.0f;
    collider->isTrigger = true;
    setBool("isLanded", true);
    // The pool sits 2 units above the hit point: ground at y 300 puts it at y 298, since y grows
    // downward (the ray points +y).
    transform->posY = groundY - 2.0f;
}

void LavaComponent::burn() {
    // Set, not added: a second touch grows nothing, though it lifts the flame again.
    collider->scaleX = 30.0f;
    collider->scaleY = 40.0f;
    // Each flare lifts the column 20 units upward.
    transform->posY -= 20.0f;
    setBool("isBurning", true);
    collider->setTag("EnemyBullet");
    playSound(PyrodonBody::flareSound);
}

void LavaComponent::setVelocity(float vx, float vy) {
    if (!rigidbody) return;
    rigidbody->velocityX = vx;
    rigidbody->velocityY = vy;
}

LavaParameters LavaLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return LavaParameters{EnemyComponent::siblings("LavaComponent", entityManager, EnemyComponent::TAR)};
}
