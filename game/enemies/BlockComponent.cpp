/*
 * Drives one stacked or thrown block. update snaps a moving block onto its assigned height and
 * deletes a thrown one once it is out of play. Collisions apply shot damage and, on death, report
 * the block's slot to its owner before the entity is deleted.
 */
#include "enemies/BlockComponent.h"

#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "common/OutOfPlay.h"

BlockComponent::BlockComponent(const BlockComponentParameters& p) : EnemyComponent(p) {
    callbackCollisionEnter = [this](Collider* other, CollisionResult) { onCollision(other); };
}

void BlockComponent::start() { collider = installCollisionEnter(callbackCollisionEnter); }

void BlockComponent::update(float) {
    // A thrown block flies until shot down; once out of play it goes.
    if (!inStack && entityManager && OutOfPlay::removeIfOut(*entityManager, entityId)) return;
    // Reached only while the entity still exists; a deletion by removeIfOut has already returned
    // above.
    if (!rigidbody || !transform) return;
    const float target = static_cast<float>(targetY);
    // Only a block moving toward its target is stopped. Rising toward 148, it snaps to 148 on the
    // first frame posY reaches 148 or less. A block with zero velocity is left alone.
    const bool risenThere = rigidbody->velocityY < 0.0f && transform->posY <= target;
    const bool fallenThere = rigidbody->velocityY > 0.0f && transform->posY >= target;
    if (risenThere || fallenThere) {
        rigidbody->velocityY = 0.0f;
        transform->posY = target;
    }
}

void BlockComponent::changeToSpike() {
    if (collider) collider->setTag("Enemy");
    setBool("hasSpikes", true);
}

void BlockComponent::onCollision(Collider* other) {
    takeShot(other, Log::None);
    if (isDead()) removeBlock();
}

void BlockComponent::removeBlock() {
    // Only blocks still in the stack notify the base; a thrown block just deletes itself.
    if (inStack && onDeath) {
        // The callback may drop this block from the stack; call a copy.
        auto callback = onDeath;
        callback(slot);
    }
    if (entityManager) entityManager->deleteEntity(entityId);
}

BlockComponentParameters BlockComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    SiblingWording wording;
    wording.animator = "an AnimatorComponent";
    return {EnemyComponent::siblings("BlockComponent", entityManager, EnemyComponent::TARH, wording)};
}
