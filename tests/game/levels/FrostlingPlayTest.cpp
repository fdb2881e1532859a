// Plays the first ice stage with the real hero: a scripted player walks,
// jumps the steps, takes the slopes, hops the platforms over the pit, kicks
// up the shaft and walks into the boss arena; another falls into the pit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "AudioManager.h"
#include "HealthComponent.h"
#include "InputManager.h"
#include "Rigidbody.h"
#include "Scene.h"
#include "SceneSnapshot.h"
#include "SpriteRenderer.h"
#include "TextureManager.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "player/RovanCamera.h"
#include "player/RovanController.h"
#include "player/RovanLevelsManager.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class FrostlingPlay : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir.path / "resources");
        fs::create_directory_symlink(fs::path(ROVAN_SOURCE_DIR) / "resources", dir.path / "resources");
        fs::create_directories(dir.path / "logs");
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        InputManager::resetForTest();
        AudioManager::resetInstance();
        run = std::make_unique<SceneSnapshot>();
        run->scenes().setClock([] { return 0u; });
        run->load("loading_scene");
        run->load("levels/frostling");
        store = &run->scenes().getScene("levels/frostling")->getEntityManager();
        std::shared_ptr<RovanCamera> found;
        store->findComponent(found);
        camera = found.get();
        ASSERT_TRUE(step());
    }
    void TearDown() override {
        InputManager::resetForTest();
        run.reset();
        AudioManager::resetInstance();
    }

    // One frame; false once the hero is gone.
    bool step() {
        run->run(1, kDt);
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

    TempWorkDir dir;
    std::unique_ptr<SceneSnapshot> run;
    EntityManager* store = nullptr;
    RovanCamera* camera = nullptr;
    RovanController* hero = nullptr;
};

}  // namespace

TEST_F(FrostlingPlay, FromTheStartToTheBossArena) {
    ASSERT_TRUE(until([&] { return standing(); }, 120)) << "the hero lands where it starts";
    for (int i = 0; i < 30; ++i) step();
    const float startFloor = y();
    EXPECT_NEAR(startFloor, -9 * 64 - 40, 1.0f) << "feet on the ground where it starts";

    struct Leg {
        const char* what;
        std::function<bool()> move;
        float x0, x1, y;  // where the hero stands afterwards (y within 2 px)
    };
    const Leg legs[] = {
        {"walk to the first step", [&] { return walkTo(560); }, 555, 575, startFloor},
        {"jump onto it", [&] { return jumpRight(700); }, 640, 830, startFloor - 64},
        {"up onto the ice block", [&] { return walkTo(750) && jumpRight(880); }, 832, 960, startFloor - 128},
        {"over the slopes to the pit's edge", [&] { return walkTo(2270); }, 2265, 2290, startFloor - 64},
        {"first platform", [&] { return jumpRight(2470); }, 2432, 2560, startFloor - 64},
        {"second platform", [&] { return jumpRight(2740); }, 2688, 2816, startFloor - 128},
        {"third platform", [&] { return jumpRight(2990); }, 2944, 3072, startFloor - 64},
        {"across to the far side", [&] { return jumpRight(3260); }, 3200, 3456, startFloor - 64},
        {"under the hanging wall into the shaft", [&] { return walkTo(3500); }, 3456, 3584, startFloor - 64},
        {"kick up the shaft onto the ledge", [&] { return climbShaft(-1230, 3660); }, 3660, 3904, -1191.8f},
        {"into the arena", [&] { return walkTo(4300); }, 4290, 4320, -1191.8f},
    };
    for (const Leg& leg : legs) {
        ASSERT_TRUE(leg.move()) << leg.what << ": stuck at " << x() << ", " << y();
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(step());  // settle
        EXPECT_GE(x(), leg.x0) << leg.what;
        EXPECT_LE(x(), leg.x1) << leg.what;
        EXPECT_NEAR(y(), leg.y, 2.0f) << leg.what;
    }
    for (int i = 0; i < 5; ++i) step();

    EXPECT_EQ(camera->triggerIndex, 2) << "every section was entered";
    EXPECT_EQ(camera->transform->posX, 4288.0f) << "the view locks onto the arena";
    EXPECT_EQ(camera->transform->posY, -1301.0f);
    EXPECT_EQ(camera->background->texture,
              TextureManager::getInstance()->getTexture("resources/sprites/backgrounds/ice/iceCave.png"));
    EXPECT_FALSE(camera->bossSpawned) << "no boss yet: its line lies beyond reach";
    EXPECT_EQ(hero->health->getCurrentHealth(), hero->health->getMaxHealth()) << "nothing in the run hurts";
}

TEST_F(FrostlingPlay, FallingIntoThePitEndsTheRun) {
    ASSERT_TRUE(until([&] { return standing(); }, 120));
    hero->transform->posX = 2368;  // between the pit's edge and the first platform
    hero->transform->posY = -800;
    int frames = 0;
    ASSERT_TRUE(until([&] { return ++frames, hero->health->isDead(); }, 600));
    EXPECT_GT(y(), 10000.0f);
    EXPECT_LT(frames, 6 * 60) << "the fall takes a few seconds";
    step();
    EXPECT_TRUE(RovanLevelsManager::getInstance()->transitioning);
    EXPECT_EQ(RovanLevelsManager::getInstance()->sceneToLoad, "levelSelectorMenu");
    EXPECT_EQ(RovanLevelsManager::getInstance()->sceneToRemove, "levels/frostling");
}
