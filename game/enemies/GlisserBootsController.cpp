/*
 * Makes dropped boots fall: start gives them a fixed downward speed once, and each update checks
 * them against the shared out-of-play clean-up.
 */
#include "enemies/GlisserBootsController.h"

#include "Rigidbody.h"
#include "common/OutOfPlay.h"

void GlisserBootsController::start() {
    // Positive Y is downward here; the Glisser rises with a negative speed.
    if (rigidbody) rigidbody->velocityY = fallSpeed;
}

void GlisserBootsController::update(float) {
    if (entityManager) OutOfPlay::removeIfOut(*entityManager, entityId);
}

GlisserBootsControllerParameters GlisserBootsControllerLoader::fromJSON(const nlohmann::json&,
                                                                        EntityManager& entityManager) {
    return {EnemyComponent::siblings("GlisserBootsController", entityManager, EnemyComponent::TR)};
}
