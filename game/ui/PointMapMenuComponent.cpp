/*
 * Builds the map point label's parameters from the animator of the entity last added to the store,
 * passed through MenuSupport::require.
 */
#include "PointMapMenuComponent.h"

#include "EntityManager.h"
#include "MenuSupport.h"
#include "animation/AnimatorComponent.h"

PointMapMenuComponentParameters PointMapMenuComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    auto* animator = entityManager.getComponent<AnimatorComponent>(entityManager.getLast());
    return {MenuSupport::require(animator, "PointMapMenuComponent", "AnimatorComponent")};
}
