/*
 * Checks the boss intro in the "bossSelectMenu" scene. The static BossSeleccionado is set before
 * the scene loads and decides which portrait shows. After more than 3 s the intro asks the
 * RovanLevelsManager fader to load the boss's level and remove the menu. Bosses with no level only
 * log a warning, and a scene with no fire portrait fails in start. Empty level scenes are written
 * beforehand so the fader has something to load.
 */
#include <gtest/gtest.h>

#include "MenuScenes.h"
#include "player/RovanLevelsManager.h"
#include "ui/BossMenuComponent.h"
#include "ui/CindrelMenuComponent.h"
#include "animation/AnimatorComponent.h"

namespace {

class BossIntroTest : public MenuSceneTest {
protected:
    // Half a second in frames short enough to be played whole, exactly summed.
    void halfSecond() {
        // 1/64 is a power of two, so 32 steps add up to exactly 0.5 s and six calls give an
        // elapsed time of exactly 3.0.
        for (int i = 0; i < 32; ++i) scenes.update(1.0f / 64.0f);
    }
    void SetUp() override {
        MenuSceneTest::SetUp();
        load("loading_scene");
        frames(1);
        fader = RovanLevelsManager::getInstance();
        dir.write("resources/scenes/levels/frostling.scene", R"({"name": "levels/frostling", "entities": []})");
        dir.write("resources/scenes/levels/tuskar.scene", R"({"name": "levels/tuskar", "entities": []})");
    }

    Scene* open(int boss) {
        // The static is set before the load so that the new scene picks up this boss.
        BossMenuComponent::BossSeleccionado = boss;
        Scene* scene = load("bossSelectMenu");
        intro = find<BossMenuComponent>(scene);
        cindrel = find<CindrelMenuComponent>(scene);
        return scene;
    }

    RovanLevelsManager* fader = nullptr;
    std::shared_ptr<BossMenuComponent> intro;
    std::shared_ptr<CindrelMenuComponent> cindrel;
};

}  // namespace

TEST_F(BossIntroTest, ShowsTheChosenBossThenAsksForItsLevelAfterThreeSeconds) {
    const struct {
        int boss;
        int iceAlpha, fireAlpha;
        const char* level;
    } cases[] = {{1, 255, 0, "levels/frostling"}, {3, 0, 255, "levels/tuskar"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Scene* scene = open(c.boss);
        halfSecond();  // starts the intro (its first frame counts too)
        EXPECT_EQ(intro->animator->spriteRenderer->alpha, c.iceAlpha);
        EXPECT_EQ(cindrel->animator->spriteRenderer->alpha, c.fireAlpha);
        for (int i = 0; i < 5; ++i) halfSecond();
        EXPECT_FLOAT_EQ(intro->elapsed, 3.0f);
        EXPECT_FALSE(fader->transitioning) << "exactly 3 s is not yet past";
        // One more 1/64 frame pushes elapsed past 3 s, which starts the transition.
        scenes.update(1.0f / 64.0f);
        EXPECT_TRUE(fader->transitioning);
        EXPECT_EQ(fader->sceneToLoad, c.level);
        EXPECT_EQ(fader->sceneToRemove, "bossSelectMenu");

        // Two seconds let the fade swap the scenes; the level is then removed and two more seconds
        // drain the fade before the next case.
        for (int i = 0; i < 4; ++i) halfSecond();
        EXPECT_TRUE(scenes.isSceneLoaded(c.level));
        EXPECT_FALSE(scenes.isSceneLoaded("bossSelectMenu"));
        EXPECT_NE(scene, nullptr);
        scenes.removeScene(c.level);
        for (int i = 0; i < 4; ++i) halfSecond();
    }
}

TEST_F(BossIntroTest, ABossWithoutALevelNeverReachesTheFader) {
    // Bosses 0, 2, 7, 8 and -1 have no level: after 5 s the menu is still loaded, no transition
    // has started and stdout holds the warning.
    for (int boss : {0, 2, 7, 8, -1}) {
        SCOPED_TRACE(boss);
        Scene* scene = open(boss);
        testing::internal::CaptureStdout();
        for (int i = 0; i < 10; ++i) halfSecond();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(fader->transitioning);
        EXPECT_TRUE(scenes.isSceneLoaded("bossSelectMenu"));
        EXPECT_NE(out.find("[WARNING] BossMenuComponent: boss " + std::to_string(boss) + " has no level to load"),
                  std::string::npos);
        draw(scene, "bossSelectMenu-" + std::to_string(boss));  // draws no name out of range
        scenes.removeScene("bossSelectMenu");
        halfSecond();
    }
}

TEST_F(BossIntroTest, DrawsPortraitAndName) {
    for (int boss : {1, 3}) {
        Scene* scene = open(boss);
        scenes.update(kDt);
        draw(scene, "bossSelectMenu-" + std::to_string(boss));
        // The name sits in the dark band under the portrait, from x 0.3 of the view.
        const SDL_Rect band{240, 450, 196, 28};
        int lit = 0;
        for (int y = band.y; y < band.y + band.h; ++y)
            for (int x = band.x; x < band.x + band.w; ++x) lit += canvas.pixel(x, y).r > 120;
        EXPECT_GT(lit, 200) << "the name is drawn";
        scenes.removeScene("bossSelectMenu");
        scenes.update(kDt);
    }
}

TEST_F(MenuSceneTest, BossIntroWithoutTheFirePortraitFailsClearly) {
    // Copies the real scene from the source tree with every CindrelMenuComponent removed, so start
    // must throw the message below.
    std::ifstream in(std::string(ROVAN_SOURCE_DIR) + "/resources/scenes/bossSelectMenu.scene");
    auto document = nlohmann::ordered_json::parse(in);
    for (auto& entity : document["entities"]) entity["components"].erase("CindrelMenuComponent");
    dir.write("resources/scenes/bossSelectMenu.scene", document.dump());
    scenes.addScene("bossSelectMenu");
    auto intro = find<BossMenuComponent>(scenes.getScene("bossSelectMenu"));
    try {
        intro->start();
        ADD_FAILURE() << "started without the fire portrait";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "BossMenuComponent requires a CindrelMenuComponent component");
    }
}
