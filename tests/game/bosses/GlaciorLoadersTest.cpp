// Loaders of the ice boss's pieces and the ice stage manager's checks.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "Game.h"
#include "SceneLoader.h"
#include "GlaciorWorld.h"
#include "support/RealGame.h"
#include "bosses/GlaciorManager.h"

namespace {

class GlaciorLoaders : public GlaciorWorld {
protected:
    // Runs once before any test in the suite: a Game is built and its registro() called, the same
    // suite setup GlaciorLearning uses.
    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }
};

}  // namespace

// Each case builds a piece on a fresh entity holding only some siblings; the expected text names
// the first missing one in the order that piece checks them, e.g. the frostling with everything
// but Health reports HealthComponent.
TEST_F(GlaciorLoaders, PiecesNameTheFirstMissingSibling) {
    // Holds every sibling any case lists, so the two cases given it must build and expect "".
    const std::string all = R"({"Transform": {}, "Sprite": {"texturePath": "sprites/glacior/shot/00.png"}, "Animator": {}, "Rigidbody": {}, "Health": {}})";
    struct Case {
        const char* key;
        std::string siblings;
        std::string error;
    };
    const Case cases[] = {
        {"GlaciorBulletComponent", R"({"Transform": {}})", "GlaciorBulletComponent requires a AnimatorComponent component"},
        {"GlaciorIceBulletComponent", "{}", "GlaciorIceBulletComponent requires a Transform component"},
        {"GlaciorBlizzardComponent", R"({"Transform": {}, "Sprite": {"texturePath": "sprites/glacior/shot/00.png"}, "Animator": {}})",
         "GlaciorBlizzardComponent requires a Rigidbody component"},
        {"GlaciorFrostlingComponent", R"({"Transform": {}, "Sprite": {"texturePath": "sprites/glacior/shot/00.png"}, "Animator": {}, "Rigidbody": {}})",
         "GlaciorFrostlingComponent requires a HealthComponent component"},
        {"GlaciorFrostlingComponent", all, ""},
        {"GlaciorBulletComponent", all, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " on " + c.siblings);
        EXPECT_EQ(build(c.key, c.siblings), c.error);
    }
}

TEST_F(GlaciorLoaders, StageManagerNeedsTheHeroAndItsCamera) {
    // The store has no hero and no camera, so start() has to fail.
    auto manager = std::make_shared<GlaciorManager>(GlaciorManagerParameters(&store()));
    // Music is stopped first so the check after the throw shows the failed start() left it silent.
    AudioManager::getInstance()->stopMusic(0);
    try {
        manager->start();
        ADD_FAILURE() << "no hero, no camera: start() must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "GlaciorManager requires a RovanCamera component on Rovan's entity");
    }
    EXPECT_FALSE(AudioManager::getInstance()->isMusicPlaying());
    // A null store is refused already by the constructor.
    EXPECT_THROW(GlaciorManager(GlaciorManagerParameters(nullptr)), std::runtime_error);
}

TEST(GlaciorStage, HasItsManagerPlayingTheStageMusic) {
    RealGame game;
    // The loading scene goes in first, as the scene drawing test does for every other scene.
    game.run->load("loading_scene");
    game.run->load("levels/frostling");
    std::shared_ptr<GlaciorManager> shipped;
    // findComponent fills `shipped` only when the stage holds a GlaciorManager.
    game.run->scenes().getScene("levels/frostling")->getEntityManager().findComponent(shipped);
    ASSERT_TRUE(shipped) << "the ice stage has its manager";
    EXPECT_TRUE(AudioManager::getInstance()->isMusicPlaying());
}
