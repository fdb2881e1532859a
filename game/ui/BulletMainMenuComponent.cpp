/*
 * Loads the label component for the title screen's shot. It needs only the AnimatorComponent of
 * the entity being built and throws when that entity has none.
 */
#include "ui/BulletMainMenuComponent.h"

#include <stdexcept>

#include "EntityManager.h"
#include "animation/AnimatorComponent.h"

BulletMainMenuComponentParameters BulletMainMenuComponentLoader::fromJSON(const nlohmann::json&,
                                                                        EntityManager& entityManager) {
    // getLast() is taken to be the entity whose components are being loaded.
    auto* animator = entityManager.getComponent<AnimatorComponent>(entityManager.getLast());
    if (!animator) throw std::runtime_error("BulletMainMenuComponent requires a AnimatorComponent component");
    return BulletMainMenuComponentParameters(animator);
}
