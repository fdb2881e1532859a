/*
 * Tests the two thrower enemies, frostlob and emberwade, which share ThrowerController. They cover
 * four things: a table of the first move out of "Idle" by the hero's place and the cooldown, the
 * aim and speed of each thrown shot, the fireball's flare timing, and what happens with a
 * zero-length aim or a shot prefab that cannot be placed. Each test spawns through the EnemyBench
 * fixture, places a hero with `hero`, and advances with `tick` or `until`, which gives up after
 * the given seconds.
 */
#include <cmath>

#include "PrefabManager.h"
#include "enemies/EmberwadeBulletComponent.h"
#include "enemies/EmberwadeController.h"
#include "enemies/FrostlobBulletComponent.h"
#include "enemies/FrostlobController.h"
#include "game/enemies/EnemyBench.h"
#include "support/TestFiles.h"

using Thrower = EnemyBench;

namespace {

// Spawn point of every thrower here; every hero offset and throw origin is measured from it.
constexpr float kX = 400.0f, kY = 300.0f;

}  // namespace

// The rows pin the ranges. Frostlob stays "Idle" with the hero level at 150 px left, but shoots 60
// px above or below it and as far as 200 px left, not 201. Emberwade shoots level, and even
// straight above at 0 px left. Neither shoots at a hero 1 px to its right, while cooling down, or
// with no hero.
TEST_F(Thrower, StateMachineTable) {
    struct Case {
        const char* prefab;
        // 2 places the hero and then removes it before the single update, so the machine must not
        // act on a hero that has left the store.
        int hero;       // 0 none, 1 present, 2 gone
        float left;     // how far left of the thrower the hero stands
        // Subtracted from the thrower's y, as `left` is from its x.
        float above;    // how far above it
        bool coolingDown;
        const char* next;
    };
    const Case cases[] = {
        {"frostlob", 1, 150, 0, false, "Idle"},
        {"frostlob", 1, 150, 60, false, "Shoot"},
        {"frostlob", 1, 200, -60, false, "Shoot"},
        {"frostlob", 1, 201, -60, false, "Idle"},
        {"frostlob", 1, -1, 60, false, "Idle"},
        {"frostlob", 1, 150, 60, true, "Idle"},
        {"frostlob", 0, 0, 0, false, "Idle"},
        {"frostlob", 2, 150, 60, false, "Idle"},
        {"emberwade", 1, 150, 0, false, "Shoot"},
        {"emberwade", 1, 0, 300, false, "Shoot"},
        {"emberwade", 1, 200, 0, false, "Shoot"},
        {"emberwade", 1, 201, 0, false, "Idle"},
        {"emberwade", 1, -1, 0, false, "Idle"},
        {"emberwade", 1, 150, 0, true, "Idle"},
        {"emberwade", 0, 0, 0, false, "Idle"},
        {"emberwade", 2, 150, 0, false, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + " hero " + std::to_string(c.hero) + " left " +
                     std::to_string(c.left) + " above " + std::to_string(c.above));
        freshScene();
        // The cast gives both branches of the conditional the common base type.
        ThrowerController* thrower = std::string(c.prefab) == "frostlob"
                                         ? static_cast<ThrowerController*>(spawn<FrostlobController>(c.prefab, kX, kY))
                                         : spawn<EmberwadeController>(c.prefab, kX, kY);
        if (c.hero) hero(kX - c.left, kY - c.above);
        if (c.hero == 2) removeHero();
        thrower->coolingDown = c.coolingDown;
        // Exactly one update from "Idle", so each row checks a single transition.
        thrower->ia->update(1.0f / 60.0f);
        EXPECT_EQ(thrower->ia->getCurrentState(), c.next);
    }
}

TEST_F(Thrower, SnowballFliesAtWhereTheHeroStoodAtFrameTwo) {
    auto* frostlob = spawn<FrostlobController>("frostlob", kX, kY);
    // Kinematic, so the thrower cannot fall or slide and the throw origin stays at (kX - 20, kY -
    // 13).
    frostlob->rigidbody->kinematic = true;
    Transform* h = hero(kX - 150, kY - 60);
    ASSERT_TRUE(until([&] { return frostlob->animator->currentState() == "shoot"; }, 0.2f));
    ASSERT_TRUE(until([&] { return frostlob->animator->stateMachine.states.at("shoot").currentFrame >= 2; }, 1.0f));
    const Vector2D aimed(h->posX, h->posY);
    // The aim is taken at frame 2, so this move must not bend the shot. Worked numbers: aimed
    // (250, 240) from (380, 287) gives dx -130, dy -47, length about 138.2, so velocity is about
    // (-188.1, -68.0).
    h->posX += 80;  // moves after the aim: the snowball keeps its line
    ASSERT_TRUE(until([&] { return !all<FrostlobBulletComponent>().empty(); }, 1.0f));
    auto* ball = all<FrostlobBulletComponent>().front();
    EXPECT_FALSE(frostlob->getBool("isShooting"));
    // Thrown from (x - 20, y - 13) in the component pass, then moved by one physics step.
    const Vector2D from(kX - 20, kY - 13);
    // Tolerance of one physics step of at most 0.05 s at 200 px/s, which is 10 px.
    EXPECT_NEAR(transformOf(ball)->posX, from.x, 200 * 0.05f);
    EXPECT_NEAR(transformOf(ball)->posY, from.y, 200 * 0.05f);
    const float dx = aimed.x - from.x, dy = aimed.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(ball->rigidbody->velocityX, 200 * dx / length, 1e-3);
    EXPECT_NEAR(ball->rigidbody->velocityY, 200 * dy / length, 1e-3);
    EXPECT_EQ(store().getComponent<Collider>(ball->entityId)->getTag(), "EnemyBullet");
    ASSERT_TRUE(until([&] { return frostlob->ia->getCurrentState() == "Idle"; }, 0.2f));
    EXPECT_TRUE(frostlob->coolingDown);
    // Back in "Idle" it must be cooling down, and the cooldown must clear within 5.5 s.
    EXPECT_TRUE(until([&] { return !frostlob->coolingDown; }, 5.5f));
}

// The fireball goes where the hero stood when the thrower decided to throw,
// its horizontal direction not reversed; it flares up 0.3 s into its flight.
TEST_F(Thrower, FireballFliesAtTheHeroAndFlaresAfterAMoment) {
    auto* ember = spawn<EmberwadeController>("emberwade", kX, kY);
    ember->rigidbody->kinematic = true;
    Transform* h = hero(kX - 150, kY - 20);
    ASSERT_TRUE(until([&] { return ember->ia->getCurrentState() == "Shoot"; }, 0.2f));
    // One more frame inside "Shoot" before the hero is read, so the aim is where the hero stood
    // when the thrower decided.
    tick(1.0f / 60.0f);
    const Vector2D aimed(h->posX, h->posY);
    h->posX -= 100;
    ASSERT_TRUE(until([&] { return !all<EmberwadeBulletComponent>().empty(); }, 1.0f));
    EXPECT_TRUE(ember->getBool("isShooting")) << "cleared later, at frame 14";
    auto* ball = all<EmberwadeBulletComponent>().front();
    const Vector2D from(kX - 20, kY - 13);
    const float dx = aimed.x - from.x, dy = aimed.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Worked numbers: hero (250, 280) from (380, 287) gives length about 130.2, so vx is about 180
    // × -130 / 130.2 ≈ -179.7.
    EXPECT_NEAR(ball->rigidbody->velocityX, 180 * dx / length, 1e-3);
    EXPECT_NEAR(ball->rigidbody->velocityY, 180 * dy / length, 1e-3);
    EXPECT_LT(ball->rigidbody->velocityX, 0.0f) << "toward the hero on the left";
    EXPECT_FALSE(ball->getBool("isShooting"));
    float flight = 0.0f;
    // The ball is updated on its own with mixed frame times until its own "isShooting" flag turns
    // on.
    for (int i = 0; !ball->getBool("isShooting"); ++i) {
        ball->update(kDts[i % 5]);
        flight += kDts[i % 5];
    }
    EXPECT_GE(flight, 0.3f);
    EXPECT_LT(flight, 0.36f);
    ASSERT_TRUE(until([&] { return ember->ia->getCurrentState() == "Idle"; }, 1.0f));
    // Only one fireball per throw.
    EXPECT_EQ(all<EmberwadeBulletComponent>().size(), 1u);
}

TEST_F(Thrower, AnAimWithoutLengthKeepsTheStartVelocity) {
    for (const char* prefab : {"frostlobBullet", "emberwadeBullet"}) {
        SCOPED_TRACE(prefab);
        const EntityId id = EnemyComponent::spawnAt(prefab, store(), 50, 60);
        auto* shot = std::string(prefab) == "frostlobBullet"
                         ? static_cast<ThrownShotComponent*>(store().getComponent<FrostlobBulletComponent>(id))
                         : store().getComponent<EmberwadeBulletComponent>(id);
        shot->start();
        const float vx = shot->rigidbody->velocityX, vy = shot->rigidbody->velocityY;
        EXPECT_LT(vx, 0.0f);
        // Aiming at its own spawn point gives a zero-length direction, which must leave the
        // velocity from `start` untouched.
        shot->setDirection(Vector2D(50, 60));
        EXPECT_EQ(shot->rigidbody->velocityX, vx);
        EXPECT_EQ(shot->rigidbody->velocityY, vy);
    }
}

// A snowball prefab that cannot be placed still ends the throw.
TEST_F(Thrower, AThrowWithAnUnplaceableSnowballStillEnds) {
    {
        // The scoped directory exists only while the bare prefab, which has just a Rigidbody, is
        // loaded.
        TempWorkDir dir;
        dir.write("resources/prefabs/frostlobBullet.prefab", R"({"components": {"Rigidbody": {"kinematic": true}}})");
        PrefabManager::getInstance()->loadPrefab("frostlobBullet");
    }
    auto* frostlob = spawn<FrostlobController>("frostlob", kX, kY);
    frostlob->rigidbody->kinematic = true;
    hero(kX - 150, kY - 60);
    // Results are held in a bool rather than asserted, so the reload below always runs before the
    // checks.
    const bool ended = until([&] { return frostlob->animator->stateMachine.states.at("shoot").currentFrame >= 6; }, 1.5f) &&
                       until([&] { return frostlob->ia->getCurrentState() == "Idle"; }, 0.5f);
    PrefabManager::getInstance()->loadPrefab("frostlobBullet");  // the shipped one again
    EXPECT_TRUE(ended);
    EXPECT_FALSE(frostlob->getBool("isShooting"));
}
