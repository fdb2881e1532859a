/*
 * Builds and runs the pause screen's weapon grid. start() gives each unlocked slot a powerMenu
 * icon entity, re-using one still in the store, places it from the slot table and pushes its state
 * and energy into it; it does the same for the mini life bar and leaves the pause scene
 * deactivated. update() turns single presses of W, A, S and D into searches for slots in state 2,
 * and swapTo() trades the selected and available states so the selected state follows the cursor.
 * Escape calls resume(), which reactivates the scene named by levelName and hides the pause scene.
 */
#include "PauseMenuComponent.h"

#include "Camera.h"
#include "Debug.h"
#include "EntityManager.h"
#include "InputManager.h"
#include "MenuSupport.h"
#include "MiniBarMenuComponent.h"
#include "PowerMenuComponent.h"
#include "PrefabManager.h"
#include "RenderTextManager.h"
#include "Scene.h"
#include "SceneManager.h"
#include "Transform.h"

// Shared by every instance; resume() looks the level up by this name.
std::string PauseMenuComponent::levelName;

namespace {

constexpr const char* kPauseScene = "pauseMenu";

// Loads the named prefab only when the singleton does not already hold it, so repeated calls load
// it once.
PrefabManager* prefabReady(const char* name) {
    PrefabManager* prefabs = PrefabManager::getInstance();
    if (!prefabs->hasPrefab(name)) prefabs->loadPrefab(name);
    return prefabs;
}

}  // namespace

// Slot i sits in column i % 2 and row i / 2, so slot 7 lands at x 0.527, y 0.397, and every slot
// starts with energy 10 of 10. Only slot 0, where the cursor starts, is selected and slot 9 is
// available; the other eight keep state 0 and stay locked.
std::array<PauseMenuComponent::Slot, 10> PauseMenuComponent::initialSlots() {
    std::array<Slot, 10> table;
    const float xs[2] = {0.183f, 0.527f};
    const float ys[5] = {0.184f, 0.255f, 0.326f, 0.397f, 0.468f};
    for (int i = 0; i < 10; ++i) {
        table[i].x = xs[i % 2];
        table[i].y = ys[i / 2];
        table[i].current = 10;
        table[i].max = 10;
    }
    table[0].state = 1;
    table[9].state = 2;
    return table;
}

void PauseMenuComponent::start() {
    // A bare gate without a scene store has nothing to show.
    if (!manager) return;

    // start() runs more than once (the start-up scenes are started twice). A
    // second set of icons over the first would leave the stale set showing
    // through the transparent corners, so what is still there is re-used.
    PrefabManager* prefabs = prefabReady("powerMenu");
    // Locked slots get no icon. For the rest, the stored entity is re-used only while the store
    // still maps it to the same PowerMenuComponent; on the first start(), or once that entity is
    // gone, a new icon is instantiated.
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        Slot& slot = slots[i];
        if (slot.state == 0) continue;
        if (!slot.power || manager->getComponent<PowerMenuComponent>(slot.entity) != slot.power) {
            slot.entity = prefabs->instantiatePrefab("powerMenu", *manager);
            slot.power = MenuSupport::require(manager->getComponent<PowerMenuComponent>(slot.entity),
                                              "PauseMenuComponent", "PowerMenuComponent");
        }
        // The icon's Transform must be set before actualizarPower, which places the slot's energy
        // bar from it.
        auto* transform =
            MenuSupport::require(manager->getComponent<Transform>(slot.entity), "PowerMenuComponent", "Transform");
        transform->posX = slot.x;
        transform->posY = slot.y;
        slot.power->actualizarPower(i, slot.state, slot.current, slot.max);
        slot.power->start();
    }

    // The mini bar follows the same re-use rule, checked through the entityId of the component
    // already held.
    if (!miniBar || manager->getComponent<MiniBarMenuComponent>(miniBar->entityId) != miniBar) {
        const EntityId bar = prefabReady("minilifeBarMenu")->instantiatePrefab("minilifeBarMenu", *manager);
        miniBar = MenuSupport::require(manager->getComponent<MiniBarMenuComponent>(bar), "PauseMenuComponent",
                                       "MiniBarMenuComponent");
    }
    miniBar->actualizarBarraVida(static_cast<float>(miniBarCurrent), static_cast<float>(miniBarMax));
    miniBar->start();

    // render() draws the number with this font, in 7 by 7 glyphs.
    RenderTextManager::getInstance()->loadFont("selectedFont", "sprites/letters/lettersSelected", 7, 7);

    if (SceneManager* scenes = manager->getSceneManager())
        if (Scene* pause = scenes->getScene(kPauseScene)) pause->deactivate();
}

// Every action here checks canMove and each move closes it, so at most one action runs per frame,
// in the order A, D, W, S, then Escape. canMove reopens only in a frame where none of the five
// keys is held, so holding a key gives a single step.
void PauseMenuComponent::update(float) {
    if (InputManager::isKeyPressed(SDL_SCANCODE_A) && canMove) moveLeft();
    if (InputManager::isKeyPressed(SDL_SCANCODE_D) && canMove) moveRight();
    if (InputManager::isKeyPressed(SDL_SCANCODE_W) && canMove) moveUp();
    if (InputManager::isKeyPressed(SDL_SCANCODE_S) && canMove) moveDown();
    if (InputManager::isKeyPressed(SDL_SCANCODE_ESCAPE) && canMove) resume();
    if (!InputManager::isKeyHeld(SDL_SCANCODE_A) && !InputManager::isKeyHeld(SDL_SCANCODE_D) &&
        !InputManager::isKeyHeld(SDL_SCANCODE_W) && !InputManager::isKeyHeld(SDL_SCANCODE_S) &&
        !InputManager::isKeyHeld(SDL_SCANCODE_ESCAPE))
        canMove = true;
}

void PauseMenuComponent::resume() {
    // Without a store or a scene manager there is nothing to switch, and the call does nothing.
    SceneManager* scenes = manager ? manager->getSceneManager() : nullptr;
    if (!scenes) return;
    // The level can be gone: the hero may pause while its death fade removes it.
    if (Scene* level = scenes->getScene(levelName)) {
        level->activate();
        Debug::Log("Pause: resuming " + levelName);
    } else
        Debug::Warning("Pause: the level scene '" + levelName + "' is not loaded; closing the pause screen only");
    // The pause scene is hidden whether or not the level was found.
    if (Scene* pause = scenes->getScene(kPauseScene)) pause->deactivate();
}

void PauseMenuComponent::render(EntityManager& entityManager, SDL_Renderer*) {
    // The renderer argument is unused; the text goes through RenderTextManager with the font that
    // start() loaded.
    RenderTextManager::getInstance()->renderText("selectedFont", std::to_string(shownNumber), 0.72f, 0.78f, 7.0f,
                                                 7.0f, &entityManager);
}

void PauseMenuComponent::refresh(int slot) {
    // Slots that never got an icon, the locked ones, are skipped; the index is not range-checked.
    Slot& s = slots[slot];
    if (s.power) s.power->actualizarPower(slot, s.state, s.current, s.max);
}

void PauseMenuComponent::swapTo(int slot) {
    // The target becomes selected and the cursor's old slot becomes available, then the cursor
    // moves. Example: a cursor at row 0, column 0 and slot 9 give slot 9 state 1, slot 0 state 2,
    // and a cursor at row 4, column 1.
    const int left = cursorRow * columns + cursorColumn;
    slots[slot].state = 1;
    refresh(slot);
    slots[left].state = 2;
    refresh(left);
    cursorRow = slot / columns;
    cursorColumn = slot % columns;
}

void PauseMenuComponent::moveVertically(int step) {
    canMove = false;
    // k runs from 1 to rows - 1, so each other row of the same column is tried once. The double
    // modulo keeps upward steps in range: from row 0 the first row tried is (-1 % 5 + 5) % 5 = 4.
    // If no row holds an available slot the cursor stays put, but canMove is still closed.
    for (int k = 1; k < rows; ++k) {
        const int row = ((cursorRow + step * k) % rows + rows) % rows;
        const int slot = row * columns + cursorColumn;
        if (slots[slot].state != 2) continue;
        swapTo(slot);
        Debug::Log("row: " + std::to_string(cursorRow) + " column: " + std::to_string(cursorColumn));
        return;
    }
}

void PauseMenuComponent::moveUp() { moveVertically(-1); }

void PauseMenuComponent::moveDown() { moveVertically(1); }

void PauseMenuComponent::moveAcross(int fromColumn) {
    canMove = false;
    // Only a cursor already in fromColumn moves, so moveLeft in column 0 and moveRight in column 1
    // do nothing.
    if (cursorColumn != fromColumn) return;
    Debug::Log("row: " + std::to_string(cursorRow) + " column: " + std::to_string(cursorColumn));
    const int toColumn = 1 - fromColumn;
    const bool rightward = toColumn == 1;
    // k starts at 0, so the same row of the other column is tried first, then the rows below it,
    // wrapping. From row 3, column 0, moveRight tries slots 7, 9, 1, 3 and 5 in that order.
    for (int k = 0; k < rows; ++k) {
        const int slot = ((cursorRow + k) % rows) * columns + toColumn;
        if (rightward) Debug::Log("row: " + std::to_string(slot));
        if (slots[slot].state != 2) continue;
        // left is taken before swapTo moves the cursor, for the log line that follows.
        const int left = cursorRow * columns + cursorColumn;
        swapTo(slot);
        if (rightward) Debug::Log("row: " + std::to_string(left));
        return;
    }
}

void PauseMenuComponent::moveLeft() { moveAcross(1); }

void PauseMenuComponent::moveRight() { moveAcross(0); }

PauseMenuComponentParameters PauseMenuComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    // The scene's Camera is found in the store and passed through MenuSupport::require, with the
    // component names for its report.
    std::shared_ptr<Camera> camera;
    entityManager.findComponent<Camera>(camera);
    return {MenuSupport::require(camera.get(), "PauseMenuComponent", "Camera"), &entityManager};
}
