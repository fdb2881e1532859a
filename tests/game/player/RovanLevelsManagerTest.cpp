/*
 * Tests the RovanLevelsManager fader drawn on a SoftwareCanvas. It covers the view by raising its
 * alpha at the requested speed, swaps scenes through the SceneManager, then uncovers at the same
 * speed. Further requests are ignored until the cover is clear again; a scene replacing itself or
 * a non-positive speed is refused with a warning. A last test checks that only one instance may
 * exist and that start needs a SpriteRenderer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Game.h"
#include "Scene.h"
#include "SceneManager.h"
#include "SpriteRenderer.h"
#include "player/RovanLevelsManager.h"
#include "support/SoftwareCanvas.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
const Rgba kWhite{255, 255, 255, 255};

// Reads a file from the source tree; a missing file yields an empty string.
std::string shippedFile(const std::string& relative) {
    std::ifstream in(std::string(ROVAN_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped loading_scene (camera and fader) with a test picture, plus two
// empty scenes "a" and "b" to swap.
class FaderTest : public testing::Test {
protected:
    // Game(...).registro() runs once for the whole suite, before any SetUp.
    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }

    void SetUp() override {
        canvas.bindTextures();
        // An opaque black picture the size of the 800 by 600 view, so a full cover turns the
        // centre pixel black.
        writePng("resources/sprites/fader/black.png", 800, 600, Rgba{0, 0, 0, 255});
        dir.write("resources/scenes/loading_scene.scene", shippedFile("resources/scenes/loading_scene.scene"));
        for (const char* name : {"a", "b", "c"})
            dir.write(std::string("resources/scenes/") + name + ".scene",
                      std::string(R"({"name":")") + name + R"(","entities":[]})");
        manager = std::make_unique<SceneManager>();
        manager->setRenderer(canvas.renderer);
        manager->setClock([] { return 0u; });
        manager->addScene("loading_scene");
        manager->addScene("a");
        // One update so the loading scene's fader exists before getInstance is called.
        manager->update(kDt);
        fader = RovanLevelsManager::getInstance();
    }
    void TearDown() override { manager.reset(); }

    // Green channel at the centre of the view over a white background: 255
    // uncovered, 0 covered.
    int shade() {
        canvas.clear(kWhite);
        manager->render();
        return canvas.pixel(400, 300).g;
    }

    int spriteAlpha() const { return fader->sprite->alpha; }

    TempWorkDir dir;
    SoftwareCanvas canvas;
    std::unique_ptr<SceneManager> manager;
    RovanLevelsManager* fader = nullptr;
};

}  // namespace

TEST_F(FaderTest, CoversSwapsAndUncoversAtTheAskedSpeed) {
    struct Case {
        float speed;
        int coverFrames;  // updates until the alpha passes 254
    };
    // 170 alpha per second needs 255 / 170 = 1.5 s, or 90 frames of 1/60 s; 2550 needs 0.1 s, or 6
    // frames.
    for (const Case& c : {Case{170.0f, 90}, Case{2550.0f, 6}}) {
        SCOPED_TRACE(c.speed);
        // The cases alternate between "a" and "b", because the first case leaves "b" loaded.
        const std::string from = manager->isSceneLoaded("a") ? "a" : "b";
        const std::string to = from == "a" ? "b" : "a";
        EXPECT_EQ(shade(), 255);
        fader->loadLevel(to, from, c.speed);
        ASSERT_TRUE(fader->transitioning);

        int frames = 0;
        int halfShade = -1;
        // Counts updates until the fader starts loading the target, capped at 1000 so a stuck fade
        // cannot hang the test.
        while (!manager->isSceneLoading(to) && frames < 1000) {
            manager->update(kDt);
            ++frames;
            // At half the frames the alpha is near 128, so over white the centre's green reads
            // about 128.
            if (frames == c.coverFrames / 2) halfShade = shade();
        }
        EXPECT_NEAR(frames, c.coverFrames, 1);
        EXPECT_NEAR(halfShade, 128, 20) << "half way the picture is half opaque";
        EXPECT_EQ(spriteAlpha(), 255);
        EXPECT_EQ(shade(), 0);
        EXPECT_TRUE(manager->isSceneLoaded(from)) << "the removal takes effect in the next update";

        manager->update(kDt);  // the swap happens and the wait ends at once
        EXPECT_FALSE(manager->isSceneLoaded(from));
        EXPECT_TRUE(manager->isSceneLoaded(to));
        EXPECT_FALSE(fader->transitioning);
        EXPECT_EQ(spriteAlpha(), 255);

        frames = 0;
        // Counts updates until the cover is fully clear.
        while (spriteAlpha() > 0 && frames < 1000) {
            manager->update(kDt);
            ++frames;
        }
        EXPECT_NEAR(frames, c.coverFrames, 1) << "uncovers at the same speed";
        EXPECT_EQ(fader->alpha, 0.0f);
        EXPECT_EQ(shade(), 255);
    }
}

TEST_F(FaderTest, TakesOneRequestAtATime) {
    fader->loadLevel("b", "a", 2550.0f);
    // One update at 2550 adds about 42 alpha, so the request that follows arrives mid fade-out and
    // is ignored.
    manager->update(kDt);
    fader->loadLevel("c", "a", 170.0f);  // fading out
    // Five more updates make six, enough to cover fully at 2550.
    for (int i = 0; i < 5; ++i) manager->update(kDt);
    ASSERT_EQ(spriteAlpha(), 255);
    // Still ignored while covered, leaving the first request's scene and speed in place.
    fader->loadLevel("c", "a", 170.0f);  // covered, waiting for "b"
    EXPECT_EQ(fader->sceneToLoad, "b");
    EXPECT_EQ(fader->fadeSpeed, 2550.0f);

    // This update swaps the scenes, so transitioning is false while the cover is still fading in.
    manager->update(kDt);
    ASSERT_FALSE(fader->transitioning);
    ASSERT_GT(spriteAlpha(), 0);
    fader->loadLevel("c", "b", 170.0f);  // fading in: not transitioning, still ignored
    EXPECT_FALSE(fader->transitioning);

    // Six updates at 2550 clear the cover, after which a new request is accepted.
    for (int i = 0; i < 6; ++i) manager->update(kDt);
    ASSERT_EQ(spriteAlpha(), 0);
    fader->loadLevel("c", "b", 170.0f);
    EXPECT_TRUE(fader->transitioning);
    EXPECT_EQ(fader->sceneToLoad, "c");
}

TEST_F(FaderTest, AnAlreadyLoadedSceneEndsTheWaitAndTheOldOneStillGoes) {
    manager->addScene("b");
    fader->loadLevel("b", "a", 2550.0f);
    testing::internal::CaptureStderr();
    // Six updates cover the view and the seventh tries the swap. Because "b" is already loaded,
    // exactly one message is printed, the wait ends, and "a" is still removed.
    for (int i = 0; i < 7; ++i) manager->update(kDt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Scene b is already loaded!\n");
    EXPECT_FALSE(fader->transitioning);
    EXPECT_FALSE(manager->isSceneLoaded("a"));
    EXPECT_TRUE(manager->isSceneLoaded("b"));
}

TEST_F(FaderTest, RefusesRequestsItCouldNotFinish) {
    struct Case {
        const char* what;
        std::string load, remove;
        float speed;
        const char* warning;
    };
    const Case cases[] = {
        {"same scene", "a", "a", 2550.0f, "a cannot replace itself"},
        {"no speed", "b", "a", 0.0f, "fade speed must be above 0"},
        {"negative speed", "b", "a", -5.0f, "fade speed must be above 0"},
    };
    // Each refused request must print a warning to stdout, start nothing, keep alpha at 0 through
    // three updates and leave "a" loaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        fader->loadLevel(c.load, c.remove, c.speed);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("[WARNING] "), std::string::npos) << out;
        EXPECT_NE(out.find(c.warning), std::string::npos) << out;
        EXPECT_FALSE(fader->transitioning);
        for (int i = 0; i < 3; ++i) manager->update(kDt);
        EXPECT_EQ(spriteAlpha(), 0);
        EXPECT_TRUE(manager->isSceneLoaded("a"));
    }
}

TEST(FaderLifetime, OneInstanceAndNoneBeforeItsSpriteIsKnown) {
    try {
        // Before any fader is made, getInstance throws instead of returning null.
        RovanLevelsManager::getInstance();
        FAIL() << "no fader exists yet";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "RovanLevelsManager not yet created");
    }

    EntityManager store("fader");
    const EntityId id = store.createEntity();
    {
        // Constructing the fader registers it as the instance.
        RovanLevelsManager fader{RovanLevelsManagerParameters(&store)};
        fader.entityId = id;
        EXPECT_EQ(RovanLevelsManager::getInstance(), &fader);
        try {
            RovanLevelsManager second{RovanLevelsManagerParameters(&store)};
            FAIL() << "a second fader must not be made";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "RovanLevelsManager is a singleton and cannot be instantiated more than once");
        }
        EXPECT_EQ(RovanLevelsManager::getInstance(), &fader) << "the failed second one leaves the first in place";

        // Asked before start(): nothing to fade with, so the request is refused.
        testing::internal::CaptureStdout();
        fader.loadLevel("b", "a", 2550.0f);
        fader.update(kDt);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("[WARNING] "), std::string::npos);
        EXPECT_FALSE(fader.transitioning);

        // The store has no SpriteRenderer on the fader's entity, so start must throw.
        try {
            fader.start();
            FAIL() << "start without a sprite must throw";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "RovanLevelsManager requires a SpriteRenderer component");
        }
    }
    // Leaving the scope destroys the fader, which clears the static instance.
    EXPECT_EQ(RovanLevelsManager::instance, nullptr);
}
