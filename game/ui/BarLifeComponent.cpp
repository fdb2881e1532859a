/*
 * Keeps the HUD life bar's sprite in step with a health each frame. findPlayer first tries the
 * hero's HealthComponent through HeroLink, then falls back to the entity holding a
 * RovanArmorController. actualizarBarraVida turns current and max health into one of the bar's
 * numbered images.
 */
#include "BarLifeComponent.h"

#include <memory>
#include <string>

#include "EntityManager.h"
#include "HealthComponent.h"
#include "MenuSupport.h"
#include "SpriteRenderer.h"
#include "player/RovanArmorController.h"

bool BarLifeComponent::findPlayer() {
    // Cleared first so that a failed search leaves null rather than last frame's pointer.
    health = nullptr;
    if (hero.get()) health = manager->getComponent<HealthComponent>(hero.entity());
    if (!health) {
        std::shared_ptr<RovanArmorController> armor;
        const EntityId id = manager->findComponent<RovanArmorController>(armor);
        // findComponent returns the entity of the armour it found; its health is only read when an
        // armour actually exists.
        if (armor) health = manager->getComponent<HealthComponent>(id);
    }
    return health != nullptr;
}

void BarLifeComponent::follow() {
    if (findPlayer()) actualizarBarraVida(health->getCurrentHealth(), health->getMaxHealth());
}

void BarLifeComponent::start() { follow(); }

void BarLifeComponent::update(float) { follow(); }

void BarLifeComponent::actualizarBarraVida(float current, float max) {
    // The image number comes from MenuSupport::seriesIndex over the 16 steps, and the file is
    // barlife_<n>.png in the barlife folder.
    const int n = MenuSupport::seriesIndex(steps, current, max);
    MenuSupport::setImage(*sprite, "resources/sprites/barlife/barlife_" + std::to_string(n) + ".png");
}

BarLifeComponentParameters BarLifeComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    auto* sprite = entityManager.getComponent<SpriteRenderer>(entityManager.getLast());
    return {MenuSupport::require(sprite, "BarLifeComponent", "SpriteRenderer"), &entityManager};
}
