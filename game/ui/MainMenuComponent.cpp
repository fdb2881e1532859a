/*
 * Runs the title screen. start loads the two fonts, finds the hero and shot entities through their
 * marker components and hooks their animation triggers. update moves the selection with W/S, fires
 * on Space and slides a moving shot. render draws the three entries. Cursor and shot places are
 * view fractions indexed by selected. update does nothing until start has set both Transforms.
 * Confirming either closes the engine or asks RovanLevelsManager to fade to another scene.
 */
#include "ui/MainMenuComponent.h"

#include <SDL2/SDL.h>

#include <stdexcept>
#include <string>

#include "Camera.h"
#include "Debug.h"
#include "Engine.h"
#include "EntityManager.h"
#include "InputManager.h"
#include "RenderTextManager.h"
#include "SceneManager.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "player/RovanLevelsManager.h"
#include "ui/BulletMainMenuComponent.h"
#include "ui/RovanMainMenuComponent.h"

namespace {

// The order matters: confirm sends index 0 to the level selector, 1 to options and 2 to closing
// the program.
constexpr const char* ENTRY_TEXT[MainMenuComponent::ENTRY_COUNT] = {"game  start", "option  mode", "exit"};
constexpr float ENTRY_X = 0.3f;
constexpr float ENTRY_Y[MainMenuComponent::ENTRY_COUNT] = {0.7f, 0.75f, 0.8f};
constexpr float TEXT_SCALE = 4.0f;
constexpr float SHOT_SPEED = 0.4f;  // view widths per second
constexpr float FADE_SPEED = 2550.0f;

// Finds the entity labelled by Marker and the parts of it the menu moves and
// animates; a scene that lacks any of them is a data error.
template <class Marker>
void takeMarkedEntity(EntityManager& store, const std::string& markerName, std::shared_ptr<Marker>& marker,
                      Transform*& transform, AnimatorComponent*& animator) {
    // findComponent fills marker through its reference argument; the check below tests marker, not
    // id, to tell whether one was found.
    const EntityId id = store.findComponent(marker);
    if (!marker) throw std::runtime_error("MainMenuComponent requires a " + markerName + " component");
    transform = store.getComponent<Transform>(id);
    if (!transform) throw std::runtime_error(markerName + " requires a Transform component");
    if (!store.getComponent<SpriteRenderer>(id))
        throw std::runtime_error(markerName + " requires a SpriteRenderer component");
    animator = store.getComponent<AnimatorComponent>(id);
    if (!animator) throw std::runtime_error(markerName + " requires a AnimatorComponent component");
}

}  // namespace

MainMenuComponent::MainMenuComponent(const MainMenuComponentParameters& p) : camera(p.camera), manager(p.manager) {}

void MainMenuComponent::start() {
    RenderTextManager* text = RenderTextManager::getInstance();
    text->loadFont("selectedFont", "sprites/letters/lettersSelected", 7, 7);
    text->loadFont("unselectedFont", "sprites/letters/lettersUnselected", 7, 7);

    cursorTransform = shotTransform = nullptr;
    cursorAnimator = shotAnimator = nullptr;
    takeMarkedEntity(*manager, "RovanMainMenuComponent", cursorMarker, cursorTransform, cursorAnimator);
    takeMarkedEntity(*manager, "BulletMainMenuComponent", shotMarker, shotTransform, shotAnimator);

    // Copied into locals so the trigger lambdas capture the animators themselves rather than this.
    AnimatorComponent* cursor = cursorAnimator;
    AnimatorComponent* shot = shotAnimator;
    cursor->addFrameTrigger("shoot", 1, [cursor] { cursor->setBool("isShooting", false); });
    // Flags chain the shot from charge into shoot and then into the moving shot; update moves the
    // shot only while its state is "movShoot".
    shot->addFrameTrigger("shoot", 1, [shot] {
        shot->setBool("isShooting", false);
        shot->setBool("isMovShooting", true);
    });
    shot->addFrameTrigger("charge", 1, [shot] {
        shot->setBool("isCharging", false);
        shot->setBool("isShooting", true);
    });
}

void MainMenuComponent::placeCursor() {
    cursorTransform->posX = cursorPositions[selected].first;
    cursorTransform->posY = cursorPositions[selected].second;
    Debug::Log("Title: entry " + std::to_string(selected));
}

void MainMenuComponent::update(float dt) {
    if (!cursorTransform || !shotTransform) return;  // not started

    if (InputManager::isKeyPressed(SDL_SCANCODE_W) && canMove) {
        // Adding ENTRY_COUNT - 1 instead of subtracting 1 keeps the value non-negative: from 0 it
        // gives (0 + 2) % 3 = 2, wrapping to exit.
        selected = (selected + ENTRY_COUNT - 1) % ENTRY_COUNT;
        // The gate stays shut until W, S and Space are all released, so a held key moves only one
        // row.
        canMove = false;
        placeCursor();
    } else if (InputManager::isKeyPressed(SDL_SCANCODE_S) && canMove) {
        selected = (selected + 1) % ENTRY_COUNT;
        canMove = false;
        placeCursor();
    } else if (!InputManager::isKeyHeld(SDL_SCANCODE_W) && !InputManager::isKeyHeld(SDL_SCANCODE_S) &&
               !InputManager::isKeyHeld(SDL_SCANCODE_SPACE)) {
        canMove = true;
    }

    // The gate stays open on a confirm: a held Space re-sends the request,
    // which the fader ignores while its change runs.
    if (InputManager::isKeyPressed(SDL_SCANCODE_SPACE) && canMove) confirm();

    // At 0.4 view widths a second and 60 frames a second, the shot advances about 0.0067 of the
    // view per frame.
    if (shotAnimator->currentState() == "movShoot") shotTransform->posX += SHOT_SPEED * dt;
}

// The shot is placed at the chosen entry and its animation restarted before the choice is acted
// on.
void MainMenuComponent::confirm() {
    shotTransform->posX = shotPositions[selected].first;
    shotTransform->posY = shotPositions[selected].second;
    shotAnimator->restart_current_state();
    cursorAnimator->setBool("isShooting", true);

    if (selected == 2) {
        Engine::getInstance(nullptr, 800, 600)->close();
        return;
    }
    SceneManager* scenes = manager->getSceneManager();
    // The fader needs the name of the scene being left; without a SceneManager this falls back to
    // the manager's own sceneName.
    const std::string ownScene = scenes ? scenes->getSceneNameByEntityManager(manager) : manager->sceneName;
    RovanLevelsManager::getInstance()->loadLevel(selected == 0 ? "levelSelectorMenu" : "optionsMenu", ownScene,
                                                 FADE_SPEED);
}

void MainMenuComponent::render(EntityManager& entities, SDL_Renderer*) {
    RenderTextManager* text = RenderTextManager::getInstance();
    for (int i = 0; i < ENTRY_COUNT; ++i)
        text->renderText(i == selected ? "selectedFont" : "unselectedFont", ENTRY_TEXT[i], ENTRY_X, ENTRY_Y[i],
                         TEXT_SCALE, TEXT_SCALE, &entities);
}

// Takes any Camera in the scene, not necessarily one on the menu's entity. It also passes the
// manager, which start later searches for the marked entities.
MainMenuComponentParameters MainMenuComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    std::shared_ptr<Camera> camera;
    entityManager.findComponent(camera);
    if (!camera) throw std::runtime_error("MainMenuComponent requires a Camera component");
    return MainMenuComponentParameters(camera.get(), &entityManager);
}
