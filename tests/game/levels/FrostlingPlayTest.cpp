// Plays the ice stage with the real hero, the enemies off its route taken out
// (the ground is what the run checks): a scripted player hops the block on the
// snowfield, jumps the igloo, takes the rise and the pit beyond it, walks under
// the cave's overhang and jumps its pit between the crushers, hops the platforms
// over the wide pit, jumps the armour suit and the camp's igloo and its step,
// jumps the mound's steps, takes its slopes and the igloo on top, hops the
// platforms over its pit, walks the calm run, kicks up the shaft and walks into
// the boss arena, where the boss rises; another falls into a pit; a third rides
// the armour suit into a fight and walks out.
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
        const float step = startFloor - 64;  // one cell up

        // Over a pit whose left edge is at `edge` and `cells` wide, from its edge.
        auto pit = [&](const char* what, float edge, float cells, float floor) -> Leg {
            return {what, [=, this] { return walkTo(edge - 34) && jumpRight(edge + cells * 64 + 8); },
                    edge + cells * 64, edge + cells * 64 + 140, floor};
        };
        // Onto a one-cell step whose left side is at `side`.
        auto onto = [&](const char* what, float side) -> Leg {
            return {what, [=, this] { return walkTo(side - 60) && jumpRight(side + 40); }, side, side + 200, step};
        };
        auto walk = [&](const char* what, float to, float floor) -> Leg {
            return {what, [=, this] { return walkTo(to); }, to, to + 25, floor};
        };
        auto over = [&](const char* what, float standX, float floor) -> Leg {
            return {what, [=, this] { return jumpOver(standX); }, standX + 60, standX + 160, floor};
        };
        play({
            // The snowfield and the igloo's field.
            onto("onto the block", -12928),
            walk("off the block", -12400, startFloor),
            over("over the igloo", -11488, startFloor),
            walk("up the rise", -10600, step),
            walk("down the rise to the pit's edge", -10146, startFloor),
            pit("over the pit", -10112, 3, startFloor),
        });
        if (HasFatalFailure()) return;
        EXPECT_TRUE(showing(kMountains)) << "the snowfield under the mountains";
        play({
            // The cave.
            walk("under the overhang", -8600, startFloor),
            pit("over the pit between the crushers", -7616, 2, startFloor),
        });
        if (HasFatalFailure()) return;
        EXPECT_TRUE(showing(kCave)) << "inside the cave";
        play({
            // Outside: the platforms over the wide pit.
            onto("onto the step before the wide pit", -5760),
            walk("to the wide pit's edge", -5538, step),
            {"first platform", [&] { return jumpRight(-5338); }, -5376, -5248, step},
            {"second platform", [&] { return jumpRight(-5068); }, -5120, -4992, step - 64},
            {"third platform", [&] { return jumpRight(-4818); }, -4864, -4736, step},
            {"across to the far side", [&] { return jumpRight(-4548); }, -4608, -4352, step},
            walk("down off it", -4200, startFloor),
        });
        if (HasFatalFailure()) return;
        EXPECT_TRUE(showing(kMountains)) << "out of the cave";
        play({
            // The camp.
            over("over the armour suit", -3616, startFloor),
            over("over the camp's igloo", -2912, startFloor),
            onto("onto the camp's step", -1216),
            walk("off the step", -820, startFloor),
            // The mound.
            onto("onto the mound's first step", -128),
            {"up onto the ice block", [&] { return walkTo(-18) && jumpRight(112); }, 64, 192, step - 64},
            over("up the slope and over the igloo", 800, step - 128),
            walk("down the slope to the pit's edge", 1502, step),
            {"first platform", [&] { return jumpRight(1702); }, 1664, 1792, step},
            {"second platform", [&] { return jumpRight(1972); }, 1920, 2048, step - 64},
            {"third platform", [&] { return jumpRight(2222); }, 2176, 2304, step},
            {"across onto the calm run", [&] { return jumpRight(2492); }, 2432, 2688, step},
            // The calm run, the shaft and the ledge.
            {"under the hanging wall into the shaft", [&] { return walkTo(3500); }, 3456, 3584, step},
            {"kick up the shaft onto the ledge", [&] { return climbShaft(-1230, 3660); }, 3660, 3904, -1191.8f},
            {"into the arena", [&] { return walkTo(3960); }, 3950, 3990, -1191.8f},
        });

        // Walking in past the arena's entrance raises the ice boss.
        expectInTheArena(4288.0f, -1301.0f, kCave, true);
        // Paced for a few minutes of play: the walk alone, with no fight, takes well over a minute and a half.
        EXPECT_GT(played, 95.0f);
        EXPECT_LT(played, 150.0f);
    }

    static constexpr const char* kMountains = "resources/sprites/backgrounds/ice/iceMountains.png";
    static constexpr const char* kCave = "resources/sprites/backgrounds/ice/iceCave.png";
    bool showing(const char* picture) const {
        return camera->background->texture == TextureManager::getInstance()->getTexture(picture);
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
    fallFrom(-5440, -800);  // between the wide pit's edge and the first platform
}

// The hero walks into the stage's suit and is taken in; the suit walks back,
// punches a snowball thrower to death, lets the hero out above it, and the
// hero walks away without being taken in again.
TEST_F(FrostlingPlay, TheSuitCarriesTheHeroIntoAFightAndLetsItOut) {
    varyFrameTimes(5);
    leaveOnlyTheHero<RovanArmorController>(*store);  // the camp's own fight stays out of this one
    landAtStart();
    std::shared_ptr<RovanArmorController> found;
    store->findComponent(found);
    ASSERT_TRUE(found);
    RovanArmorController* suit = found.get();
    hero->transform->posX = suit->transform->posX - 256.0f;  // on the ground before the camp
    ASSERT_TRUE(until([&] { return standing(); }, 120));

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
