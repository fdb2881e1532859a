// The fire boss in the small test level of HeroWorld (floor top at y = 400).
#pragma once

#include <functional>
#include <string>

#include "HealthComponent.h"
#include "SpriteRenderer.h"
#include "ai/ClassicIAComponent.h"
#include "ai/ReinforcementIAComponent.h"
#include "bosses/FireComponent.h"
#include "bosses/LavaComponent.h"
#include "bosses/PyrodonController.h"
#include "game/bosses/BossWorld.h"

class PyrodonWorld : public BossWorld {
protected:
    static constexpr float kBossY = kFloorTop - 64.0f;  // centre of a boss standing on the floor

    // A boss whose intro is over, standing on the floor; `hold` runs before
    // every frame (to keep a brain quiet).
    template <class Boss>
    Boss* readyBoss(const std::string& prefab, float x, const std::function<void(Boss*)>& hold = nullptr) {
        Boss* boss = spawnBoss<Boss>(prefab, x, kBossY - 10.0f);
        for (int i = 0; i < 300 && (boss->starting || boss->animator->currentState() != "idle"); ++i) {
            if (hold) hold(boss);
            frames(1);
        }
        if (hold) hold(boss);
        EXPECT_FALSE(boss->starting);
        EXPECT_NEAR(boss->transform->posY, kBossY, 2.0f) << "standing on the floor";
        return boss;
    }

    // A scripted boss, ready, its brain frozen (tests set "Idle" to let it think).
    PyrodonController* scripted(float x = 0.0f) {
        return readyBoss<PyrodonController>("pyrodonIA", x,
                                            [](PyrodonController* boss) { boss->ia->setInitialState("none"); });
    }

    // A projectile spawned and thrown as the boss does it.
    template <class Projectile>
    Projectile* thrown(const std::string& prefab, float x, float y, float vx, float vy) {
        const EntityId id = PrefabManager::getInstance()->spawn(prefab, store());
        at(id)->posX = x;
        at(id)->posY = y;
        auto* projectile = store().getComponent<Projectile>(id);
        projectile->setVelocity(vx, vy);
        return projectile;
    }
};
