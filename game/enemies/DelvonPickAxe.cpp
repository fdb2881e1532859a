/*
 * Flies a thrown pick-axe toward the hero's position at throw time, spinning the way it travels.
 * It deletes its own entity on touching the hero or after lifeTime seconds.
 */
#include "enemies/DelvonPickAxe.h"

#include <stdexcept>

#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"

DelvonPickAxe::DelvonPickAxe(const DelvonPickAxeParameters& p) : EnemyComponent(p) {
    callbackCollisionEnter = [this](Collider* other, CollisionResult) {
        // Only the hero counts, and only once a thrower callback is set; otherwise contact leaves
        // it flying.
        if (!other || other->getTag() != "Player" || !callBackParent) return;
        callBackParent();
        entityManager->deleteEntity(entityId);
    };
}

void DelvonPickAxe::start() {
    collider = installCollisionEnter(callbackCollisionEnter);
    if (!collider) throw std::runtime_error("DelvonPickAxe requires a Collider component");
}

void DelvonPickAxe::update(float dt) {
    transform->rotZ += spinRight ? spinSpeed * dt : -spinSpeed * dt;
    lifeTime -= dt;
    if (lifeTime <= 0.0f) entityManager->deleteEntity(entityId);
}

void DelvonPickAxe::setPosInicial(Vector2D position) {
    transform->posX = position.x;
    transform->posY = position.y;
    calcularVelocidad();
}

void DelvonPickAxe::calcularVelocidad() {
    Transform* hero = findPlayer();
    // With no hero the rigidbody keeps its velocity and spinRight stays true.
    if (!hero) return;
    speedY = 300.0f;
    // Reaches where the hero stood in 2 s.
    speedX = (hero->posX - transform->posX) / 2.0f;
    // Example: a hero 400 px to the right gives speedX 200 and spinRight true; a hero straight
    // above gives 0 and spinRight false.
    rigidbody->velocityX = speedX;
    rigidbody->velocityY = -speedY;
    spinRight = speedX > 0.0f;
}

DelvonPickAxeParameters DelvonPickAxeLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("DelvonPickAxe", entityManager, EnemyComponent::TR)};
}
