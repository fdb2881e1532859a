#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AudioManager.h"
#include "EntityManager.h"
#include "InputManager.h"
#include "PrefabManager.h"
#include "Rigidbody.h"
#include "Scene.h"
#include "SceneSnapshot.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "physics/Collider.h"
#include "player/RovanController.h"
#include "support/TestFiles.h"

// A small level run headless through the real prefabs: the shipped
// loading_scene (with the scene fader), an empty "pauseMenu" and
// "levelSelectorMenu", and "testLevel", a floor whose top is at y = 400 from
// x = -2000 to 2000 with a wall standing on it from x = 600 to 664. The hero
// is spawned from the prefab "rovan" as gameplay code does.
class HeroWorld : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr float kFloorTop = 400.0f;

    void SetUp() override {
        linkLevelWorld(dir);
        dir.write("resources/scenes/testLevel.scene", R"({"name": "testLevel", "entities": [
            {"components": {
                "Transform": {"posX": -2000, "posY": 400, "sizeX": 1, "sizeY": 1, "anchor": "TOP_LEFT"},
                "Rigidbody": {"kinematic": true, "gravity": 0},
                "Collider": {"scaleX": 4000, "scaleY": 64, "tag": "Terrain"}}},
            {"components": {
                "Transform": {"posX": 600, "posY": 200, "sizeX": 1, "sizeY": 1, "anchor": "TOP_LEFT"},
                "Rigidbody": {"kinematic": true, "gravity": 0},
                "Collider": {"scaleX": 64, "scaleY": 200, "tag": "Terrain"}}}]})");
        // Headless: a silent audio device, so sounds load and channels play.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        InputManager::resetForTest();
        AudioManager::resetInstance();
        run = std::make_unique<SceneSnapshot>();
        run->scenes().setClock([] { return 0u; });  // fixed steps: no time lost to slow scene starts
        for (const char* name : {"loading_scene", "pauseMenu", "testLevel"}) run->load(name);
    }

    void TearDown() override {
        InputManager::resetForTest();
        run.reset();
        AudioManager::resetInstance();
    }

    Scene& level() { return *run->scenes().getScene("testLevel"); }
    EntityManager& store() { return level().getEntityManager(); }

    // Spawns a hero at (x, y) and starts it again after placing it.
    RovanController* spawnHero(float x, float y) {
        const EntityId id = PrefabManager::getInstance()->spawn("rovan", store());
        auto* transform = store().getComponent<Transform>(id);
        transform->posX = x;
        transform->posY = y;
        auto* hero = store().getComponent<RovanController>(id);
        hero->start();
        return hero;
    }

    // A hero standing still on the floor, its walking direction set by the landing.
    RovanController* groundedHero(float x = 0.0f) {
        RovanController* hero = spawnHero(x, kFloorTop - 60.0f);
        frames(60);
        EXPECT_TRUE(hero->animator->getBool("isGrounded"));
        return hero;
    }

    // A collider tagged `tag` on an entity of its own, to hand to callbacks.
    Collider* colliderTagged(const std::string& tag) {
        const EntityId id = store().createEntity();
        auto transform = std::make_shared<Transform>(TransformParameters(-5000, -5000, 0, 1, 1, CENTER));
        auto collider = std::make_shared<Collider>(
            ColliderParameters(transform.get(), 10, 10, false, tag, {}, true, true, true, true));
        store().addComponent(id, typeid(Transform), transform);
        store().addComponent(id, typeid(Collider), collider);
        return collider.get();
    }

    void frames(int count) { run->run(count, kDt); }
    static void hold(SDL_Scancode key, bool down) { InputManager::setKeyStateForTest(key, down); }

    template <class T>
    int count() {
        int n = 0;
        for (EntityId id : store().getEntities())
            if (store().getComponent<T>(id)) ++n;
        return n;
    }

    template <class T>
    T* first() {
        for (EntityId id : store().getEntities())
            if (auto* c = store().getComponent<T>(id)) return c;
        return nullptr;
    }

    TempWorkDir dir;
    std::unique_ptr<SceneSnapshot> run;
};
