// A scripted player for the shipped level scenes: loads a level with the real
// hero and drives it through the key test seam one fixed frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "HealthComponent.h"
#include "InputManager.h"
#include "Rigidbody.h"
#include "Scene.h"
#include "SpriteRenderer.h"
#include "TextureManager.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "player/RovanCamera.h"
#include "player/RovanController.h"
#include "player/RovanLevelsManager.h"
#include "support/RealGame.h"

class LevelPlay : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // One stretch of a run and where the hero must stand after it (y within 2 px).
    struct Leg {
        const char* what;
        std::function<bool()> move;
        float x0, x1, y;
    };

    virtual std::string level() const = 0;

    void SetUp() override {
        game.run->load("loading_scene");
        game.run->load(level());
        store = &game.run->scenes().getScene(level())->getEntityManager();
        std::shared_ptr<RovanCamera> found;
        store->findComponent(found);
        camera = found.get();
        ASSERT_TRUE(step());
    }

    // From now on frames last between 1/240 s and 1/30 s, drawn from a seeded
    // stream, as on a machine that stalls now and then.
    void varyFrameTimes(unsigned seed) {
        frameTimes.seed(seed);
        varying = true;
    }
    float frameTime() {
        if (!varying) return kDt;
        return std::exp(std::uniform_real_distribution<float>(std::log(1.0f / 240), std::log(1.0f / 30))(frameTimes));
    }

    // One frame; false once the hero is gone.
    bool step() {
        const float dt = frameTime();
        game.run->run(1, dt);
        played += dt;
        std::shared_ptr<RovanController> found;
        store->findComponent(found);
        hero = found.get();
        return hero != nullptr;
    }
    bool until(const std::function<bool()>& done, int budget) {
        for (int i = 0; i < budget; ++i) {
            if (done()) return true;
            if (!step()) return false;
        }
        return done();
    }
    static void keys(bool left, bool right, bool jump) {
        InputManager::setKeyStateForTest(SDL_SCANCODE_LEFT, left);
        InputManager::setKeyStateForTest(SDL_SCANCODE_RIGHT, right);
        InputManager::setKeyStateForTest(SDL_SCANCODE_Z, jump);
    }
    float x() const { return hero->transform->posX; }
    float y() const { return hero->transform->posY; }
    bool grounded() const { return hero->animator->getBool("isGrounded"); }
    bool standing() const { return grounded() && hero->rigidbody->velocityY == 0.0f && hero->jumpTimer <= 0.0f; }

    bool walkTo(float target) {
        keys(false, true, false);
        const bool ok = until([&] { return x() >= target; }, 900);
        keys(false, false, false);
        return ok;
    }
    // A ground jump to the right, letting go of Right past stopX; true once it stands again.
    bool jumpRight(float stopX) {
        keys(false, true, true);
        if (!until([&] { return !grounded(); }, 10)) return false;
        const bool ok = until(
            [&] {
                if (x() >= stopX) keys(false, false, true);
                return standing();
            },
            240);
        keys(false, false, false);
        return ok && step();
    }
    // Over something standing at standX without touching it (the armour suit, 112 px
    // high, would take the hero in; the igloo, 94 px, hurts): a full jump at walking
    // speed taken 130 px before its centre clears either.
    bool jumpOver(float standX) {
        return walkTo(standX - 130) && jumpRight(standX + 200) && x() > standX + 60;
    }
    // Kicks from wall to wall until the hero is above `top`, then steps right.
    bool climbShaft(float top, float ledgeX) {
        keys(false, true, true);
        step();
        keys(false, true, false);
        step();
        bool right = true;
        bool pressed = false;
        const bool up = until(
            [&] {
                if (pressed) right = !right;  // kick facing the wall, turn the frame after
                pressed = !pressed && hero->animator->getBool("touchingWall") && hero->wallJumpTimer <= 0.0f;
                keys(!right, right, pressed);
                return y() < top;
            },
            900);
        keys(false, true, false);
        const bool landed = up && until([&] { return standing() && x() > ledgeX; }, 300);
        keys(false, false, false);
        return landed;
    }

    // Lands the hero where it starts and returns its height there.
    float landAtStart() {
        EXPECT_TRUE(until([&] { return standing(); }, 120)) << "the hero lands where it starts";
        for (int i = 0; i < 30; ++i) step();
        return y();
    }
    void play(const std::vector<Leg>& legs) {
        for (const Leg& leg : legs) {
            ASSERT_TRUE(leg.move()) << leg.what << ": stuck at " << x() << ", " << y();
            for (int i = 0; i < 10; ++i) ASSERT_TRUE(step());  // settle
            EXPECT_GE(x(), leg.x0) << leg.what;
            EXPECT_LE(x(), leg.x1) << leg.what;
            EXPECT_NEAR(y(), leg.y, 2.0f) << leg.what;
        }
        for (int i = 0; i < 5; ++i) step();
    }
    // The end of a run: every section entered, the view locked onto the arena
    // with the inside background, the boss there or not yet (its line beyond
    // reach while the stage has no boss), unhurt.
    void expectInTheArena(float lockX, float lockY, const std::string& background, bool boss = false) {
        EXPECT_EQ(camera->triggerIndex, static_cast<int>(camera->cameraTriggers.size()) - 1);
        EXPECT_EQ(camera->transform->posX, lockX) << "the view locks onto the arena";
        EXPECT_EQ(camera->transform->posY, lockY);
        EXPECT_EQ(camera->background->texture, TextureManager::getInstance()->getTexture(background));
        EXPECT_EQ(camera->bossSpawned, boss);
        EXPECT_EQ(hero->health->getCurrentHealth(), hero->health->getMaxHealth()) << "nothing in the run hurts";
    }
    // Drops the hero at (px, py) over a pit: it falls out of the level, dies and
    // the fader takes the player back to the stage select.
    void fallFrom(float px, float py) {
        ASSERT_TRUE(until([&] { return standing(); }, 120));
        hero->transform->posX = px;
        hero->transform->posY = py;
        int frames = 0;
        ASSERT_TRUE(until([&] { return ++frames, hero->health->isDead(); }, 600));
        EXPECT_GT(y(), 10000.0f);
        EXPECT_LT(frames, 6 * 60) << "the fall takes a few seconds";
        step();
        EXPECT_TRUE(RovanLevelsManager::getInstance()->transitioning);
        EXPECT_EQ(RovanLevelsManager::getInstance()->sceneToLoad, "levelSelectorMenu");
        EXPECT_EQ(RovanLevelsManager::getInstance()->sceneToRemove, level());
    }

    RealGame game;
    bool varying = false;
    float played = 0;  // seconds of play so far
    std::mt19937 frameTimes;
    EntityManager* store = nullptr;
    RovanCamera* camera = nullptr;
    RovanController* hero = nullptr;
};
