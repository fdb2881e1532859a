// The ice boss fight on the real ice stage: the hero walks into the arena, the
// boss rises and attacks, charged shots defeat it and the stage gives way to
// the stage select.
#include "BossFight.h"
#include "bosses/GlaciorController.h"

namespace {

class GlaciorFight : public BossFight {
protected:
    std::string level() const override { return "levels/frostling"; }
};

}  // namespace

TEST_F(GlaciorFight, ChargedShotsDefeatTheBossAndTheStageEndsAtTheStageSelect) {
    leaveOnlyTheHero(*store);  // the boss alone: the stage's enemies stay out of the fight
    landAtStart();
    toTheArena();
    ASSERT_TRUE(until([&] { return standing(); }, 240));
    EXPECT_FALSE(camera->bossSpawned);

    keys(false, true, false);
    ASSERT_TRUE(until([&] { return camera->bossSpawned; }, 600)) << "stuck at " << x() << ", " << y();
    keys(false, false, false);
    EXPECT_GT(x(), camera->bossTrigger);
    std::shared_ptr<GlaciorController> found;
    const EntityId bossId = store->findComponent(found);
    ASSERT_TRUE(found) << "the scripted ice boss rose";
    GlaciorController* boss = found.get();
    found.reset();  // the scene owns it
    EXPECT_NEAR(boss->transform->posX, camera->bossSpawnX, 10.0f) << "placed at the spawn point";

    // Fight: turn towards the boss, charge, let go; the scripted player never dies.
    const Fought fought = fight(boss, bossId, {"idleShooting", "ice", "dash", "jump"});
    EXPECT_FALSE(fought.attacks.empty()) << "the boss attacked";
    EXPECT_TRUE(fought.hurt) << "and hurt the hero";
    ASSERT_TRUE(fought.beaten) << "the boss is still standing";
    expectTheStageSelectNext();
}

// The arena's entrance is a lip the hero walks under and the boss is too tall
// for: a hero waiting on the ledge outside draws dashes and jumps towards it,
// and the boss must still be in its arena, not down the shaft.
TEST_F(GlaciorFight, TheHeroMayStepOutButTheBossStaysInItsArena) {
    leaveOnlyTheHero(*store);  // the boss alone: the stage's enemies stay out of the fight
    landAtStart();
    toTheArena();
    ASSERT_TRUE(until([&] { return standing(); }, 240));
    keys(false, true, false);
    ASSERT_TRUE(until([&] { return camera->bossSpawned; }, 600)) << "stuck at " << x() << ", " << y();
    std::shared_ptr<GlaciorController> found;
    store->findComponent(found);
    ASSERT_TRUE(found);
    GlaciorController* boss = found.get();
    found.reset();

    const float entrance = 61 * 64.0f;  // right side of the wall the lip hangs from
    keys(true, false, false);
    ASSERT_TRUE(until([&] { return x() < entrance - 128.0f; }, 300)) << "the hero walks back out under the lip";
    keys(false, false, false);
    const float full = hero->health->getMaxHealth();
    float leftmost = boss->transform->posX;
    for (int i = 0; i < 60 * 20; ++i) {
        ASSERT_TRUE(step());
        hero->health->heal(full);
        leftmost = std::min(leftmost, boss->transform->posX);
    }
    EXPECT_GE(leftmost - 40.0f, entrance - 1.0f) << "the boss's box never passes the entrance";
    EXPECT_LT(boss->transform->posY, -18 * 64.0f) << "and it stands on the arena floor";
}
