// The ice boss in the small test level of HeroWorld (floor top at y = 400).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "game/bosses/BossWorld.h"

class GlaciorWorld : public BossWorld {
protected:
    static constexpr float kBossY = kFloorTop - 48.0f;  // centre of a boss standing on the floor

    template <class Boss>
    Boss* spawnBoss(const std::string& prefab, float x, float y = kBossY - 10.0f) {
        return BossWorld::spawnBoss<Boss>(prefab, x, y);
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
};
