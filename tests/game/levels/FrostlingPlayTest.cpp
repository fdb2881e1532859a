// Plays the ice stage with the real hero, the enemies off its route taken out
// (the ground is what the run checks): a scripted player jumps over
// the armour suit, jumps the steps, takes the slopes and the igloo on top, hops the platforms over the pit, kicks
// up the shaft and walks into the boss arena, where the boss rises; another
// falls into the pit; a third rides the armour suit into a fight and walks out.
#include "Footing.h"
#include "LevelPlay.h"
#include "enemies/IglooController.h"
#include "PrefabManager.h"
#include "player/RovanArmorController.h"

namespace {

class FrostlingPlay : public LevelPlay {
protected:
    std::string level() const override { return "levels/frostling"; }

    void fromTheStartToTheBossArena() {
        leaveOnlyTheHero<RovanArmorController, IglooController>(*store);
        const float startFloor = landAtStart();
        EXPECT_NEAR(startFloor, -9 * 64 - 40, 1.0f) << "feet on the ground where it starts";

        play({
            {"over the armour suit", [&] { return jumpOver(480); }, 560, 622, startFloor},
            {"walk to the first step", [&] { return walkTo(560); }, 560, 622, startFloor},
            {"jump onto it", [&] { return jumpRight(700); }, 640, 830, startFloor - 64},
            {"up onto the ice block", [&] { return walkTo(750) && jumpRight(880); }, 832, 960, startFloor - 128},
            {"up the slope and over the igloo", [&] { return jumpOver(1568); }, 1628, 1728, startFloor - 192},
            {"down the slope to the pit's edge", [&] { return walkTo(2270); }, 2265, 2290, startFloor - 64},
            {"first platform", [&] { return jumpRight(2470); }, 2432, 2560, startFloor - 64},
            {"second platform", [&] { return jumpRight(2740); }, 2688, 2816, startFloor - 128},
            {"third platform", [&] { return jumpRight(2990); }, 2944, 3072, startFloor - 64},
            {"across to the far side", [&] { return jumpRight(3260); }, 3200, 3456, startFloor - 64},
            {"under the hanging wall into the shaft", [&] { return walkTo(3500); }, 3456, 3584, startFloor - 64},
            {"kick up the shaft onto the ledge", [&] { return climbShaft(-1230, 3660); }, 3660, 3904, -1191.8f},
            {"into the arena", [&] { return walkTo(3960); }, 3950, 3990, -1191.8f},
        });

        // Walking in past the arena's entrance raises the ice boss.
        expectInTheArena(4288.0f, -1301.0f, "resources/sprites/backgrounds/ice/iceCave.png", true);
    }

    // While the hero rides the suit there is no hero entity: frames are run
    // until `done`, whoever is in play.
    bool frameUntil(const std::function<bool()>& done, int budget) {
        for (int i = 0; i < budget; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    static void hold(SDL_Scancode key, bool down) { InputManager::setKeyStateForTest(key, down); }
};

}  // namespace

TEST_F(FrostlingPlay, FromTheStartToTheBossArena) { fromTheStartToTheBossArena(); }

TEST_F(FrostlingPlay, FromTheStartToTheBossArenaAtVaryingFrameTimes) {
    varyFrameTimes(3);
    fromTheStartToTheBossArena();
}

TEST_F(FrostlingPlay, FallingIntoThePitEndsTheRun) {
    fallFrom(2368, -800);  // between the pit's edge and the first platform
}

// The hero walks into the stage's suit and is taken in; the suit walks back,
// punches a snowball thrower to death, lets the hero out above it, and the
// hero walks away without being taken in again.
TEST_F(FrostlingPlay, TheSuitCarriesTheHeroIntoAFightAndLetsItOut) {
    varyFrameTimes(5);
    landAtStart();
    std::shared_ptr<RovanArmorController> found;
    store->findComponent(found);
    ASSERT_TRUE(found);
    RovanArmorController* suit = found.get();

    keys(false, true, false);
    ASSERT_TRUE(frameUntil([&] { return !hero && suit->animator->getBool("isActive"); }, 600)) << "taken in, ready";
    keys(false, false, false);

    // A snowball thrower dropped onto the floor behind; the suit walks back to it.
    const EntityId enemy = PrefabManager::getInstance()->spawn("frostlob", *store);
    Transform* at = store->getComponent<Transform>(enemy);
    at->posX = suit->transform->posX - 250.0f;
    at->posY = suit->transform->posY - 40.0f;
    const float walkedFrom = suit->transform->posX;
    keys(true, false, false);
    ASSERT_TRUE(frameUntil([&] { return suit->transform->posX <= at->posX + 110.0f; }, 600));
    keys(false, false, false);
    EXPECT_LT(suit->transform->posX, walkedFrom - 100.0f) << "the suit walked";

    hold(SDL_SCANCODE_X, true);
    ASSERT_TRUE(frameUntil([&] { return !store->hasEntity(enemy); }, 300)) << "the punch kills it";
    hold(SDL_SCANCODE_X, false);

    hold(SDL_SCANCODE_V, true);
    ASSERT_TRUE(frameUntil([&] { return hero != nullptr; }, 60)) << "the hero is let out";
    hold(SDL_SCANCODE_V, false);
    EXPECT_FALSE(suit->animator->getBool("isPlayable"));

    const float suitX = suit->transform->posX;
    keys(false, true, false);
    ASSERT_TRUE(until([&] { return x() > suitX + 120.0f; }, 600)) << "walks away, not taken in again";
    keys(false, false, false);
    EXPECT_TRUE(until([&] { return standing(); }, 300));
    EXPECT_FALSE(suit->animator->getBool("isPlayable"));
}
