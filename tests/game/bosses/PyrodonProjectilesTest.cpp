// The fire boss's projectiles: the fire shot's arc and its end on the ground,
// the lava blob's flight, pool and flare, what each does to the hero, and the
// shared clean-up of those that leave the level; the loaders and the stage
// manager's checks.
#include <string>

#include "PyrodonWorld.h"
#include "Game.h"
#include "SceneLoader.h"
#include "bosses/PyrodonManager.h"

namespace {

class PyrodonProjectiles : public PyrodonWorld {
protected:
    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }

    bool gone(EntityId id) { return !store().hasEntity(id); }

    // A lava pool lying on the floor at x.
    LavaComponent* pool(float x) {
        // The blob is thrown with no speed 30 px above the floor top; the helper waits up to 1 s
        // of uneven frames for it to land and reports a failure, without stopping, if it never
        // does.
        LavaComponent* lava = thrown<LavaComponent>("pyrodon_lava", x, kFloorTop - 30.0f, 0.0f, 0.0f);
        EXPECT_TRUE(variedUntil([&] { return lava->landed; }, 1.0f));
        return lava;
    }
};

}  // namespace

TEST_F(PyrodonProjectiles, FireShotArcsAndGoesOutWhereItMeetsTheGround) {
    // Each shot is thrown at 400 px/s one way or the other, with 200 px/s upward since y grows
    // downward.
    for (const float vx : {400.0f, -400.0f}) {
        SCOPED_TRACE(vx);
        FireComponent* shot = thrown<FireComponent>("pyrodon_fire", 0.0f, kBossY, vx, -200.0f);
        const EntityId id = shot->entityId;
        float highest = kBossY;
        ASSERT_TRUE(variedUntil(
            [&] {
                highest = std::min(highest, shot->transform->posY);
                return shot->getBool("extinct");
            },
            3.0f));
        EXPECT_LT(highest, kBossY - 10.0f) << "it rises before it falls";
        // Multiplying by vx lets one check serve both directions: the shot must end more than 100
        // px out on its own side, e.g. x < -100 for vx = -400.
        EXPECT_GT(shot->transform->posX * vx, 100.0f * 400.0f) << "and flies forward";
        EXPECT_NEAR(shot->transform->posY, kFloorTop, 30.0f) << "it stops on the floor";
        // Once extinct the shot is kinematic, so the next 0.2 s must leave it exactly where it
        // stopped.
        EXPECT_TRUE(shot->rigidbody->kinematic);
        const float restX = shot->transform->posX, restY = shot->transform->posY;
        varied(0.2f);
        EXPECT_EQ(shot->transform->posX, restX) << "still while it goes out";
        EXPECT_EQ(shot->transform->posY, restY);
        EXPECT_TRUE(variedUntil([&] { return gone(id); }, 2.0f)) << "the going out ends it";
    }
}

TEST_F(PyrodonProjectiles, FireShotHurtsTheHeroItFallsOn) {
    RovanController* hero = groundedHero(200.0f);
    const float full = hero->health->getCurrentHealth();
    // Dropped with no speed from 200 px straight above the hero.
    thrown<FireComponent>("pyrodon_fire", 200.0f, kFloorTop - 200.0f, 0.0f, 0.0f);
    ASSERT_TRUE(variedUntil([&] { return hero->health->getCurrentHealth() < full; }, 2.0f));
}

TEST_F(PyrodonProjectiles, LavaBlobSettlesIntoAHarmlessPool) {
    // The hero starts far to the left of where the blob lands, so any loss of health later would
    // come from walking into the pool.
    RovanController* hero = groundedHero(-800.0f);
    const float full = hero->health->getCurrentHealth();
    LavaComponent* lava = thrown<LavaComponent>("pyrodon_lava", -100.0f, kBossY, -400.0f, -200.0f);
    float highest = kBossY;
    ASSERT_TRUE(variedUntil(
        [&] {
            highest = std::min(highest, lava->transform->posY);
            return lava->landed;
        },
        3.0f));
    EXPECT_LT(highest, kBossY - 10.0f);
    EXPECT_LT(lava->transform->posX, -150.0f);
    // A landed blob stops dead and becomes a flat 40 by 10 trigger.
    EXPECT_FLOAT_EQ(lava->transform->posY, kFloorTop - 2.0f) << "2 px above the ground it found";
    EXPECT_TRUE(lava->rigidbody->kinematic);
    EXPECT_EQ(lava->rigidbody->velocityX, 0.0f);
    EXPECT_EQ(lava->rigidbody->velocityY, 0.0f);
    EXPECT_TRUE(lava->collider->isTriggerCol());
    EXPECT_EQ(lava->collider->scaleX, 40.0f);
    EXPECT_EQ(lava->collider->scaleY, 10.0f);
    EXPECT_TRUE(lava->getBool("isLanded"));
    EXPECT_TRUE(variedUntil([&] { return lava->getBool("staying"); }, 1.0f));

    // The hero walks through it unharmed; it stays.
    hero->transform->posX = lava->transform->posX;
    varied(1.0f);
    EXPECT_EQ(hero->health->getCurrentHealth(), full);
    EXPECT_TRUE(store().hasEntity(lava->entityId));
    EXPECT_EQ(lava->collider->getTag(), "Lava");
}

TEST_F(PyrodonProjectiles, LavaBlobMeetingAWallDropsStraightDown) {
    // The wall of the test level stands from x = 600 to 664, its top at y = 200.
    LavaComponent* lava = thrown<LavaComponent>("pyrodon_lava", 560.0f, 320.0f, 400.0f, 0.0f);
    ASSERT_TRUE(variedUntil([&] { return lava->landed; }, 3.0f));
    EXPECT_LT(lava->transform->posX, 600.0f);
    EXPECT_GT(lava->transform->posX, 560.0f);
    EXPECT_FLOAT_EQ(lava->transform->posY, kFloorTop - 2.0f);
}

TEST_F(PyrodonProjectiles, AFireShotSetsAPoolAblazeAndTheFlameHurts) {
    LavaComponent* lava = pool(100.0f);
    const EntityId lavaId = lava->entityId;
    // The hero waits 300 px off, out of the flame's way until moved into it.
    RovanController* hero = groundedHero(400.0f);
    const float full = hero->health->getCurrentHealth();
    const float poolY = lava->transform->posY;
    FireComponent* shot = thrown<FireComponent>("pyrodon_fire", 100.0f, kFloorTop - 150.0f, 0.0f, 0.0f);
    const EntityId shotId = shot->entityId;
    // Set ablaze, the pool takes the EnemyBullet tag and a 30 by 40 collider, and its centre rises
    // 20 px.
    ASSERT_TRUE(variedUntil([&] { return lava->getBool("isBurning"); }, 2.0f));
    EXPECT_EQ(lava->collider->getTag(), "EnemyBullet");
    EXPECT_EQ(lava->collider->scaleX, 30.0f);
    EXPECT_EQ(lava->collider->scaleY, 40.0f);
    EXPECT_FLOAT_EQ(lava->transform->posY, poolY - 20.0f);

    // Touched again, the column grows no further but rises another 20 px.
    lava->callbackCollisionEnter(colliderTagged("EnemyBullet"), CollisionResult{});
    EXPECT_EQ(lava->collider->scaleY, 40.0f);
    EXPECT_FLOAT_EQ(lava->transform->posY, poolY - 40.0f);

    EXPECT_EQ(hero->health->getCurrentHealth(), full);
    // At 125 the hero stands 25 px from the flame's centre at 100.
    hero->transform->posX = 125.0f;  // into the flame
    frames(1);
    EXPECT_LT(hero->health->getCurrentHealth(), full) << "the flame burns";
    // The flare removes the pool, and the fire shot must be gone as well within 2 s.
    EXPECT_TRUE(variedUntil([&] { return gone(lavaId) && gone(shotId); }, 2.0f)) << "the flare ends the pool";
}

TEST_F(PyrodonProjectiles, AFlyingBlobDoesNotFlare) {
    // A blob thrown in mid-air has not landed, so an enemy bullet's hit leaves it unlit and keeps
    // its Lava tag.
    LavaComponent* lava = thrown<LavaComponent>("pyrodon_lava", 0.0f, 0.0f, 0.0f, 0.0f);
    lava->callbackCollisionEnter(colliderTagged("EnemyBullet"), CollisionResult{});
    EXPECT_FALSE(lava->getBool("isBurning"));
    EXPECT_EQ(lava->collider->getTag(), "Lava");
}

TEST_F(PyrodonProjectiles, ThrownIntoThePitTheyAreClearedOnceOutOfPlay) {
    // Out of play is judged from the view, placed here near the pit so that both throws leave it
    // as they fall.
    addView(1800.0f, 100.0f);
    // The floor ends at x = 2000: beyond it they fall for ever.
    const EntityId fire = thrown<FireComponent>("pyrodon_fire", 2100.0f, 300.0f, 100.0f, 0.0f)->entityId;
    const EntityId lava = thrown<LavaComponent>("pyrodon_lava", 2100.0f, 300.0f, 100.0f, 0.0f)->entityId;
    EXPECT_TRUE(variedUntil([&] { return gone(fire) && gone(lava); }, 5.0f));
}

TEST_F(PyrodonProjectiles, LoadersNameTheFirstMissingSibling) {
    const std::string sprite = R"("Sprite": {"texturePath": "sprites/pyrodon/fire/00.png"})";
    const std::string ta = R"({"Transform": {}, )" + sprite + R"(, "Animator": {}})";
    const std::string all = R"({"Transform": {}, )" + sprite + R"(, "Animator": {}, "Rigidbody": {}, "Health": {}})";
    struct Case {
        const char* key;
        std::string siblings;
        std::string error;
    };
    // build returns the loader's error, or an empty string when all goes well; the rows show the
    // order of the checks: Transform, then Animator, then Rigidbody, then Health for the boss.
    const Case cases[] = {
        {"PyrodonFire", "{}", "FireComponent requires a Transform component"},
        {"PyrodonFire", R"({"Transform": {}})", "FireComponent requires a AnimatorComponent component"},
        {"PyrodonLava", ta, "LavaComponent requires a Rigidbody component"},
        {"PyrodonController", R"({"Transform": {}})", "PyrodonController requires a AnimatorComponent component"},
        {"PyrodonController", ta + "", "PyrodonController requires a Rigidbody component"},
        {"PyrodonController", R"({"Transform": {}, )" + sprite + R"(, "Animator": {}, "Rigidbody": {}})",
         "PyrodonController requires a HealthComponent component"},
        {"PyrodonFire", all, ""},
        {"PyrodonLava", all, ""},
        {"PyrodonController", all, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " on " + c.siblings);
        EXPECT_EQ(build(c.key, c.siblings), c.error);
    }

    // Started without a collider: the pool could never be set ablaze.
    auto* lava = store().getComponent<LavaComponent>(store().getLast() - 1);
    ASSERT_NE(lava, nullptr);
    try {
        lava->start();
        ADD_FAILURE() << "no collider: start() must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "LavaComponent requires a Collider component");
    }
    auto* boss = store().getComponent<PyrodonController>(store().getLast());
    ASSERT_NE(boss, nullptr);
    // The boss's start() must throw as well; its message is not pinned here.
    EXPECT_THROW(boss->start(), std::runtime_error);
}

TEST_F(PyrodonProjectiles, StageManagerNeedsTheHeroAndItsCamera) {
    auto manager = std::make_shared<PyrodonManager>(PyrodonManagerParameters(&store()));
    // Music is stopped first, so the check below shows the failing start() left it off.
    AudioManager::getInstance()->stopMusic(0);
    try {
        manager->start();
        ADD_FAILURE() << "no hero, no camera: start() must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "PyrodonManager requires a RovanCamera component on Rovan's entity");
    }
    EXPECT_FALSE(AudioManager::getInstance()->isMusicPlaying());
    try {
        // The temporary manager is built only to check that a null store is refused at
        // construction.
        PyrodonManager(PyrodonManagerParameters(nullptr));
        ADD_FAILURE() << "no store: the constructor must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "PyrodonManager requires a valid EntityManager");
    }
}
