// Plays the first stretch of the fire stage with the real hero: a scripted
// player jumps over the armour suit, walks up and down the slopes, jumps the pit,
// kicks up the shaft into the cavern, crosses the ridge, goes down under the lip
// into the boss arena, where the boss rises; another falls
// into the pit.
#include "LevelPlay.h"

namespace {

class TuskarPlay : public LevelPlay {
protected:
    std::string level() const override { return "levels/tuskar"; }

    void fromTheStartToTheBossArena() {
        const float startFloor = landAtStart();
        EXPECT_NEAR(startFloor, -9 * 64 - 40, 1.0f) << "feet on the ground where it starts";

        play({
            {"over the armour suit", [&] { return jumpOver(480); }, 560, 800, startFloor},
            {"up the short slope", [&] { return walkTo(1000); }, 1000, 1010, startFloor - 64},
            {"up the long slope", [&] { return walkTo(1600); }, 1600, 1610, startFloor - 192},
            {"down to the pit's edge", [&] { return walkTo(2270); }, 2270, 2280, startFloor - 64},
            {"over the pit", [&] { return jumpRight(2500); }, 2496, 2620, startFloor - 64},
            {"under the hanging wall into the shaft", [&] { return walkTo(3200); }, 3200, 3210, startFloor - 64},
            {"kick up the shaft onto the ledge", [&] { return climbShaft(-1230, 3400); }, 3400, 3520, -1191.8f},
            {"over the ridge", [&] { return walkTo(3850); }, 3850, 3860, -1191.8f},
            {"down the two slopes to the lip", [&] { return walkTo(4430); }, 4430, 4445, -935.8f},
            {"under the lip into the arena", [&] { return walkTo(4650); }, 4650, 4665, -935.8f},
        });

        expectInTheArena(4928.0f, -1036.0f, "resources/sprites/backgrounds/fire/fireCavern.png", true);
    }
};

}  // namespace

TEST_F(TuskarPlay, FromTheStartToTheBossArena) { fromTheStartToTheBossArena(); }

TEST_F(TuskarPlay, FromTheStartToTheBossArenaAtVaryingFrameTimes) {
    varyFrameTimes(3);
    fromTheStartToTheBossArena();
}

TEST_F(TuskarPlay, FallingIntoThePitEndsTheRun) {
    fallFrom(2400, -800);
}
