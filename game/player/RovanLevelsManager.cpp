/*
 * Covers the screen with a sprite, swaps scenes beneath it, then uncovers it, through a single
 * process-wide instance. loadLevel only records a request; update raises the sprite's alpha by
 * fadeSpeed·dt until it passes 254, then asks the scene manager to load one scene asynchronously
 * and remove another, waits until the load has finished, and then lowers alpha back to 0.
 * isChanging lets other code refuse actions while a change or its fade-in is running.
 */
#include "RovanLevelsManager.h"

#include <stdexcept>
#include <utility>

#include "Debug.h"
#include "EntityManager.h"
#include "SceneManager.h"
#include "SpriteRenderer.h"

RovanLevelsManager* RovanLevelsManager::instance = nullptr;

RovanLevelsManager::RovanLevelsManager(const RovanLevelsManagerParameters& p) : entityManager(p.entityManager) {
    // A second construction throws and leaves the first instance in place.
    if (instance)
        throw std::runtime_error("RovanLevelsManager is a singleton and cannot be instantiated more than once");
    instance = this;
}

RovanLevelsManager::~RovanLevelsManager() {
    if (instance == this) instance = nullptr;
}

RovanLevelsManager* RovanLevelsManager::getInstance() {
    if (!instance) throw std::runtime_error("RovanLevelsManager not yet created");
    return instance;
}

bool RovanLevelsManager::isChanging() {
    return instance && (instance->transitioning || (instance->sprite && instance->sprite->alpha > 0));
}

void RovanLevelsManager::loadLevel(std::string load, std::string remove, float speed) {
    // Requests are ignored while any fade runs, including the fade-in after a change.
    if (transitioning || (sprite && sprite->alpha > 0)) return;
    if (!sprite) {
        Debug::Warning("RovanLevelsManager: change to " + load + " asked before start(); ignored");
        return;
    }
    // Rejects zero, negative and NaN speeds.
    if (!(speed > 0.0f)) {
        Debug::Warning("RovanLevelsManager: fade speed must be above 0; change to " + load + " ignored");
        return;
    }
    // Removing the scene being loaded would leave the screen covered for good.
    if (load == remove) {
        Debug::Warning("RovanLevelsManager: " + load + " cannot replace itself; ignored");
        return;
    }
    sceneToLoad = std::move(load);
    sceneToRemove = std::move(remove);
    fadeSpeed = speed;
    transitioning = true;
}

void RovanLevelsManager::start() {
    sprite = entityManager ? entityManager->getComponent<SpriteRenderer>(entityId) : nullptr;
    if (!sprite) throw std::runtime_error("RovanLevelsManager requires a SpriteRenderer component");
    Debug::Log("RovanLevelsManager started");
}

void RovanLevelsManager::update(float dt) {
    if (!sprite) return;
    if (transitioning) {
        SceneManager* scenes = entityManager->getSceneManager();
        // At speed 170 and dt 0.016, alpha rises by 2.72 per frame and passes 254 after about 94
        // frames.
        if (sprite->alpha <= 254) {
            fadeOut(dt);
            if (sprite->alpha > 254) {
                // Both the float and the int are clamped, so the fade-in starts from exactly 255.
                alpha = 255.0f;
                sprite->alpha = 255;
                if (scenes) {
                    scenes->loadSceneAsync(sceneToLoad);
                    scenes->removeScene(sceneToRemove);
                }
            }
        } else if (scenes && !scenes->isSceneLoading(sceneToLoad) && scenes->isSceneLoaded(sceneToLoad)) {
            transitioning = false;
        }
    } else if (sprite->alpha > 0) {
        fadeIn(dt);
    }
}

void RovanLevelsManager::fadeOut(float dt) {
    alpha += fadeSpeed * dt;
    // The float keeps fractional progress, which the int alpha would lose to truncation.
    sprite->alpha = static_cast<int>(alpha);
}

void RovanLevelsManager::fadeIn(float dt) {
    alpha -= fadeSpeed * dt;
    sprite->alpha = static_cast<int>(alpha);
    if (sprite->alpha <= 0) {
        alpha = 0.0f;
        sprite->alpha = 0;
    }
}

RovanLevelsManagerParameters RovanLevelsManagerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return RovanLevelsManagerParameters(&entityManager);
}
