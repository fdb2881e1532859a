/*
 * Implements the behaviour the hero's shots share. start() sets velocity and sprite facing from
 * movingRight, routes the collider's first contact to onImpact and ties frame impactFrame of
 * "impact" to removeBullet. A hit on an enemy-side tag stops the shot and sets the animator's
 * hasImpacted flag. update() drops the shot once it is out of play, and siblings() gathers the
 * parts from the entity being loaded.
 */
#include "RovanShotComponent.h"

#include <stdexcept>

#include "Debug.h"
#include "EntityManager.h"
#include "Rigidbody.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "common/OutOfPlay.h"
#include "physics/Collider.h"

RovanShotComponent::RovanShotComponent(const RovanShotParameters& p, Style style_)
    : transform(p.transform), entityManager(p.entityManager), animator(p.animator), rigidbody(p.rigidbody),
      style(style_) {}

void RovanShotComponent::start() {
    // With the default speed of 500, a shot with movingRight false gets velocityX -500.
    if (rigidbody) rigidbody->velocityX = movingRight ? speed : -speed;
    if (style.mirrorsSprite && animator && animator->spriteRenderer)
        animator->spriteRenderer->flip = movingRight ? 0 : 1;
    if (entityManager)
        if (auto* collider = entityManager->getComponent<Collider>(entityId))
            collider->onCollisionEnter = [this](Collider* other, CollisionResult) { onImpact(other); };
    if (animator) animator->addFrameTrigger("impact", style.impactFrame, [this] { removeBullet(); });
}

void RovanShotComponent::update(float) {
    if (entityManager) OutOfPlay::removeIfOut(*entityManager, entityId);
}

void RovanShotComponent::onImpact(Collider* other) {
    if (!other) return;
    const std::string tag = other->getTag();
    // Any other tag, such as terrain or the hero, is ignored and the shot keeps its velocity.
    if (tag != "Enemy" && tag != "Frostling" && tag != "Igloo") return;
    if (rigidbody) rigidbody->velocityX = 0.0f;
    Debug::Log(style.impactLog);
    if (animator) animator->setBool("hasImpacted", true);
}

void RovanShotComponent::removeBullet() {
    if (entityManager) entityManager->deleteEntity(entityId);
}

RovanShotParameters RovanShotComponent::siblings(const std::string& owner, EntityManager& entityManager) {
    // getLast() is taken to be the entity whose components are being loaded. The checks run in the
    // order Transform, AnimatorComponent, Rigidbody, so the error names the first one that is
    // missing.
    const EntityId id = entityManager.getLast();
    auto* transform = entityManager.getComponent<Transform>(id);
    if (!transform) throw std::runtime_error(owner + " requires a Transform component");
    auto* animator = entityManager.getComponent<AnimatorComponent>(id);
    if (!animator) throw std::runtime_error(owner + " requires a AnimatorComponent component");
    auto* rigidbody = entityManager.getComponent<Rigidbody>(id);
    if (!rigidbody) throw std::runtime_error(owner + " requires a Rigidbody component");
    return RovanShotParameters(transform, &entityManager, animator, rigidbody);
}
