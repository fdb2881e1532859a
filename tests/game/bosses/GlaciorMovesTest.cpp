// The scripted ice boss's movement attacks on a flat floor, stepped at
// varying frame times: the dash covers its distance, the jump drifts and
// lands, the blizzard hovers while its one storm blows.
#include <cmath>

#include "GlaciorWorld.h"
#include "Game.h"

namespace {

// Builds a Game once for the whole suite and calls registro() on it before the first test; each
// test then gets GlaciorWorld's flat floor and helpers.
class GlaciorMoves : public GlaciorWorld {
protected:
    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }
};

}  // namespace

TEST_F(GlaciorMoves, DashCoversItsDistanceOnFlatGroundAndSmashesASculpture) {
    GlaciorController* boss = scripted();
    // With the brain frozen, only the direct manageDash call below moves the boss.
    silence(boss);
    // Facing left, the dash runs towards smaller x, so the sculpture goes at x0 - 150 and the
    // distance is measured as x0 minus the end position.
    face(boss, false);
    const float x0 = boss->transform->posX;
    // A sculpture standing 150 px ahead, in the dash's path.
    const EntityId sculpture = PrefabManager::getInstance()->spawn("glaciorFrostling", store());
    at(sculpture)->posX = x0 - 150.0f;
    at(sculpture)->posY = kFloorTop - 40.0f;
    // The sculpture gets 30 frames to come to rest first; the assert then makes its later absence
    // the dash's doing.
    frames(30);
    ASSERT_TRUE(store().hasEntity(sculpture));
    boss->manageDash(0.0f);
    EXPECT_TRUE(boss->getBool("isDashing"));
    // 1.3 s of uneven frames covers the 1 s dash with margin; at 200 px/s the boss should stop
    // about 200 px from x0, and the 12 px tolerance absorbs the uneven step sizes.
    varied(1.3f);
    EXPECT_FALSE(boss->getBool("isDashing"));
    EXPECT_EQ(boss->rigidbody->velocityX, 0.0f);
    EXPECT_NEAR(x0 - boss->transform->posX, 200.0f, 12.0f) << "200 px/s for 1 s";
    EXPECT_FALSE(store().hasEntity(sculpture)) << "smashed on the way";
    EXPECT_TRUE(boss->getBool("isGrounded"));
}


TEST_F(GlaciorMoves, JumpDriftsTowardsItsFacingAndLands) {
    GlaciorController* boss = scripted();
    silence(boss);
    face(boss, true);
    const float x0 = boss->transform->posX, y0 = boss->transform->posY;
    boss->roll = [] { return 8; };  // even: a plain jump
    // canAct is set by hand, and one zero-length update runs the JumpOrBlizzard action once;
    // canAct turning false afterwards shows the action took its turn.
    boss->canAct = true;
    boss->ia->setInitialState("JumpOrBlizzard");
    boss->ia->update(0.0f);
    EXPECT_FALSE(boss->canAct);
    EXPECT_FALSE(boss->getBool("isGrounded"));
    EXPECT_EQ(boss->blizzardPending, false);
    frames(3);
    EXPECT_EQ(boss->rigidbody->velocityX, 300.0f) << "in the air it drifts at 300 px/s";
    float top = y0;
    // y grows downward, so the smallest posY seen is the top of the arc; the loop gives up after
    // 240 frames if the boss never lands.
    for (int i = 0; i < 240 && !boss->getBool("isGrounded"); ++i) {
        frames(1);
        top = std::min(top, boss->transform->posY);
    }
    EXPECT_TRUE(boss->getBool("isGrounded"));
    EXPECT_LT(top, y0 - 100.0f);
    EXPECT_GT(boss->transform->posX, x0 + 150.0f);
    frames(2);
    EXPECT_EQ(boss->rigidbody->velocityX, 0.0f) << "still on the ground";
}


TEST_F(GlaciorMoves, BlizzardHoversMakesOneStormAndSculpturesSlideWhileItBlows) {
    GlaciorController* boss = scripted();
    silence(boss);
    face(boss, false);
    // One sculpture on each side of the boss, each facing away from it.
    EntityId sculptures[2];
    // Index 0 stands 200 px left of the boss and faces left, index 1 stands 200 px right and faces
    // right; start() runs after facingRight is set.
    for (int i = 0; i < 2; ++i) {
        sculptures[i] = PrefabManager::getInstance()->spawn("glaciorFrostling", store());
        at(sculptures[i])->posX = boss->transform->posX + (i ? 200.0f : -200.0f);
        at(sculptures[i])->posY = kFloorTop - 40.0f;
        auto* s = store().getComponent<GlaciorFrostlingComponent>(sculptures[i]);
        s->facingRight = i == 1;
        s->start();
    }
    frames(20);
    boss->roll = [] { return 7; };  // odd: a blizzard
    boss->canAct = true;
    boss->ia->setInitialState("JumpOrBlizzard");
    boss->ia->update(0.0f);
    // After the action the blizzard is only pending; the boss reaches isBlizzard some frames
    // later, hence the bounded wait below.
    ASSERT_TRUE(boss->blizzardPending);

    for (int i = 0; i < 120 && !boss->getBool("isBlizzard"); ++i) frames(1);
    ASSERT_TRUE(boss->getBool("isBlizzard"));
    // One frame into the blizzard the boss hovers with no gravity and no vertical speed; its
    // height is kept to check that it stays put.
    frames(1);
    EXPECT_EQ(boss->rigidbody->gravity, 0.0f);
    EXPECT_EQ(boss->rigidbody->velocityY, 0.0f);
    const float hoverY = boss->transform->posY;

    for (int i = 0; i < 60 && idsWith<GlaciorBlizzardComponent>().empty(); ++i) frames(1);
    const auto storms = idsWith<GlaciorBlizzardComponent>();
    ASSERT_EQ(storms.size(), 1u);
    EXPECT_EQ(boss->blizzardEntity, storms[0]);
    EXPECT_FLOAT_EQ(at(storms[0])->posX, 4285.0f);
    EXPECT_FLOAT_EQ(at(storms[0])->posY, -1301.0f);
    // A repeated start() during the storm keeps it the boss's to remove.
    boss->start();
    // start() wakes the brain, so it is frozen again before the sculptures are measured.
    silence(boss);
    const float left0 = at(sculptures[0])->posX, right0 = at(sculptures[1])->posX;
    frames(20);
    EXPECT_FLOAT_EQ(boss->transform->posY, hoverY) << "hangs still";
    EXPECT_LT(at(sculptures[0])->posX, left0 - 40.0f) << "slides away from the boss";
    EXPECT_GT(at(sculptures[1])->posX, right0 + 40.0f);
    // The repeated start() must not have added a second storm.
    EXPECT_EQ(idsWith<GlaciorBlizzardComponent>().size(), 1u) << "one storm per attack";

    for (int i = 0; i < 240 && !boss->getBool("isGrounded"); ++i) frames(1);
    ASSERT_TRUE(boss->getBool("isGrounded"));
    // Two frames after landing give the boss room to remove the storm and reset its handle and
    // gravity.
    frames(2);
    EXPECT_TRUE(idsWith<GlaciorBlizzardComponent>().empty()) << "removed when the boss falls";
    EXPECT_EQ(boss->blizzardEntity, GlaciorBody::noEntity);
    for (EntityId id : sculptures) {
        ASSERT_TRUE(store().hasEntity(id));
        EXPECT_FALSE(store().getComponent<GlaciorFrostlingComponent>(id)->sliding);
    }
    EXPECT_EQ(boss->rigidbody->gravity, 9.8f);
}

