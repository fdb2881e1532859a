/*
 * Tests the Duskflap bat from its prefab on the EnemyBench. A table checks its swoop decision
 * against hero distance and rest time, and a timed run follows one swoop, the climb to a ceiling
 * and the rest before the next swoop. A last test checks which contacts kill it, including a hit
 * taken while it climbs. Each case calls freshScene, so no entities carry over between cases.
 */
#include "enemies/DuskflapController.h"
#include "game/enemies/EnemyBench.h"

using Duskflap = EnemyBench;

namespace {

// Builds an 800 x 100 Terrain collider centred on x whose bottom edge lies at `bottom`. With
// TOP_LEFT anchoring, its corner goes at (x - 400, bottom - 100). It has no Rigidbody.
Collider* ceiling(EntityManager& store, float x, float bottom) {
    const EntityId id = store.createEntity();
    auto transform = std::make_shared<Transform>(TransformParameters(x - 400, bottom - 100, 0, 1, 1, TOP_LEFT));
    auto collider = std::make_shared<Collider>(
        ColliderParameters(transform.get(), 800, 100, false, "Terrain", {}, true, true, true, true));
    // The collider's box is computed once here because the ceiling never moves.
    collider->updateBoundingBox();
    store.addComponent(id, typeid(Transform), transform);
    store.addComponent(id, typeid(Collider), collider);
    return collider.get();
}

}  // namespace

TEST_F(Duskflap, SwoopsAtAHeroWithinThreeHundredPixels) {
    struct Case {
        int hero;  // 0 none, 1 present, 2 gone
        float dx, dy;
        float rest;
        const char* next;
    };
    // (180, 240) lies exactly 300 px away and attacks, while (181, 240) is just beyond and stays
    // Idle. A rest of 1.9 s is under the 2 s needed, so a hero 100 px below is ignored.
    const Case cases[] = {{1, 180, 240, 2.0f, "Attack"}, {1, 181, 240, 2.0f, "Idle"}, {1, 0, 100, 1.9f, "Idle"},
                          {0, 0, 0, 2.0f, "Idle"},       {2, 0, 100, 2.0f, "Idle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("hero " + std::to_string(c.hero) + " at " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
        freshScene();
        auto* bat = spawn<DuskflapController>("duskflap", 300, 100);
        if (c.hero) hero(300 + c.dx, 100 + c.dy);
        if (c.hero == 2) removeHero();
        bat->restTimer = c.rest;
        bat->ia->update(1.0f / 60.0f);
        EXPECT_EQ(bat->ia->getCurrentState(), c.next);
        // A single state-machine update zeroes restTimer when it attacks and otherwise leaves it
        // as set.
        EXPECT_FLOAT_EQ(bat->restTimer, std::string(c.next) == "Attack" ? 0.0f : c.rest);
    }
}

// One swoop at varied frame times: straight at the hero at 90 px/s, a touch
// sends it up at 300 px/s until terrain is within 23 px above, then it rests
// 2 s before the next swoop.
TEST_F(Duskflap, SwoopClimbAndRest) {
    auto* bat = spawn<DuskflapController>("duskflap", 300, 100);
    // The ceiling's underside is 20 px above the bat at y 100.
    ceiling(store(), 300, 80);
    Transform* h = hero(300, 300);
    ASSERT_TRUE(until([&] { return bat->ia->getCurrentState() == "Attack"; }, 0.2f));
    float t = 0.0f;
    for (int i = 0; t < 1.0f; ++i) {
        tick(kDts[i % 5]);
        t += kDts[i % 5];
    }
    // With the hero straight below, it descends at 90 px/s; the slack covers one 0.05 s frame.
    EXPECT_NEAR(bat->transform->posY - 100.0f, 90.0f * t, 90.0f * 0.05f);
    EXPECT_TRUE(bat->getBool("isFlying"));
    store().getComponent<Collider>(bat->entityId)->onCollisionEnter(tagged("Player"), CollisionResult{});
    // A Player contact moves it to "Bye", the climbing state.
    ASSERT_TRUE(until([&] { return bat->ia->getCurrentState() == "Bye"; }, 0.2f));
    tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(bat->rigidbody->velocityY, -300.0f);
    ASSERT_TRUE(until([&] { return bat->ia->getCurrentState() == "Idle"; }, 2.0f));
    EXPECT_LE(bat->transform->posY, 80.0f + 23.0f);
    // It stops once within 23 px under the ceiling (y 103 at most). The lower bound allows two
    // 0.05 s frames at 300 px/s, plus 1 px: 103 - 30 - 1 = 72.
    EXPECT_GE(bat->transform->posY, 80.0f + 23.0f - 2.0f * 300.0f * 0.05f - 1.0f);
    EXPECT_FLOAT_EQ(bat->rigidbody->velocityY, 0.0f);
    EXPECT_FALSE(bat->touchedPlayer);
    const float hungAt = bat->transform->posY;
    // The hero moves 200 px below the hanging bat so that the next swoop is in range.
    h->posY = hungAt + 200.0f;
    float rested = 0.0f;
    for (int i = 0; bat->ia->getCurrentState() == "Idle" && rested < 5.0f; ++i) {
        tick(kDts[i % 5]);
        rested += kDts[i % 5];
    }
    // The 0.11 slack covers two of the largest frames.
    EXPECT_NEAR(rested, 2.0f, 0.11f);
    EXPECT_EQ(bat->ia->getCurrentState(), "Attack");
}

// Any of the hero's shots kills it in "Idle" or "Attack"; a hit while it
// climbs counts once it hangs again. It dies leaving one explosion.
TEST_F(Duskflap, OneShotKills) {
    for (const char* tag : {"rovanBullet", "rovanMediumBullet", "rovanStrongBullet", "Player"}) {
        SCOPED_TRACE(tag);
        freshScene();
        auto* bat = spawn<DuskflapController>("duskflap", 300, 100);
        store().getComponent<Collider>(bat->entityId)->onCollisionEnter(tagged(tag), CollisionResult{});
        const EntityId id = bat->entityId;
        // Every shot tag kills it, while a Player contact only starts the climb.
        const bool dies = std::string(tag) != "Player";
        EXPECT_EQ(until([&] { return !store().hasEntity(id); }, 0.2f), dies);
        EXPECT_EQ(all<SmallExplosionComponent>().size(), dies ? 1u : 0u);
    }
    freshScene();
    auto* bat = spawn<DuskflapController>("duskflap", 300, 100);
    // With the ceiling at 0, the climb lasts long enough for a shot to land mid-climb.
    ceiling(store(), 300, 0);
    hero(300, 200);
    ASSERT_TRUE(until([&] { return bat->ia->getCurrentState() == "Attack"; }, 0.2f));
    auto* collider = store().getComponent<Collider>(bat->entityId);
    collider->onCollisionEnter(tagged("Player"), CollisionResult{});
    ASSERT_TRUE(until([&] { return bat->ia->getCurrentState() == "Bye"; }, 0.2f));
    collider->onCollisionEnter(tagged("rovanBullet"), CollisionResult{});
    const EntityId id = bat->entityId;
    tick(1.0f / 60.0f);
    // The shot taken in "Bye" has not removed it yet; removal is expected only after it hangs
    // again.
    EXPECT_EQ(bat->ia->getCurrentState(), "Bye") << "still climbing";
    EXPECT_TRUE(until([&] { return !store().hasEntity(id); }, 2.0f));
}
