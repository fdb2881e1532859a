/*
 * Runs the boss intro. start() shows one of two portraits according to the static
 * BossSeleccionado, and render() prints that boss's name. After kShowTime seconds, update() asks
 * RovanLevelsManager to replace this scene with the boss's level from levelScenes. A boss with no
 * level logs one warning and the screen stays.
 */
#include "BossMenuComponent.h"

#include "CindrelMenuComponent.h"
#include "Debug.h"
#include "EntityManager.h"
#include "MenuSupport.h"
#include "RenderTextManager.h"
#include "SceneManager.h"
#include "SpriteRenderer.h"
#include "animation/AnimatorComponent.h"
#include "player/RovanLevelsManager.h"

int BossMenuComponent::BossSeleccionado = 0;

namespace {

// Indices of the two bosses that have a level in levelScenes; each has its own portrait entity.
constexpr int kIceBoss = 1;
constexpr int kFireBoss = 3;

}  // namespace

void BossMenuComponent::start() {
    RenderTextManager::getInstance()->loadFont("unselectedFont", "sprites/letters/lettersUnselected", 7, 7);

    // The fire portrait is found through its marker; both the marker and its SpriteRenderer must
    // exist for start() to go on.
    const EntityId id = manager->findComponent<CindrelMenuComponent>(cindrelMarker);
    MenuSupport::require(cindrelMarker.get(), "BossMenuComponent", "CindrelMenuComponent");
    cindrelSprite =
        MenuSupport::require(manager->getComponent<SpriteRenderer>(id), "CindrelMenuComponent", "SpriteRenderer");
    SpriteRenderer* own = MenuSupport::require(animator->spriteRenderer, "BossMenuComponent", "SpriteRenderer");

    // Any other index leaves both portraits with the alpha the scene gave them.
    if (BossSeleccionado == kFireBoss) {
        cindrelSprite->alpha = 255;
        own->alpha = 0;
    } else if (BossSeleccionado == kIceBoss) {
        cindrelSprite->alpha = 0;
        own->alpha = 255;
    }
}

std::string BossMenuComponent::chosenLevel() const {
    // An index outside the array yields the same empty result as a boss without a level, so
    // update() never reads past levelScenes.
    if (BossSeleccionado < 0 || BossSeleccionado >= static_cast<int>(levelScenes.size())) return "";
    return levelScenes[BossSeleccionado];
}

void BossMenuComponent::update(float dt) {
    elapsed += dt;
    // The comparison is strict, so at exactly 3.0 seconds nothing happens yet.
    if (!(elapsed > kShowTime)) return;
    const std::string level = chosenLevel();
    if (level.empty()) {
        // Only the playable bosses can be confirmed; anything else stays on this screen.
        if (!warnedNoLevel)
            Debug::Warning("BossMenuComponent: boss " + std::to_string(BossSeleccionado) + " has no level to load");
        warnedNoLevel = true;
        return;
    }
    SceneManager* scenes = manager->getSceneManager();
    // The scene to remove is this one: its name comes from the SceneManager when there is one,
    // otherwise from the name stored on the entity manager.
    const std::string own = scenes ? scenes->getSceneNameByEntityManager(manager) : manager->sceneName;
    // This runs every frame after the wait; the fader ignores repeats while a change runs. At 2550
    // units per second, covering the screen (255) takes 0.1 s.
    RovanLevelsManager::getInstance()->loadLevel(level, own, 2550);
}

void BossMenuComponent::render(EntityManager& entityManager, SDL_Renderer*) {
    // An invalid index draws no name.
    if (BossSeleccionado < 0 || BossSeleccionado >= static_cast<int>(bossNames.size())) return;
    RenderTextManager::getInstance()->renderText("unselectedFont", bossNames[BossSeleccionado], 0.3f, 0.75f, 4.0f,
                                                 4.0f, &entityManager);
}

BossMenuComponentParameters BossMenuComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    auto* animator = entityManager.getComponent<AnimatorComponent>(entityManager.getLast());
    return {MenuSupport::require(animator, "BossMenuComponent", "AnimatorComponent"), &entityManager};
}
