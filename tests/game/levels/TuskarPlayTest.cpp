// Walks the fire stage's way through with the real hero, its enemies taken
// out (the ground is what this run checks): a scripted player walks up and down
// the slopes, jumps the pit, kicks up the shaft into the cavern, crosses the
// ridge and goes down into the cavern, jumps its pits, onto the platform over
// the wide pit and off it, over the armour suit, and under the lip into the boss
// arena, where the boss rises; another falls into the pit.
#include "Footing.h"
#include "LevelPlay.h"
#include "player/RovanArmorController.h"

namespace {

class TuskarPlay : public LevelPlay {
protected:
    std::string level() const override { return "levels/tuskar"; }

    void fromTheStartToTheBossArena() {
        leaveOnlyTheHero<RovanArmorController>(*store);
        const float startFloor = landAtStart();
        const float cavern = -935.8f;  // standing on the cavern floor
        EXPECT_NEAR(startFloor, -9 * 64 - 40, 1.0f) << "feet on the ground where it starts";

        // Over a pit whose left edge is at `edge` and `cells` wide, from its edge.
        auto pit = [&](const char* what, float edge, float cells) -> Leg {
            return {what, [=, this] { return walkTo(edge - 34) && jumpRight(edge + cells * 64 + 8); },
                    edge + cells * 64, edge + cells * 64 + 140, cavern};
        };
        play({
            {"up the short slope", [&] { return walkTo(1000); }, 1000, 1010, startFloor - 64},
            {"up the long slope", [&] { return walkTo(1600); }, 1600, 1610, startFloor - 192},
            {"down to the pit's edge", [&] { return walkTo(2270); }, 2270, 2280, startFloor - 64},
            {"over the pit", [&] { return jumpRight(2500); }, 2496, 2620, startFloor - 64},
            {"under the hanging wall into the shaft", [&] { return walkTo(3200); }, 3200, 3210, startFloor - 64},
            {"kick up the shaft onto the ledge", [&] { return climbShaft(-1230, 3400); }, 3400, 3520, -1191.8f},
            {"over the ridge", [&] { return walkTo(3850); }, 3850, 3860, -1191.8f},
            {"down the two slopes into the cavern", [&] { return walkTo(4430); }, 4430, 4445, cavern},
            {"along the gallery", [&] { return walkTo(6700); }, 6700, 6710, cavern},
            pit("over the crawler's pit", 6848, 3),
            pit("over the roller's pit", 7744, 3),
            pit("between the crushers", 9600, 2),
            {"onto the platform over the wide pit", [&] { return walkTo(11294) && jumpRight(11470); }, 11456,
             11584, cavern - 64},
            {"off the platform", [&] { return walkTo(11560) && jumpRight(11720); }, 11712, 11860, cavern},
            {"over the armour suit", [&] { return jumpOver(12128); }, 12188, 12400, cavern},
            pit("over the forge's pit", 13312, 3),
            {"the calm run to the lip", [&] { return walkTo(14930); }, 14930, 14945, cavern},
            {"under the lip into the arena", [&] { return walkTo(15146); }, 15146, 15161, cavern},
        });

        expectInTheArena(15424.0f, -1036.0f, "resources/sprites/backgrounds/fire/fireCavern.png", true);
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
