// The hero in the real ice stage, run headless through the shipped scene files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "AudioManager.h"
#include "InputManager.h"
#include "Scene.h"
#include "SceneSnapshot.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "player/RovanController.h"
#include "player/RovanStrongBulletComponent.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// One fixed frame of 1/60 s for every step.
constexpr float kDt = 1.0f / 60.0f;

class RovanInFrostling : public testing::Test {
protected:
    void SetUp() override {
        const fs::path source = ROVAN_SOURCE_DIR;
        // ROVAN_SOURCE_DIR is the source tree; the suite is skipped when the ice stage scene is
        // absent.
        if (!fs::exists(source / "resources/scenes/levels/frostling.scene")) GTEST_SKIP() << "no ice stage yet";
        // The shipped resources, read through a scratch folder so nothing the game writes lands in the tree.
        fs::remove_all(dir.path / "resources");
        fs::create_directory_symlink(source / "resources", dir.path / "resources");
        // A logs folder in the scratch directory receives whatever the game writes there.
        fs::create_directories(dir.path / "logs");
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        InputManager::resetForTest();
        AudioManager::resetInstance();
        run = std::make_unique<SceneSnapshot>();
        run->scenes().setClock([] { return 0u; });
        // The loading scene and pause menu are loaded before the stage, so the stage finds them in
        // place.
        for (const char* name : {"loading_scene", "pauseMenu", "levels/frostling"}) run->load(name);
        std::shared_ptr<RovanController> found;
        level().getEntityManager().findComponent(found);
        ASSERT_TRUE(found) << "the stage holds the hero";
        hero = found.get();
    }
    void TearDown() override {
        InputManager::resetForTest();
        run.reset();
        AudioManager::resetInstance();
    }

    Scene& level() { return *run->scenes().getScene("levels/frostling"); }
    bool grounded() const { return hero->animator->getBool("isGrounded"); }
    // Steps until the hero stands (at most `seconds`); keeps it out of the enemies' reach.
    void settle(float seconds = 3.0f) {
        // Stops once the hero is grounded after more than ten steps, or after seconds / kDt steps
        // (180 for the default 3 s).
        for (int i = 0; i < seconds / kDt && !(grounded() && i > 10); ++i) step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // A 10 s invulnerability renewed before every frame means no enemy hit can change the
            // path under test.
            hero->invulnerabilityTimer = 10.0f;
            run->run(1, kDt);
        }
    }
    static void hold(SDL_Scancode key, bool down) { InputManager::setKeyStateForTest(key, down); }

    TempWorkDir dir;
    std::unique_ptr<SceneSnapshot> run;
    RovanController* hero = nullptr;
};

}  // namespace

TEST_F(RovanInFrostling, WalksJumpsAndChargesOnTheRealStage) {
    settle();
    ASSERT_TRUE(grounded()) << "the hero lands on the stage's ground";
    const Transform& at = *hero->getTransform();

    const float x0 = at.posX, y0 = at.posY;
    hold(SDL_SCANCODE_RIGHT, true);
    int airborne = 0;
    // Short of the armour suit standing 256 px to the right.
    for (int i = 0; i < 50; ++i) {
        step();
        if (!grounded()) ++airborne;
    }
    hold(SDL_SCANCODE_RIGHT, false);
    EXPECT_GT(at.posX - x0, 150.0f) << "walked right";
    EXPECT_LT(std::abs(at.posY - y0), 120.0f) << "along the ground, not through it";
    // Fewer than 10 of the 50 walking frames may be spent off the ground.
    EXPECT_LT(airborne, 10);
    settle();
    ASSERT_TRUE(grounded());

    const float y1 = at.posY;
    float top = y1;
    hold(SDL_SCANCODE_Z, true);
    // Z is held for 150 frames (2.5 s), tracking the lowest posY, that is, the highest point
    // reached.
    for (int i = 0; i < 150; ++i) {
        step();
        top = std::min(top, at.posY);
    }
    hold(SDL_SCANCODE_Z, false);
    EXPECT_GT(y1 - top, 100.0f) << "jumped";
    EXPECT_TRUE(grounded()) << "and came back down";
    EXPECT_NEAR(at.posY, y1, 2.0f);

    hold(SDL_SCANCODE_X, true);
    // 120 frames is a 2 s charge; the frame after release lets the shot appear before counting.
    step(120);
    hold(SDL_SCANCODE_X, false);
    step();
    int strong = 0;
    auto& store = level().getEntityManager();
    for (EntityId id : store.getEntities())
        if (store.getComponent<RovanStrongBulletComponent>(id)) ++strong;
    EXPECT_EQ(strong, 1) << "a 2 s charge fires a strong shot";
}
