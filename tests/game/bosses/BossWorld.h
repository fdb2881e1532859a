// A boss in the small test level of HeroWorld (floor top at y = 400),
// spawned from its shipped prefabs as the level camera does it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "Camera.h"
#include "SceneLoader.h"
#include "enemies/SmallExplosionComponent.h"
#include "player/RovanLevelsManager.h"
#include "game/player/HeroWorld.h"

class BossWorld : public HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        namespace fs = std::filesystem;
        fs::create_directory_symlink(fs::path(ROVAN_SOURCE_DIR) / "resources/music", dir.path / "resources/music");
    }

    // Instantiated (which starts it) and placed, not started again: the camera's way.
    template <class Boss>
    Boss* spawnBoss(const std::string& prefab, float x, float y) {
        const EntityId id = PrefabManager::getInstance()->spawn(prefab, store());
        auto* transform = store().getComponent<Transform>(id);
        transform->posX = x;
        transform->posY = y;
        return store().getComponent<Boss>(id);
    }

    // Builds `key` on a fresh entity holding the listed siblings; the error text, or "" when it built.
    std::string build(const std::string& key, const std::string& siblings) {
        const EntityId id = store().createEntity();
        try {
            SceneLoader::getInstance()->addComponents(nlohmann::ordered_json::parse(siblings), id, store(), "", "");
            SceneLoader::getInstance()->addComponents(nlohmann::ordered_json{{key, nlohmann::ordered_json::object()}},
                                                      id, store(), "", "");
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    // A defeated boss (entity `id`, last at x, y): gone, one explosion where
    // it stood, the music stopped and the fader asked for the stage select.
    void expectDefeated(EntityId id, float x, float y) {
        EXPECT_FALSE(store().hasEntity(id));
        const auto explosions = idsWith<SmallExplosionComponent>();
        ASSERT_EQ(explosions.size(), 1u) << "one explosion: the defeat ran once";
        EXPECT_FLOAT_EQ(at(explosions[0])->posX, x);
        EXPECT_FLOAT_EQ(at(explosions[0])->posY, y);
        EXPECT_FALSE(AudioManager::getInstance()->isMusicPlaying());
        RovanLevelsManager* fader = RovanLevelsManager::getInstance();
        EXPECT_TRUE(fader->transitioning);
        EXPECT_EQ(fader->sceneToLoad, "levelSelectorMenu");
        EXPECT_EQ(fader->sceneToRemove, "testLevel");
        EXPECT_EQ(fader->fadeSpeed, 170.0f);
    }

    // A view centred on (x, y): things far beyond it are out of play.
    void addView(float x, float y) {
        const EntityId eye = store().createEntity();
        auto at = std::make_shared<Transform>(TransformParameters(x, y, 0, 1, 1, CENTER));
        store().addComponent(eye, typeid(Transform), at);
        store().addComponent(eye, typeid(Camera), std::make_shared<Camera>(CameraParameters(at.get(), 1, 800, 600)));
    }

    template <class T>
    std::vector<EntityId> idsWith() {
        std::vector<EntityId> ids;
        for (EntityId id : store().getEntities())
            if (store().getComponent<T>(id)) ids.push_back(id);
        return ids;
    }
    Transform* at(EntityId id) { return store().getComponent<Transform>(id); }

    // Steps at varying frame times (between 1/90 s and 1/30 s) until `done`
    // holds or `seconds` have passed; whether it holds.
    bool variedUntil(const std::function<bool()>& done, float seconds) {
        static const float steps[] = {1.0f / 60, 1.0f / 90, 1.0f / 30, 1.0f / 45, 1.0f / 75};
        float spent = 0.0f;
        for (int i = 0; spent < seconds; ++i) {
            if (done()) return true;
            run->run(1, steps[i % 5]);
            spent += steps[i % 5];
        }
        return done();
    }
    void varied(float seconds) {
        variedUntil([] { return false; }, seconds);
    }
};
