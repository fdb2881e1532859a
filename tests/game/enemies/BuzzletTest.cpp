/*
 * Drives the flying enemy's brain and body through the enemy bench. It notices a hero within 600
 * px and homes in at 70 px/s. Each touch by the player bobs it 100 px up, then it laughs for 1.5 s
 * and homes in again. A second touch, or seven seconds of homing, send it away upward at 100 px/s.
 * Shots hurt it whatever its state, and on death it leaves one explosion. The loader's error text
 * is checked as well.
 */
#include "enemies/BuzzletController.h"
#include "game/enemies/EnemyBench.h"

using Buzzlet = EnemyBench;

TEST_F(Buzzlet, NoticesTheHeroWithinSixHundredPixels) {
    struct Case {
        int hero;  // 0 none, 1 present, 2 gone
        float dx, dy;
        const char* next;
    };
    // In the cases, (500, -400) is about 640 px away and stays "Idle". (360, -480) is exactly 600
    // px away and attacks, so 600 px is still in reach. Having no hero, or a hero that was
    // removed, both leave it idle.
    const Case cases[] = {{1, 500, -400, "Idle"}, {1, 360, -480, "Attack"}, {1, -10, 0, "Attack"},
                          {0, 0, 0, "Idle"},      {2, 10, 0, "Idle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("hero " + std::to_string(c.hero) + " at " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
        freshScene();
        auto* buzzlet = spawn<BuzzletController>("buzzlet", 600, 600);
        if (c.hero) hero(600 + c.dx, 600 + c.dy);
        if (c.hero == 2) removeHero();
        // A single brain update is enough for it to notice the hero or not.
        buzzlet->ia->update(1.0f / 60.0f);
        EXPECT_EQ(buzzlet->ia->getCurrentState(), c.next);
    }
}

// Homing at 70 px/s at varied frame times; a touch bobs it 100 px up, it
// laughs 1.5 s and homes in again; the second touch makes it leave upward.
TEST_F(Buzzlet, TwoTouchesMakeItLeave) {
    auto* buzzlet = spawn<BuzzletController>("buzzlet", 300, 300);
    hero(300 + 500, 300);
    auto* collider = store().getComponent<Collider>(buzzlet->entityId);
    ASSERT_TRUE(until([&] { return buzzlet->ia->getCurrentState() == "Attack"; }, 0.5f));
    const float x0 = buzzlet->transform->posX;
    float t = 0.0f;
    // The five frame times are used in turn until a second has passed, and the distance travelled
    // must be 70 px per second of that time, within 5 %. The hero is level with it, so y must not
    // change.
    for (int i = 0; t < 1.0f; ++i) {
        tick(kDts[i % 5]);
        t += kDts[i % 5];
    }
    EXPECT_NEAR(buzzlet->transform->posX - x0, 70.0f * t, 70.0f * 0.05f);
    EXPECT_NEAR(buzzlet->transform->posY, 300.0f, 1e-3);
    for (int touch = 1; touch <= 2; ++touch) {
        SCOPED_TRACE("touch " + std::to_string(touch));
        // The touch comes through the collider with a "Player" tag. The first touch only counts
        // once "Fly" starts, and each touch raises touchCount by one.
        collider->onCollisionEnter(tagged("Player"), CollisionResult{});
        ASSERT_TRUE(until([&] { return buzzlet->ia->getCurrentState() == "Fly"; }, 0.2f));
        EXPECT_EQ(buzzlet->touchCount, touch);
        const float y = buzzlet->transform->posY;
        ASSERT_TRUE(until([&] { return buzzlet->ia->getCurrentState() == "Laugh"; }, 3.0f));
        EXPECT_NEAR(y - buzzlet->transform->posY, 100.0f, 4.0f);
        tick(1.0f / 60.0f);
        EXPECT_TRUE(buzzlet->getBool("isLaugh"));
        float laughed = 0.0f;
        // The loop times the laugh at varied frame times and stops at 3 s in case the state never
        // ends. It must end near 1.5 s and lead back to "Attack".
        for (int i = 0; buzzlet->ia->getCurrentState() == "Laugh" && laughed < 3.0f; ++i) {
            tick(kDts[i % 5]);
            laughed += kDts[i % 5];
        }
        EXPECT_NEAR(laughed, 1.5f, 0.11f);
        EXPECT_EQ(buzzlet->ia->getCurrentState(), "Attack");
    }
    ASSERT_TRUE(until([&] { return buzzlet->ia->getCurrentState() == "Bye"; }, 0.2f));
    tick(1.0f / 60.0f);
    // The negative vertical speed means it leaves upward.
    EXPECT_FLOAT_EQ(buzzlet->rigidbody->velocityY, -100.0f);
}

TEST_F(Buzzlet, SevenSecondsOfHomingMakeItLeaveAndATouchWhileHoveringIsRemembered) {
    auto* buzzlet = spawn<BuzzletController>("buzzlet", 300, 300);
    // The hero sits at its exact position, so x must never change, yet leaving still comes about 7
    // s later.
    Transform* h = hero(300, 300);  // at its very position: no direction, the clock still runs
    float t = 0.0f;
    for (int i = 0; buzzlet->ia->getCurrentState() != "Bye" && t < 10.0f; ++i) {
        tick(kDts[i % 5]);
        t += kDts[i % 5];
        ASSERT_FLOAT_EQ(buzzlet->transform->posX, 300.0f);
    }
    EXPECT_NEAR(t, 7.0f, 0.12f);
    (void)h;

    freshScene();
    buzzlet = spawn<BuzzletController>("buzzlet", 300, 300);
    // A touch before any hero exists leaves it "Idle". Two frames after a hero appears it goes to
    // "Fly", which shows the early touch was kept.
    store().getComponent<Collider>(buzzlet->entityId)->onCollisionEnter(tagged("Player"), CollisionResult{});
    tick(1.0f / 60.0f);
    EXPECT_EQ(buzzlet->ia->getCurrentState(), "Idle");
    hero(400, 300);
    tick(1.0f / 60.0f);
    tick(1.0f / 60.0f);
    EXPECT_EQ(buzzlet->ia->getCurrentState(), "Fly");
}

// Shots hurt it in every state, "Idle" and "Bye" included; it dies leaving one
// explosion.
TEST_F(Buzzlet, DiesByShotsInEveryState) {
    // "Idle" is reached with no hero. "Attack" needs a hero 200 px below, and "Bye" also sets
    // leaving, so the state is waited for before shooting.
    for (const char* state : {"Idle", "Attack", "Bye"}) {
        SCOPED_TRACE(state);
        freshScene();
        auto* buzzlet = spawn<BuzzletController>("buzzlet", 300, 300);
        if (std::string(state) != "Idle") {
            hero(300, 500);
            buzzlet->leaving = std::string(state) == "Bye";
            ASSERT_TRUE(until([&] { return buzzlet->ia->getCurrentState() == state; }, 0.5f));
        }
        auto* collider = store().getComponent<Collider>(buzzlet->entityId);
        // A plain shot takes 35. The medium shot that follows must kill it within 0.2 s, leaving
        // exactly one small explosion.
        collider->onCollisionEnter(tagged("rovanBullet"), CollisionResult{});
        EXPECT_FLOAT_EQ(buzzlet->health->getCurrentHealth(), buzzlet->health->getMaxHealth() - 35.0f);
        collider->onCollisionEnter(tagged("rovanMediumBullet"), CollisionResult{});
        const EntityId id = buzzlet->entityId;
        ASSERT_TRUE(until([&] { return !store().hasEntity(id); }, 0.2f));
        EXPECT_EQ(all<SmallExplosionComponent>().size(), 1u);
    }
}

TEST_F(Buzzlet, LoaderTexts) {
    Scene scratch("loader");
    EntityManager& entities = scratch.getEntityManager();
    // The loader gets empty JSON in a scene whose only entity has no Transform, and it must throw
    // this exact text.
    entities.createEntity();
    try {
        BuzzletControllerLoader::fromJSON({}, entities);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "BuzzletController requires a Transform component");
    }
}
