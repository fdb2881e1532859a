/*
 * Loads the fire-boss portrait label by taking the AnimatorComponent of the most recently created
 * entity, and fails the load when that entity has none.
 */
#include "CindrelMenuComponent.h"

#include "EntityManager.h"
#include "MenuSupport.h"
#include "animation/AnimatorComponent.h"

CindrelMenuComponentParameters CindrelMenuComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    auto* animator = entityManager.getComponent<AnimatorComponent>(entityManager.getLast());
    return {MenuSupport::require(animator, "CindrelMenuComponent", "AnimatorComponent")};
}
