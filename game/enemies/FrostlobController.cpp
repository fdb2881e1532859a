/*
 * Builds the ice thrower by handing ThrowerController a fixed Style: prefab and sound names, frame
 * numbers and the snowball lookup below. The loader reads nothing from JSON.
 */
#include "enemies/FrostlobController.h"

#include "EntityManager.h"
#include "enemies/FrostlobBulletComponent.h"

namespace {

// Gives the thrower its shot as a ThrownShotComponent, taken from the FrostlobBulletComponent on
// the spawned entity.
ThrownShotComponent* snowball(EntityManager& store, EntityId id) {
    return store.getComponent<FrostlobBulletComponent>(id);
}

}  // namespace

FrostlobController::FrostlobController(const FrostlobControllerParameters& p)
    : ThrowerController(p, Style{"FrostlobController requires a ClassicIAComponent component", "frostlobBullet", 6, 6,
                                 2, true, snowball, "frostlobThrow", "sound_effects/enemies/FrostlobThrow.wav"}) {}

FrostlobControllerParameters FrostlobControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("FrostlobController", entityManager, EnemyComponent::TARH)};
}
