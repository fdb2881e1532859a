// The fire boss fight on the real fire stage: the hero walks down into the
// arena, the boss rises at the line and attacks, charged shots defeat it and
// the stage gives way to the stage select; the arena's lip lets the hero out
// and keeps the boss in.
#include "BossFight.h"
#include "bosses/PyrodonController.h"

namespace {

class PyrodonFight : public BossFight {
protected:
    std::string level() const override { return "levels/tuskar"; }

    // From the calm run before the arena under the lip until the boss rises; the
    // stage's other enemies are taken out, so that only the boss hurts the hero.
    PyrodonController* walkIn() {
        leaveOnlyTheHero(*store);
        landAtStart();
        toTheArena();
        EXPECT_TRUE(until([&] { return standing(); }, 240));
        EXPECT_FALSE(camera->bossSpawned);
        keys(false, true, false);
        EXPECT_TRUE(until([&] { return camera->bossSpawned; }, 900)) << "stuck at " << x() << ", " << y();
        keys(false, false, false);
        EXPECT_GT(x(), camera->bossTrigger);
        std::shared_ptr<PyrodonController> found;
        store->findComponent(found);
        return found.get();  // the scene owns it
    }
};

}  // namespace

TEST_F(PyrodonFight, TheBossRisesAttacksAndFallsToChargedShots) {
    PyrodonController* boss = walkIn();
    ASSERT_TRUE(boss) << "the scripted fire boss rose";
    const EntityId bossId = boss->entityId;
    EXPECT_NEAR(boss->transform->posX, camera->bossSpawnX, 10.0f) << "placed at the spawn point";

    const Fought fought = fight(boss, bossId, {"jump", "shootLava", "shootFire"});
    EXPECT_FALSE(fought.attacks.empty()) << "the boss attacked";
    EXPECT_TRUE(fought.hurt) << "and hurt the hero";
    ASSERT_TRUE(fought.beaten) << "the boss is still standing";
    expectTheStageSelectNext();
}

// The arena's entrance is a lip the hero walks under and the boss is too tall
// for: a hero waiting on the calm run outside draws jumps towards it, and the
// boss must still be in its arena.
TEST_F(PyrodonFight, TheHeroMayStepOutButTheBossStaysInItsArena) {
    PyrodonController* boss = walkIn();
    ASSERT_TRUE(boss);
    EXPECT_GT(boss->collider->getBoundingBox().h, 88.0f) << "taller than the opening under the lip";
    // The right side of the one-cell wall the lip hangs from; the boss line lies 40 px into it.
    const float entrance = camera->bossTrigger - 40.0f + 64.0f;
    boss->transform->posX = entrance + 150.0f;  // near the entrance, within reach of a hero outside
    keys(true, false, false);
    ASSERT_TRUE(until([&] { return x() < entrance - 200.0f; }, 400)) << "the hero walks back out under the lip";
    keys(false, false, false);
    const float full = hero->health->getMaxHealth();
    float leftmost = boss->transform->posX;
    bool jumped = false;
    for (int i = 0; i < 60 * 20; ++i) {
        ASSERT_TRUE(step());
        hero->health->heal(full);
        leftmost = std::min(leftmost, boss->transform->posX);
        jumped = jumped || boss->getBool("isJumping");
    }
    EXPECT_TRUE(jumped) << "the boss tried to reach the hero";
    ASSERT_TRUE(until([&] { return !boss->getBool("isJumping") && !boss->getBool("isFalling"); }, 300));
    EXPECT_GE(leftmost - boss->collider->getBoundingBox().w / 2, entrance - 1.0f)
        << "the boss's box never passes the entrance";
    EXPECT_GT(boss->transform->posY, -16 * 64.0f) << "and it stands on the arena floor";
}
