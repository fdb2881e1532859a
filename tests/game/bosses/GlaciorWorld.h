// The ice boss in the small test level of HeroWorld (floor top at y = 400),
// spawned from its shipped prefabs as the level camera does it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Camera.h"
#include "HealthComponent.h"
#include "SpriteRenderer.h"
#include "ai/ClassicIAComponent.h"
#include "ai/ReinforcementIAComponent.h"
#include "bosses/GlaciorAdvancedIA.h"
#include "bosses/GlaciorBlizzardComponent.h"
#include "bosses/GlaciorBulletComponent.h"
#include "bosses/GlaciorController.h"
#include "bosses/GlaciorFrostlingComponent.h"
#include "bosses/GlaciorIceBulletComponent.h"
#include "game/player/HeroWorld.h"

class GlaciorWorld : public HeroWorld {
protected:
    static constexpr float kBossY = kFloorTop - 48.0f;  // centre of a boss standing on the floor

    void SetUp() override {
        HeroWorld::SetUp();
        namespace fs = std::filesystem;
        fs::create_directory_symlink(fs::path(ROVAN_SOURCE_DIR) / "resources/music", dir.path / "resources/music");
    }

    // Instantiated (which starts it) and placed, not started again: the camera's way.
    template <class Boss>
    Boss* spawnBoss(const std::string& prefab, float x, float y = kBossY - 10.0f) {
        const EntityId id = PrefabManager::getInstance()->spawn(prefab, store());
        auto* transform = store().getComponent<Transform>(id);
        transform->posX = x;
        transform->posY = y;
        return store().getComponent<Boss>(id);
    }

    // A boss that has finished its intro and stands on the floor; `hold`
    // runs before every frame (to keep a brain quiet).
    template <class Boss>
    Boss* readyBoss(const std::string& prefab, float x, const std::function<void(Boss*)>& hold = nullptr) {
        Boss* boss = spawnBoss<Boss>(prefab, x);
        for (int i = 0; i < 240 && !(boss->getBool("isActive") && boss->getBool("isGrounded") &&
                                     boss->animator->currentState() == "idle");
             ++i) {
            if (hold) hold(boss);
            frames(1);
        }
        if (hold) hold(boss);
        EXPECT_TRUE(boss->getBool("isActive"));
        EXPECT_TRUE(boss->getBool("isGrounded"));
        return boss;
    }

    // Freezes the scripted brain so a test drives the body alone (a repeated
    // start() wakes it again).
    static void silence(GlaciorController* boss) { boss->ia->setInitialState("none"); }

    // A scripted boss, ready, its brain frozen (tests set "Idle" to let it think).
    GlaciorController* scripted(float x = 0.0f) {
        return readyBoss<GlaciorController>("glaciorIA", x, [](GlaciorController* boss) { silence(boss); });
    }

    static void face(GlaciorBody* boss, bool right) {
        boss->facingLeft = !right;
        boss->animator->spriteRenderer->flip = right ? 1 : 0;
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

    // Steps at varying frame times (between 1/90 s and 1/30 s) for `seconds`.
    void varied(float seconds) {
        static const float steps[] = {1.0f / 60, 1.0f / 90, 1.0f / 30, 1.0f / 45, 1.0f / 75};
        float done = 0.0f;
        for (int i = 0; done < seconds; ++i) {
            const float dt = steps[i % 5];
            run->run(1, dt);
            done += dt;
        }
    }
};
