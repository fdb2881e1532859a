/*
 * Runs the stage select grid. start() reaches the selector, the map point, the three tabs and the
 * background through their marker components. update() turns W, A, S and D into one-cell cursor
 * moves gated by canMove. Space on a tab cell switches the mode, and Space on cell 2 or 7
 * confirms. Each move places the selector and refreshes the point or background for the current
 * mode. Confirming stores selectedBoss in BossMenuComponent::BossSeleccionado and asks the fader
 * for the "bossSelectMenu" scene.
 */
#include "BossSelectComponent.h"

#include "Camera.h"
#include "Debug.h"
#include "EntityManager.h"
#include "InputManager.h"
#include "MapBgMenuComponent.h"
#include "MapMenuComponent.h"
#include "MenuSupport.h"
#include "PointMapMenuComponent.h"
#include "RenderTextManager.h"
#include "SceneManager.h"
#include "SelectorMenuComponent.h"
#include "SpecMenuComponent.h"
#include "SpriteRenderer.h"
#include "StageMenuComponent.h"
#include "Transform.h"
#include "player/RovanLevelsManager.h"
#include "ui/BossMenuComponent.h"

namespace {

const std::string kMenuArt = "resources/sprites/menu/";

// The marker's entity and the sibling the screen drives on it, or a clear error.
template <class Marker, class Sibling>
Sibling* markedSibling(EntityManager& store, std::shared_ptr<Marker>& marker, const std::string& markerName,
                       const std::string& siblingName) {
    // findComponent fills the marker and returns its entity. The marker is checked before the
    // sibling, so the error names whichever piece is absent.
    const EntityId id = store.findComponent<Marker>(marker);
    MenuSupport::require(marker.get(), "BossSelectComponent", markerName);
    return MenuSupport::require(store.getComponent<Sibling>(id), markerName, siblingName);
}

}  // namespace

void BossSelectComponent::start() {
    RenderTextManager::getInstance()->loadFont("unselectedFont", "sprites/letters/lettersUnselected", 7, 7);

    EntityManager& store = *manager;
    selectorTransform = markedSibling<SelectorMenuComponent, Transform>(store, selector, "SelectorMenuComponent",
                                                                        "Transform");
    pointTransform =
        markedSibling<PointMapMenuComponent, Transform>(store, pointMap, "PointMapMenuComponent", "Transform");
    mapTabSprite = markedSibling<MapMenuComponent, SpriteRenderer>(store, mapTab, "MapMenuComponent", "SpriteRenderer");
    stageTabSprite =
        markedSibling<StageMenuComponent, SpriteRenderer>(store, stageTab, "StageMenuComponent", "SpriteRenderer");
    specTabSprite =
        markedSibling<SpecMenuComponent, SpriteRenderer>(store, specTab, "SpecMenuComponent", "SpriteRenderer");
    backgroundSprite =
        markedSibling<MapBgMenuComponent, SpriteRenderer>(store, mapBg, "MapBgMenuComponent", "SpriteRenderer");
}

void BossSelectComponent::update(float) {
    // A and W lower the column and the row, while D and S raise them; each call clears canMove
    // until the keys are released.
    if (InputManager::isKeyPressed(SDL_SCANCODE_A) && canMove) moveSelectorDown(1);
    if (InputManager::isKeyPressed(SDL_SCANCODE_D) && canMove) moveSelectorUp(1);
    if (InputManager::isKeyPressed(SDL_SCANCODE_W) && canMove) moveSelectorDown(0);
    if (InputManager::isKeyPressed(SDL_SCANCODE_S) && canMove) moveSelectorUp(0);

    if (InputManager::isKeyPressed(SDL_SCANCODE_SPACE) && canMove) {
        // Cell 3 (top right) opens Map, cell 0 (top left) Stage and cell 12 (bottom left) Spec.
        // Cells 2 and 7 hold bosses 1 and 3, the only two with levels.
        if (cursorRow == 0 && cursorColumn == 3)
            switchMode(kModeMap, kMenuArt + "menuMapBg/menuMapBg_0.png");
        else if (cursorRow == 0 && cursorColumn == 0)
            switchMode(kModeStage, kMenuArt + "menuStageBg/menuStageBg_0.png");
        else if (cursorRow == 3 && cursorColumn == 0)
            switchMode(kModeSpec, kMenuArt + "menuSpecBg/menuSpecBg_0.png");
        else if ((cursorRow == 0 && cursorColumn == 2) || (cursorRow == 1 && cursorColumn == 3))
            confirm();
    }

    // Movement reopens only when all five keys are up, so a held key moves the cursor by one cell.
    if (!InputManager::isKeyHeld(SDL_SCANCODE_S) && !InputManager::isKeyHeld(SDL_SCANCODE_W) &&
        !InputManager::isKeyHeld(SDL_SCANCODE_A) && !InputManager::isKeyHeld(SDL_SCANCODE_D) &&
        !InputManager::isKeyHeld(SDL_SCANCODE_SPACE))
        canMove = true;
}

void BossSelectComponent::switchMode(int newMode, const std::string& background) {
    // The old tab is dimmed before the new one is lit, so choosing the current mode again leaves
    // its tab lit.
    activateMode(mode, 0);
    mode = newMode;
    activateMode(mode, 1);
    if (backgroundSprite) MenuSupport::setImage(*backgroundSprite, background);
}

void BossSelectComponent::confirm() {
    getBossSelected();
    BossMenuComponent::BossSeleccionado = selectedBoss;
    SceneManager* scenes = manager->getSceneManager();
    const std::string own = scenes ? scenes->getSceneNameByEntityManager(manager) : manager->sceneName;
    RovanLevelsManager::getInstance()->loadLevel("bossSelectMenu", own, 2550);
}

void BossSelectComponent::moveSelectorUp(int axis) {
    int& p = axis == 0 ? cursorRow : cursorColumn;
    const int q = axis == 0 ? cursorColumn : cursorRow;
    // At an edge the index does not change, but canMove is still cleared so the press is used up.
    if (p != 3) {
        // The centre counts as one cell: moving on from it leaves on the far side.
        if (p == 1 && (q == 1 || q == 2)) p = 2;
        p += 1;
        placeSelector();
    }
    canMove = false;
}

void BossSelectComponent::moveSelectorDown(int axis) {
    int& p = axis == 0 ? cursorRow : cursorColumn;
    const int q = axis == 0 ? cursorColumn : cursorRow;
    if (p != 0) {
        // This mirrors the skip in moveSelectorUp: from row 2, column 1, one move down lands on
        // row 0.
        if (p == 2 && (q == 1 || q == 2)) p = 1;
        p -= 1;
        placeSelector();
    }
    canMove = false;
}

void BossSelectComponent::placeSelector() {
    if (selectorTransform) {
        // On any of the four centre cells the selector grows to 5.5 and takes the shared centre
        // position (0.355, 0.3) stored for cells 5, 6, 9 and 10.
        const Vector2D& scale = centreCells[cell()] ? centreCursorScale : cursorScale;
        selectorTransform->sizeX = scale.x;
        selectorTransform->sizeY = scale.y;
        selectorTransform->posX = cursorPositions[cell()].x;
        selectorTransform->posY = cursorPositions[cell()].y;
    }
    Debug::Log("Stage select: row " + std::to_string(cursorRow) + " column " + std::to_string(cursorColumn));
    updateBg();
}

void BossSelectComponent::getBossSelected() {
    // Tabs, the centre and the empty corner hold -1, which keeps the previous selectedBoss (0 at
    // first).
    const int boss = kBossOfCell[cell()];
    if (boss >= 0) selectedBoss = boss;
}

void BossSelectComponent::activateMode(int which, int on) {
    // Tab images end in _1 when lit and _0 when dimmed.
    const std::string state = on ? "1" : "0";
    switch (which) {
        case kModeStage:
            if (stageTabSprite) MenuSupport::setImage(*stageTabSprite, kMenuArt + "menuStage/menuStage_" + state + ".png");
            break;
        case kModeMap:
            if (mapTabSprite) MenuSupport::setImage(*mapTabSprite, kMenuArt + "menuMap/menuMap_" + state + ".png");
            break;
        case kModeSpec:
            if (specTabSprite) MenuSupport::setImage(*specTabSprite, kMenuArt + "menuSpec/menuSpec_" + state + ".png");
            break;
        default:
            break;
    }
}

void BossSelectComponent::updateBg() {
    if (mode == kModeMap) {
        if (pointTransform) {
            pointTransform->posX = mapPointPositions[cell()].x;
            pointTransform->posY = mapPointPositions[cell()].y;
        }
        return;
    }
    // Map mode moves the point instead of the background; any other mode value gives null and
    // nothing changes.
    const char* series = mode == kModeStage ? "menuStageBg" : mode == kModeSpec ? "menuSpecBg" : nullptr;
    if (!series) return;
    // Stage and Spec backgrounds are numbered by boss; for example, boss 3 in Stage mode shows
    // menuStageBg/menuStageBg_3.png.
    getBossSelected();
    if (backgroundSprite)
        MenuSupport::setImage(*backgroundSprite, kMenuArt + series + "/" + series + "_" +
                                                     std::to_string(selectedBoss) + ".png");
}

BossSelectComponentParameters BossSelectComponentLoader::fromJSON(const nlohmann::json&,
                                                                  EntityManager& entityManager) {
    // The Camera is searched across the whole store, not just on the entity being loaded.
    std::shared_ptr<Camera> camera;
    entityManager.findComponent<Camera>(camera);
    return {MenuSupport::require(camera.get(), "BossSelectComponent", "Camera"), &entityManager};
}
