/*
 * Tests the Lepron enemy on the EnemyBench fixture: how its AI picks a state from the hero's
 * presence, distance and side, its facing and its shot cooldown; hops that launch from an
 * animation and end once vertical speed stops; a shot after 3 s of recharge fired toward the
 * facing side; and repeated start() calls that leave handler counts unchanged. Each case rebuilds
 * the scene and spawns the Lepron at (300, 200), then drives the AI alone, the controller's
 * update, or whole ticks.
 */
#include "enemies/LepronBulletComponent.h"
#include "enemies/LepronController.h"
#include "game/enemies/EnemyBench.h"

using Lepron = EnemyBench;

// Each row checks one AI step: with the shot ready and the hero under 250 px on the facing side it
// shoots. At 250 px or more it hops toward the hero. While recharging it hops toward the hero, or
// left when there is none or the hero is straight above (dx 0, even facing right).
TEST_F(Lepron, StateMachineTable) {
    struct Case {
        const char* what;
        // Case 2 places a hero and then removes it, so the Lepron must act as if none existed.
        int hero;  // 0 none, 1 present, 2 gone
        float dx;
        bool coolingDown;
        int flip;
        const char* next;
    };
    const Case cases[] = {
        {"no hero, recharging: hops left", 0, 0, true, 0, "JumpLeft"},
        {"no hero, shot ready: waits", 0, 0, false, 0, "Idle"},
        {"hero gone, recharging: as if none", 2, 100, true, 0, "JumpLeft"},
        {"hero gone, shot ready: waits", 2, -100, false, 0, "Idle"},
        {"hero 250 right, shot ready: hops right", 1, 250, false, 0, "JumpRight"},
        {"hero 249 right facing right, ready: shoots", 1, 249, false, 1, "Shoot"},
        {"hero 249 right facing left, ready: waits", 1, 249, false, 0, "Idle"},
        {"hero 100 left, recharging: hops left", 1, -100, true, 0, "JumpLeft"},
        {"hero 100 right, recharging: hops right", 1, 100, true, 1, "JumpRight"},
        {"hero 100 left facing left, ready: shoots", 1, -100, false, 0, "Shoot"},
        {"hero 250 left, ready: hops left", 1, -250, false, 0, "JumpLeft"},
        {"hero right above, recharging: hops left", 1, 0, true, 1, "JumpLeft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshScene();
        auto* lepron = spawn<LepronController>("lepron", 300, 200);
        if (c.hero) hero(300 + c.dx, 100);
        if (c.hero == 2) removeHero();
        lepron->coolingDown = c.coolingDown;
        lepron->setFlip(c.flip);
        // Only the AI steps here, for one 60 Hz frame, so the row sees its first decision without
        // animation or physics changing the inputs.
        lepron->ia->update(1.0f / 60.0f);
        EXPECT_EQ(lepron->ia->getCurrentState(), c.next);
    }
}

TEST_F(Lepron, HopsLaunchOnFrameTwoAndLandWhenTheFallStops) {
    auto* lepron = spawn<LepronController>("lepron", 300, 200);
    hero(100, 200);
    // With no gravity velocityY stays put, so the test sets it by hand: 40 means past the top, 0
    // means landed.
    lepron->rigidbody->gravity = 0.0f;  // the test plays the ground
    ASSERT_TRUE(until([&] { return lepron->ia->getCurrentState() == "JumpLeft"; }, 0.1f));
    // The launch waits on the jump animation, not the state change, hence the wait of up to 1 s.
    ASSERT_TRUE(until([&] { return lepron->rigidbody->velocityY != 0.0f; }, 1.0f)) << "launched";
    // Launched in this frame's component pass, then one physics step of drag.
    EXPECT_NEAR(lepron->rigidbody->velocityX, -100.0f, 0.1f);
    EXPECT_NEAR(lepron->rigidbody->velocityY, -300.0f, 0.1f);
    EXPECT_EQ(lepron->animator->currentState(), "jump");
    EXPECT_EQ(lepron->flip(), 0);
    lepron->rigidbody->velocityY = 40.0f;  // past the top
    tick(1.0f / 30.0f);
    EXPECT_TRUE(lepron->getBool("isFalling"));
    EXPECT_EQ(lepron->ia->getCurrentState(), "JumpLeft");
    EXPECT_NEAR(lepron->rigidbody->velocityX, -100.0f, 0.1f) << "keeps its speed until it lands";
    lepron->rigidbody->velocityY = 0.0f;  // on the ground
    // A zero fall speed while falling ends the hop: back to Idle, horizontal speed cleared, and
    // canJump set again.
    tick(1.0f / 144.0f);
    EXPECT_EQ(lepron->ia->getCurrentState(), "Idle");
    EXPECT_FLOAT_EQ(lepron->rigidbody->velocityX, 0.0f);
    EXPECT_TRUE(lepron->canJump);
}

TEST_F(Lepron, ShotReadyAfterThreeSecondsFiresToTheFacingSide) {
    for (const int flip : {0, 1}) {
        SCOPED_TRACE(flip ? "facing right" : "facing left");
        freshScene();
        auto* lepron = spawn<LepronController>("lepron", 300, 200);
        // Kinematic keeps physics from moving it, so the bullet's spawn point can be checked
        // exactly.
        lepron->rigidbody->kinematic = true;
        hero(flip ? 400 : 200, 200);
        lepron->setFlip(flip);
        lepron->facingRight = flip == 1;
        // The hero stands in reach but the first shot is still recharging: it hops.
        float t = 0.0f;
        // update() is called directly with varied frame times until the cooldown clears; that
        // lands at 3 s plus less than one frame, so below 3.06.
        for (int i = 0; lepron->coolingDown; ++i) {
            lepron->update(kDts[i % 5]);
            t += kDts[i % 5];
        }
        EXPECT_GE(t, 3.0f);
        EXPECT_LT(t, 3.06f);
        lepron->ia->update(0.01f);
        ASSERT_EQ(lepron->ia->getCurrentState(), "Shoot");
        ASSERT_TRUE(until([&] { return !all<LepronBulletComponent>().empty(); }, 1.0f));
        auto* bullet = all<LepronBulletComponent>().front();
        // The bullet appears 36 px to the facing side and 29 px above the centre: 300 ± 36 gives
        // 336 or 264, and 200 − 29 gives 171.
        EXPECT_FLOAT_EQ(transformOf(bullet)->posX, flip ? 336.0f : 264.0f);
        EXPECT_FLOAT_EQ(transformOf(bullet)->posY, 171.0f);
        EXPECT_EQ(store().getComponent<Collider>(bullet->entityId)->getTag(), "EnemyBullet");
        EXPECT_FLOAT_EQ(bullet->rigidbody->velocityX, 0.0f) << "charges first";
        ASSERT_TRUE(until([&] { return bullet->rigidbody->velocityX != 0.0f; }, 1.0f));
        EXPECT_FLOAT_EQ(bullet->rigidbody->velocityX, flip ? 200.0f : -200.0f);
        // Recharging again, it hops on toward the hero.
        ASSERT_TRUE(until([&] { return lepron->ia->getCurrentState() != "Shoot"; }, 1.0f));
        // Leaving Shoot starts the recharge again, and one shoot animation leaves exactly one
        // bullet.
        EXPECT_TRUE(lepron->coolingDown);
        EXPECT_EQ(all<LepronBulletComponent>().size(), 1u);
    }
}

TEST_F(Lepron, RepeatedStartKeepsOneHandlerPerTrigger) {
    auto* lepron = spawn<LepronController>("lepron", 300, 200);
    lepron->rigidbody->kinematic = true;
    hero(200, 200);
    lepron->start();
    lepron->start();
    EXPECT_EQ(lepron->ia->getCurrentState(), "Idle");
    // After two extra start() calls, "shoot" still has two frame triggers and "startingJump" one.
    EXPECT_EQ(lepron->animator->stateMachine.states.at("shoot").frameTriggers.size(), 2u);
    EXPECT_EQ(lepron->animator->stateMachine.states.at("startingJump").frameTriggers.size(), 1u);
    lepron->coolingDown = false;
    ASSERT_TRUE(until([&] { return lepron->ia->getCurrentState() == "Shoot"; }, 0.1f));
    ASSERT_TRUE(until([&] { return lepron->ia->getCurrentState() == "Idle"; }, 1.0f));
    EXPECT_EQ(all<LepronBulletComponent>().size(), 1u) << "one shot per shoot animation";
    auto* collider = store().getComponent<Collider>(lepron->entityId);
    collider->onCollisionEnter(tagged("rovanBullet"), CollisionResult{});
    // One rovanBullet takes 35 of 100, leaving 65; a handler registered twice would leave 30.
    EXPECT_FLOAT_EQ(lepron->health->getCurrentHealth(), 65.0f) << "one handler: one hit";
}
