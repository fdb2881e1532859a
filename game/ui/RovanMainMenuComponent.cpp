/*
 * Builds the title cursor's parameters from the animator of the entity last added to the store. It
 * throws std::runtime_error when that entity has no AnimatorComponent.
 */
#include "ui/RovanMainMenuComponent.h"

#include <stdexcept>

#include "EntityManager.h"
#include "animation/AnimatorComponent.h"

RovanMainMenuComponentParameters RovanMainMenuComponentLoader::fromJSON(const nlohmann::json&,
                                                                        EntityManager& entityManager) {
    auto* animator = entityManager.getComponent<AnimatorComponent>(entityManager.getLast());
    if (!animator) throw std::runtime_error("RovanMainMenuComponent requires a AnimatorComponent component");
    return RovanMainMenuComponentParameters(animator);
}
