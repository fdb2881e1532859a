#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;
class SpriteRenderer;

struct RovanLevelsManagerParameters {
    EntityManager* entityManager = nullptr;

    RovanLevelsManagerParameters() = default;
    explicit RovanLevelsManagerParameters(EntityManager* entityManager_) : entityManager(entityManager_) {}
};

// The scene fader: covers the screen with its sprite, swaps one scene for
// another behind it, waits for the new one and uncovers again. There is one
// per program; it lives in "loading_scene", which is never removed.
class RovanLevelsManager : public Component {
public:
    explicit RovanLevelsManager(const RovanLevelsManagerParameters& p);
    ~RovanLevelsManager() override;
    RovanLevelsManager(const RovanLevelsManager&) = delete;
    RovanLevelsManager& operator=(const RovanLevelsManager&) = delete;

    // Throws "RovanLevelsManager not yet created" when there is none.
    static RovanLevelsManager* getInstance();

    // Asks for a change; fadeSpeed in opacity units per second (255 = covered).
    // Ignored while a change or its fade-in runs; refused before start() found
    // the sprite, for a speed that would never cover the screen, and when both
    // names are the same scene.
    void loadLevel(std::string sceneToLoad, std::string sceneToRemove, float fadeSpeed);

    // True while a change or its fade-in runs (false when there is no fader).
    static bool isChanging();

    void start() override;
    void update(float dt) override;

    EntityManager* entityManager = nullptr;
    SpriteRenderer* sprite = nullptr;
    std::string sceneToLoad;
    std::string sceneToRemove;
    bool transitioning = false;
    float alpha = 0.0f;
    float fadeSpeed = 0.0f;

    static RovanLevelsManager* instance;

private:
    void fadeOut(float dt);
    void fadeIn(float dt);
};

class RovanLevelsManagerLoader {
public:
    static RovanLevelsManagerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
