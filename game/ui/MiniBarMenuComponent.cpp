/*
 * Turns the life fraction into one of seventeen miniBar pictures, 0 to 16, and swaps the sprite to
 * it. The loader requires a SpriteRenderer on the entity being built.
 */
#include "MiniBarMenuComponent.h"

#include <string>

#include "EntityManager.h"
#include "MenuSupport.h"
#include "SpriteRenderer.h"

void MiniBarMenuComponent::actualizarBarraVida(float current, float max) {
    // For example, 5 of 8 life gives 16 * 5 / 8 = 10, so miniBar_10 is shown.
    const int n = MenuSupport::seriesIndex(steps, current, max);
    MenuSupport::setImage(*sprite, "resources/sprites/pauseMenu/miniBar/miniBar_" + std::to_string(n) + ".png");
}

MiniBarMenuComponentParameters MiniBarMenuComponentLoader::fromJSON(const nlohmann::json&,
                                                                    EntityManager& entityManager) {
    auto* sprite = entityManager.getComponent<SpriteRenderer>(entityManager.getLast());
    return {MenuSupport::require(sprite, "MiniBarMenuComponent", "SpriteRenderer")};
}
