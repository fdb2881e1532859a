/*
 * Ends the fire shot in several ways. The collision callback is built in the constructor and
 * installed by start(). On terrain it stops and freezes the shot and sets extinct, so frame 6 of
 * the extinct animation deletes it. On lava it deletes the shot at once. update() also removes the
 * shot each frame once it is out of play.
 */
#include "bosses/FireComponent.h"

#include "EntityManager.h"
#include "Rigidbody.h"
#include "animation/AnimatorComponent.h"
#include "common/OutOfPlay.h"

FireComponent::FireComponent(const FireParameters& p) : EnemyComponent(p) {
    callbackCollisionEnter = [this](Collider* other, CollisionResult) {
        // A null collider is ignored, and tags other than Terrain and Lava cause no reaction.
        if (!other) return;
        if (other->tag == "Terrain") {
            setBool("extinct", true);
            setVelocity(0.0f, 0.0f);
            if (rigidbody) rigidbody->kinematic = true;
        } else if (other->tag == "Lava") {
            entityManager->deleteEntity(entityId);
        }
    };
}

void FireComponent::start() {
    // Without an animator no frame trigger is added, so a shot stopped by terrain is never deleted
    // by its animation.
    if (animator)
        animator->addFrameTrigger("extinct", extinctFrame, [this] { entityManager->deleteEntity(entityId); });
    collider = installCollisionEnter(callbackCollisionEnter);
}

// A shot thrown over the edge of the arena falls for good: the shared clean-up takes it.
void FireComponent::update(float) { OutOfPlay::removeIfOut(*entityManager, entityId); }

void FireComponent::setVelocity(float vx, float vy) {
    // flip 1 faces right and 0 faces left; a zero vx leaves the facing unchanged, as when the shot
    // is stopped on terrain.
    if (vx != 0.0f) setFlip(vx > 0.0f ? 1 : 0);  // its flame trails behind it
    if (!rigidbody) return;
    rigidbody->velocityX = vx;
    rigidbody->velocityY = vy;
}

FireParameters FireLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return FireParameters{EnemyComponent::siblings("FireComponent", entityManager, EnemyComponent::TAR)};
}
