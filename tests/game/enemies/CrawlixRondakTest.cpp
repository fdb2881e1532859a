/*
 * Tests two enemies spawned from their shipped prefabs on the EnemyBench. For Crawlix, a table
 * drives its state machine one update at a time, then timed runs check the attack wind-up, its
 * bullet and its first landing. For Rondak, the tests cover waking by distance, turning by contact
 * normal and dying through its animation. Each table case calls freshScene first, so cases share
 * no entities, and timed loops step through the five kDts values so timings hold under varied
 * frame times.
 */
#include "enemies/CrawlixBullet.h"
#include "enemies/CrawlixController.h"
#include "enemies/RondakController.h"
#include "game/enemies/EnemyBench.h"

using Crawlix = EnemyBench;
using Rondak = EnemyBench;

// Attack is expected only for a present hero with 0 < |dx| < 500 and canAttack set: 499 attacks
// but 500 does not. Flip becomes 1 only when the attacked hero is to the right (dx 499); every
// other case, including dx 0, expects 0.
TEST_F(Crawlix, StateMachineTable) {
    struct Case {
        int hero;  // 0 none, 1 present, 2 gone
        float dx;
        bool canAttack;
        const char* next;
        int flip;
    };
    const Case cases[] = {
        {1, -499, true, "Attack", 0}, {1, 499, true, "Attack", 1}, {1, -500, true, "Idle", 0},
        {1, 500, true, "Idle", 0},    {1, 0, true, "Idle", 0},     {1, -100, false, "Idle", 0},
        {0, 0, true, "Idle", 0},      {2, -100, true, "Idle", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hero " + std::to_string(c.hero) + " dx " + std::to_string(c.dx));
        freshScene();
        auto* crawlix = spawn<CrawlixController>("crawlix", 300, 200);
        // The hero stands 100 px above the Crawlix, so only the horizontal offset varies between
        // cases.
        if (c.hero) hero(300 + c.dx, 100);
        // Case 2 creates the hero and then deletes its entity, so the update runs after the hero
        // it could have seen is gone.
        if (c.hero == 2) removeHero();
        crawlix->canAttack = c.canAttack;
        // Only the state machine is stepped, not a whole tick, so the result reflects a single
        // decision.
        crawlix->ia->update(1.0f / 60.0f);
        EXPECT_EQ(crawlix->ia->getCurrentState(), c.next);
        EXPECT_EQ(crawlix->flip(), c.flip);
        // The controller's field and the animator's bool must both follow the chosen state.
        EXPECT_EQ(crawlix->attacking, std::string(c.next) == "Attack");
        EXPECT_EQ(crawlix->getBool("isAttacking"), std::string(c.next) == "Attack");
    }
}

TEST_F(Crawlix, FirstAttackAfterFourSecondsShootsAlongTheGroundOnTheSideChosen) {
    auto* crawlix = spawn<CrawlixController>("crawlix", 600, 300);
    crawlix->rigidbody->kinematic = true;
    Transform* h = hero(101, 300);
    float t = 0.0f;
    int i = 0;
    // The 10 s cap keeps the loop finite if the attack never starts.
    for (; crawlix->ia->getCurrentState() != "Attack" && t < 10.0f; ++i) {
        tick(kDts[i % 5]);
        t += kDts[i % 5];
    }
    EXPECT_GE(t, 4.0f);
    EXPECT_LT(t, 4.1f);
    h->posX = 1000;  // the hero crosses over during the wind-up
    float wait = 0.0f;
    for (; all<CrawlixBullet>().empty() && wait < 3.0f; ++i) {
        tick(kDts[i % 5]);
        wait += kDts[i % 5];
    }
    // The bullet should come 1.5 s after the attack starts, less up to one frame (0.06 is above
    // the largest dt, 0.05).
    EXPECT_GE(wait, 1.5f - 0.06f);
    EXPECT_LT(wait, 1.6f);
    ASSERT_EQ(all<CrawlixBullet>().size(), 1u);
    auto* bullet = all<CrawlixBullet>().front();
    // The hero stood at x 101, left of 600, when the attack began, so the bullet still goes left
    // after the hero moves to 1000.
    EXPECT_FLOAT_EQ(bullet->rigidbody->velocityX, -250.0f) << "to the side chosen when the attack began";
    EXPECT_NEAR(transformOf(bullet)->posY, 286.0f, 1e-3);
    // Spawned 20 px left of the Crawlix and 14 px above it; the slack allows up to 0.06 s of
    // travel at 250 px/s, i.e. 15 px.
    EXPECT_NEAR(transformOf(bullet)->posX, 580.0f, 250.0f * 0.06f);
    EXPECT_FALSE(crawlix->getBool("isAttacking"));
    EXPECT_EQ(store().getComponent<Collider>(bullet->entityId)->getTag(), "EnemyBullet");
    tick(1.0f / 60.0f);
    EXPECT_EQ(crawlix->ia->getCurrentState(), "Idle");
}

TEST_F(Crawlix, FirstTerrainContactLandsItAndTakesOneCrawlingStep) {
    auto* crawlix = spawn<CrawlixController>("crawlix", 300, 200);
    crawlix->rigidbody->kinematic = true;
    auto* collider = store().getComponent<Collider>(crawlix->entityId);
    // A contact tagged "Enemy" must not count as landing; only "Terrain" does.
    collider->onCollisionEnter(tagged("Enemy"), CollisionResult{});
    EXPECT_FALSE(crawlix->getBool("isLanded"));
    collider->onCollisionEnter(tagged("Terrain"), CollisionResult{});
    EXPECT_TRUE(crawlix->getBool("isLanded"));
    EXPECT_TRUE(crawlix->getBool("isCrawling"));
    EXPECT_FLOAT_EQ(collider->scaleY, 37.0f);
    ASSERT_TRUE(until([&] { return !crawlix->getBool("isCrawling"); }, 2.0f));
    EXPECT_FLOAT_EQ(crawlix->transform->posX, 280.0f) << "one 20-pixel step to the left it faces";
    // The collider height is reset by hand so that any change from a second landing would show.
    collider->scaleY = 30.0f;
    collider->onCollisionEnter(tagged("Terrain"), CollisionResult{});
    EXPECT_FLOAT_EQ(collider->scaleY, 30.0f) << "later contacts change nothing";
    EXPECT_FALSE(crawlix->getBool("isCrawling"));
}

TEST_F(Rondak, WakesWithinFiveHundredPixelsAndRollsAtConstantSpeed) {
    struct Case {
        int hero;
        float dx, dy;
        bool wakes;
    };
    // (400, -300) lies exactly 500 px away and wakes it, while (-401, 300) is just over 500 and
    // does not.
    for (const Case& c : {Case{1, 400, -300, true}, Case{1, -401, 300, false}, Case{0, 0, 0, false},
                          Case{2, 10, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        freshScene();
        auto* rondak = spawn<RondakController>("rondak", 300, 200);
        // Without gravity the Rondak does not fall, so only its horizontal speed is checked.
        rondak->rigidbody->gravity = 0.0f;
        if (c.hero) hero(300 + c.dx, 200 + c.dy);
        if (c.hero == 2) removeHero();
        for (int i = 0; i < 10; ++i) tick(kDts[i % 5]);
        EXPECT_EQ(rondak->active, c.wakes);
        // The 0.1 slack allows for drag applied after the velocity is set.
        EXPECT_NEAR(rondak->rigidbody->velocityX, c.wakes ? 100.0f : 0.0f, 0.1f) << "set every frame, less drag";
    }
}

TEST_F(Rondak, TurnsOnlyAtWallsAndEnemiesMetSideways) {
    auto* rondak = spawn<RondakController>("rondak", 300, 200);
    auto* collider = store().getComponent<Collider>(rondak->entityId);
    struct Case {
        const char* tag;
        Vector2D normal;
        int direction;
        int flip;
    };
    // The cases run in order on one Rondak, so each expected direction follows from the one
    // before. A turn reverses it: mostly horizontal normals (-1,0), (1,0) and (0.8,0.6) from
    // Terrain or Enemy turn it, while (0,-1), (0.6,-0.8) and any Player contact do not.
    const Case cases[] = {
        {"Terrain", {0, -1}, 1, 0},  {"Terrain", {-1, 0}, -1, 1}, {"Enemy", {1, 0}, 1, 0},
        {"Player", {1, 0}, 1, 0},    {"Enemy", {0.6f, -0.8f}, 1, 0}, {"Terrain", {0.8f, 0.6f}, -1, 1},
    };
    for (const Case& c : cases) {
        CollisionResult hit;
        hit.colliding = true;
        hit.normal = c.normal;
        collider->onCollisionEnter(tagged(c.tag), hit);
        EXPECT_EQ(rondak->direction, c.direction) << c.tag;
        EXPECT_EQ(rondak->flip(), c.flip) << c.tag;
    }
}

TEST_F(Rondak, DiesThroughItsAnimation) {
    auto* rondak = spawn<RondakController>("rondak", 300, 200);
    rondak->rigidbody->kinematic = true;
    auto* collider = store().getComponent<Collider>(rondak->entityId);
    // The first strong shot only sets the "die" trigger; the second is expected to leave health at
    // 0.
    collider->onCollisionEnter(tagged("rovanStrongBullet"), CollisionResult{});
    EXPECT_TRUE(rondak->getBool("die"));
    collider->onCollisionEnter(tagged("rovanStrongBullet"), CollisionResult{});
    EXPECT_FLOAT_EQ(rondak->health->getCurrentHealth(), 0.0f);
    const EntityId id = rondak->entityId;
    // Removal should come through the death animation within 1 s and leave exactly one small
    // explosion.
    ASSERT_TRUE(until([&] { return !store().hasEntity(id); }, 1.0f));
    EXPECT_EQ(all<SmallExplosionComponent>().size(), 1u);
}
