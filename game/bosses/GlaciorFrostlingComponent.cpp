/*
 * An ice sculpture. Start hooks its collider so the hero's shots damage it, mirrors its sprite to
 * match `facingRight`, and stops it. Each frame it breaks once its health is gone, and it moves at
 * `slideSpeed` in its facing direction only while `sliding` is set. A sculpture that leaves play
 * is removed.
 */
#include "GlaciorFrostlingComponent.h"

#include "AudioManager.h"
#include "HealthComponent.h"
#include "Rigidbody.h"
#include "SpriteRenderer.h"
#include "animation/AnimatorComponent.h"
#include "bosses/GlaciorDamage.h"
#include "common/OutOfPlay.h"
#include "physics/Collider.h"

GlaciorFrostlingComponent::GlaciorFrostlingComponent(const GlaciorFrostlingParameters& p)
    : transform(p.transform), entityManager(p.entityManager), animator(p.animator), rigidbody(p.rigidbody),
      health(p.health) {}

// Start can be run again after `facingRight` is set, as the breath does. That run refreshes the
// sprite flip and resets the velocity.
void GlaciorFrostlingComponent::start() {
    audio = AudioManager::getInstance();
    audio->loadSound(breakSound, breakSoundFile);
    if (entityManager)
        if (auto* collider = entityManager->getComponent<Collider>(entityId))
            collider->onCollisionEnter = [this](Collider* other, CollisionResult) { GlaciorDamage::apply(other, health); };
    // The flip is 1 when facing right and 0 when facing left.
    if (animator && animator->spriteRenderer) animator->spriteRenderer->flip = facingRight ? 1 : 0;
    if (rigidbody) {
        rigidbody->velocityX = 0.0f;
        rigidbody->velocityY = 0.0f;
    }
}

// The pending-deletion test keeps a sculpture whose health check passes again in the same frame
// from playing the sound and deleting twice.
void GlaciorFrostlingComponent::checkHealth() {
    if (!health || !health->isDead() || !entityManager) return;
    if (entityManager->isPendingDeletion(entityId)) return;  // broken already this frame
    audio->playSound(breakSound, 0, -1);
    entityManager->deleteEntity(entityId);
}

void GlaciorFrostlingComponent::update(float) {
    checkHealth();
    // The speed is written every frame, so clearing `sliding` stops the sculpture at once. With
    // slideSpeed 200, a left-facing sliding sculpture gets velocityX -200.
    if (rigidbody) rigidbody->velocityX = sliding ? (facingRight ? slideSpeed : -slideSpeed) : 0.0f;
    // A sculpture blown off a ledge falls for good.
    if (entityManager) OutOfPlay::removeIfOut(*entityManager, entityId);
}

// Unlike the other pieces, a sculpture needs a sibling HealthComponent, which the damage hook and
// checkHealth read.
GlaciorFrostlingParameters GlaciorFrostlingComponentLoader::fromJSON(const nlohmann::json&,
                                                                     EntityManager& entityManager) {
    const GlaciorPieceParameters pieces = GlaciorPieceParameters::take("GlaciorFrostlingComponent", entityManager);
    return GlaciorFrostlingParameters(
        pieces, requireSibling<HealthComponent>(entityManager, "GlaciorFrostlingComponent", "HealthComponent"));
}
