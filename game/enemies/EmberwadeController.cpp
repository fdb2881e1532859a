/*
 * Builds the fire thrower entirely from ThrowerController. It passes the state-machine error text,
 * the bullet prefab, fixed settings, a lookup for the fireball's EmberwadeBulletComponent and its
 * throw sound; the loader requires Transform, Animator, Rigidbody and Health.
 */
#include "enemies/EmberwadeController.h"

#include "EntityManager.h"
#include "enemies/EmberwadeBulletComponent.h"

namespace {

ThrownShotComponent* fireball(EntityManager& store, EntityId id) {
    return store.getComponent<EmberwadeBulletComponent>(id);
}

}  // namespace

EmberwadeController::EmberwadeController(const EmberwadeControllerParameters& p)
    : ThrowerController(p, Style{"EmberwadeController requires a ClassicIAComponent component", "emberwadeBullet", 5,
                                 14, -1, false, fireball, "emberwadeThrow",
                                 "sound_effects/enemies/EmberwadeThrow.wav"}) {}

EmberwadeControllerParameters EmberwadeControllerLoader::fromJSON(const nlohmann::json&,
                                                                  EntityManager& entityManager) {
    return {EnemyComponent::siblings("EmberwadeController", entityManager, EnemyComponent::TARH)};
}
