/*
 * Picks the energy-bar picture for a pause slot from the fraction current/max and the slot's
 * state, then swaps the sprite's texture to it.
 */
#include "FullBarMenuComponent.h"

#include <string>

#include "EntityManager.h"
#include "MenuSupport.h"
#include "SpriteRenderer.h"

void FullBarMenuComponent::actualizarBarraVida(int state, float current, float max) {
    const std::string n = std::to_string(MenuSupport::seriesIndex(steps, current, max));
    // Any state other than 1 uses the dimmed series. For example, 14 of 28 gives picture number 14
    // in either folder.
    const std::string path = state == 1 ? "resources/sprites/pauseMenu/fullBar/fullBar_" + n + ".png"
                                        : "resources/sprites/pauseMenu/fullBarDisable/fullBarDisable_" + n + ".png";
    MenuSupport::setImage(*sprite, path);
}

FullBarMenuComponentParameters FullBarMenuComponentLoader::fromJSON(const nlohmann::json&,
                                                                    EntityManager& entityManager) {
    auto* sprite = entityManager.getComponent<SpriteRenderer>(entityManager.getLast());
    return {MenuSupport::require(sprite, "FullBarMenuComponent", "SpriteRenderer")};
}
