/*
 * Shows one weapon slot on the pause screen. It sets the icon image from the slot number and
 * state, and on the first call with a visible state it spawns a lifeBarMenu bar. Every later call
 * moves that same bar beside the icon and updates its energy.
 */
#include "PowerMenuComponent.h"

#include <string>

#include "EntityManager.h"
#include "FullBarMenuComponent.h"
#include "MenuSupport.h"
#include "PrefabManager.h"
#include "SpriteRenderer.h"
#include "Transform.h"

void PowerMenuComponent::actualizarPower(int slot, int state, int current, int max) {
    // A locked slot changes nothing: it gets no new image and no bar.
    if (state == 0) return;
    // The image is picked by slot number; for example, slot 3 in state 1 loads
    // powerUpsActivated_3.png.
    const std::string n = std::to_string(slot);
    if (state == 1)
        MenuSupport::setImage(*sprite, "resources/sprites/pauseMenu/powerUpsActivated/powerUpsActivated_" + n + ".png");
    else if (state == 2)
        MenuSupport::setImage(*sprite, "resources/sprites/pauseMenu/powerUpsDisabled/powerUpsDisabled_" + n + ".png");

    PrefabManager* prefabs = PrefabManager::getInstance();
    if (!prefabs->hasPrefab("lifeBarMenu")) prefabs->loadPrefab("lifeBarMenu");
    if (!bar) {
        const EntityId id = prefabs->instantiatePrefab("lifeBarMenu", *manager);
        bar = MenuSupport::require(manager->getComponent<FullBarMenuComponent>(id), "PowerMenuComponent",
                                   "FullBarMenuComponent");
        barTransform = MenuSupport::require(manager->getComponent<Transform>(id), "FullBarMenuComponent", "Transform");
    }
    // The bar is placed from the icon's position at call time, so the icon's Transform must be set
    // first. An icon at 0.183, 0.184 puts the bar at 0.247, 0.219.
    barTransform->posX = transform->posX + barOffset.x;
    barTransform->posY = transform->posY + barOffset.y;
    bar->actualizarBarraVida(state, static_cast<float>(current), static_cast<float>(max));
    bar->start();
}

// Both the sprite and the transform come from the entity last added to the store.
PowerMenuComponentParameters PowerMenuComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    const EntityId id = entityManager.getLast();
    auto* sprite = MenuSupport::require(entityManager.getComponent<SpriteRenderer>(id), "PowerMenuComponent",
                                        "SpriteRenderer");
    auto* transform =
        MenuSupport::require(entityManager.getComponent<Transform>(id), "PowerMenuComponent", "Transform");
    return {sprite, &entityManager, transform};
}
