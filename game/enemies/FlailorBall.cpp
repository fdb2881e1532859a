#include "enemies/FlailorBall.h"

#include <algorithm>
#include <stdexcept>

#include "EntityManager.h"
#include "Rigidbody.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"

FlailorBall::FlailorBall(const FlailorBallParameters& p) : EnemyComponent(p) {}

void FlailorBall::start() {
    collider = entityManager ? entityManager->getComponent<Collider>(entityId) : nullptr;
    if (!collider) throw std::runtime_error("FlailorBall requires a Collider component");
}

void FlailorBall::update(float dt) {
    if (!active) return;
    timer += dt;
    if (timer < travelTime) return;
    // Keep what ran over: legs of exactly `travelTime` at any frame time.
    timer -= travelTime;
    if (!returning) {
        returning = true;
        if (!rigidbody) return;
        // The turn falls inside this frame, which the physics step will move
        // wholly backward: give back the part flown out before the turn and
        // as much again, so the piece retraces its way whatever the frame time.
        const float before = 2.0f * std::max(0.0f, dt - timer);
        setPosition(transform->posX + rigidbody->velocityX * before, transform->posY + rigidbody->velocityY * before);
        rigidbody->velocityX = -rigidbody->velocityX;
        rigidbody->velocityY = -rigidbody->velocityY;
        return;
    }
    returning = false;
    if (callback) callback();
}

void FlailorBall::setPosition(float x, float y) {
    if (!transform) return;
    transform->posX = x;
    transform->posY = y;
}

void FlailorBall::setVelocity(float vx, float vy) {
    if (rigidbody) {
        rigidbody->velocityX = vx;
        rigidbody->velocityY = vy;
    }
    returning = false;
}

void FlailorBall::aparecer() {
    setAlpha(255);
    // Every throw times its legs from the start, whatever an interrupted one left.
    timer = 0.0f;
    active = true;
}

void FlailorBall::desaparecer() {
    setAlpha(0);
    active = false;
}

void FlailorBall::setChain() {
    setBool("isChain", true);
    if (collider) collider->setTag("NoDamage");
}

void FlailorBall::setAlpha(int alpha) {
    if (animator && animator->spriteRenderer) animator->spriteRenderer->alpha = alpha;
}

FlailorBallParameters FlailorBallLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("FlailorBall", entityManager, EnemyComponent::TAR)};
}
