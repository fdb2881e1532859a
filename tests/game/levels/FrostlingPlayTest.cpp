// Plays the first ice stage with the real hero: a scripted player jumps over
// the armour suit, jumps the steps, takes the slopes and the igloo on top, hops the platforms over the pit, kicks
// up the shaft and walks into the boss arena, where the boss rises; another
// falls into the pit.
#include "LevelPlay.h"

namespace {

class FrostlingPlay : public LevelPlay {
protected:
    std::string level() const override { return "levels/frostling"; }

    void fromTheStartToTheBossArena() {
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
