/*
 * Builds the stage select cursor's parameters from the animator of the entity last added to the
 * store, passed through MenuSupport::require.
 */
#include "SelectorMenuComponent.h"

#include "EntityManager.h"
#include "MenuSupport.h"
#include "animation/AnimatorComponent.h"

SelectorMenuComponentParameters SelectorMenuComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    auto* animator = entityManager.getComponent<AnimatorComponent>(entityManager.getLast());
    return {MenuSupport::require(animator, "SelectorMenuComponent", "AnimatorComponent")};
}
