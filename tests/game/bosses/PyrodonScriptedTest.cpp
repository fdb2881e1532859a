// The scripted fire boss: its decisions by the hero's distance, each attack
// carried out and handed back to "Idle", the jump and its landing, damage from
// the hero's shots and the defeat.
#include <cmath>
#include <map>

#include "PyrodonWorld.h"
#include "player/RovanArmorController.h"
#include "Game.h"

namespace {

// Fixture for the scripted fire boss. SetUpTestSuite builds a Game named "test" at 800 by 600 and
// calls registro once, before any test of the suite runs. think only moves the brain from "none"
// to "Idle", which is the state it decides from.
class PyrodonScripted : public PyrodonWorld {
protected:
    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }

    // Lets the brain think for one frame.
    static void think(PyrodonController* boss) { boss->ia->setInitialState("Idle"); }
};

}  // namespace

// Each case puts the hero dx pixels from the boss and forces 4000 decisions, counting which attack
// flag each one set. In reach, the expected shares add up to one. Offsets 300 and -499 still lead
// to choices, while -500 and 600 lead to none.
TEST_F(PyrodonScripted, DecisionsFollowTheHerosDistance) {
    struct Case {
        float dx;
        // These are expected fractions of the 4000 decisions. For a share of 0.5, the spread is
        // sqrt(0.5 * 0.5 / 4000), about 0.008, so the 0.03 tolerance is nearly four spreads wide.
        float jump, lava, fire;  // expected shares of the decisions
    };
    const Case cases[] = {
        {150.0f, 0.5f, 0.2f, 0.3f},
        {-150.0f, 0.5f, 0.2f, 0.3f},
        {300.0f, 0.3f, 0.2f, 0.5f},
        {-499.0f, 0.3f, 0.2f, 0.5f},
        {600.0f, 0.0f, 0.0f, 0.0f},
        {-500.0f, 0.0f, 0.0f, 0.0f},
    };
    PyrodonController* boss = scripted(0.0f);
    // A fixed seed makes the 4000 rolls repeat from run to run, so a share near the tolerance edge
    // cannot flicker between runs.
    boss->rng.seed(17);
    RovanController* hero = groundedHero(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        hero->transform->posX = boss->transform->posX + c.dx;
        const int rolls = 4000;
        int jumps = 0, lavas = 0, fires = 0;
        for (int i = 0; i < rolls; ++i) {
            // All flags and armed are cleared before each roll. The counts then reflect only this
            // call, and the armed check below proves this call set it.
            boss->wantsJump = boss->wantsLava = boss->wantsFire = boss->armed = false;
            // The timer starts at the interval, so this decide call is the deciding one, not the
            // counting one.
            boss->decisionTimer = boss->decisionInterval;
            boss->decide(kDt);
            EXPECT_TRUE(boss->armed);
            // The bools add up as ints, so a sum of 2 or 3 would mean more than one attack was
            // chosen in one call.
            EXPECT_LE(boss->wantsJump + boss->wantsLava + boss->wantsFire, 1) << "at most one attack";
            jumps += boss->wantsJump;
            lavas += boss->wantsLava;
            fires += boss->wantsFire;
        }
        EXPECT_NEAR(jumps / float(rolls), c.jump, 0.03f);
        EXPECT_NEAR(lavas / float(rolls), c.lava, 0.03f);
        EXPECT_NEAR(fires / float(rolls), c.fire, 0.03f);
    }

    // The update that reaches the interval only counts; the next one decides.
    boss->armed = false;
    // The timer starts 0.01 short of the interval. The first call of kDt brings it up to the
    // interval but only counts, so armed stays false. The second call decides.
    boss->decisionTimer = boss->decisionInterval - 0.01f;
    boss->decide(kDt);
    EXPECT_FALSE(boss->armed);
    boss->decide(kDt);
    EXPECT_TRUE(boss->armed);

    // Without a hero nothing is chosen, but the boss is armed all the same.
    store().deleteEntity(hero->entityId);
    // One frame runs between deleting the hero and deciding, so the store has really dropped the
    // hero when decide looks for it.
    frames(1);
    boss->wantsJump = boss->wantsLava = boss->wantsFire = boss->armed = false;
    boss->decisionTimer = boss->decisionInterval;
    boss->decide(kDt);
    EXPECT_TRUE(boss->armed);
    EXPECT_FALSE(boss->wantsJump || boss->wantsLava || boss->wantsFire);
}

// Both attacks are checked on both sides of the boss. After one frame of thinking, the boss is in
// the attack state, cannot act and faces the hero. Within two seconds a projectile appears about
// 50 px ahead of the boss, moving at 400 px/s away from it and upward. When the boss is back in
// "Idle", the choice is cleared and a new interval between 0.5 and 1.5 s has begun.
TEST_F(PyrodonScripted, EachThrowFacesTheHeroAndHandsBackToIdle) {
    struct Case {
        bool lava;
        float heroDx;
    };
    for (const Case c : {Case{true, -250.0f}, Case{false, 250.0f}, Case{true, 250.0f}, Case{false, -250.0f}}) {
        SCOPED_TRACE(std::string(c.lava ? "lava " : "fire ") + std::to_string(c.heroDx));
        PyrodonController* boss = scripted(0.0f);
        RovanController* hero = groundedHero(c.heroDx);
        // A very long invulnerability keeps the thrown projectile from hurting the hero during the
        // case.
        hero->invulnerabilityTimer = 1000.0f;
        (c.lava ? boss->wantsLava : boss->wantsFire) = true;
        boss->armed = true;
        think(boss);
        frames(1);
        EXPECT_EQ(boss->ia->getCurrentState(), c.lava ? "ShootLava" : "ShootFire");
        EXPECT_FALSE(boss->canAct);
        EXPECT_EQ(boss->facingRight(), c.heroDx > 0.0f) << "turned to the hero";

        const bool right = c.heroDx > 0.0f;
        EntityId thrownId = 0;
        ASSERT_TRUE(variedUntil(
            [&] {
                // The last id carrying the projectile's component is taken as the one just thrown.
                const auto ids = c.lava ? idsWith<LavaComponent>() : idsWith<FireComponent>();
                if (!ids.empty()) thrownId = ids.back();
                return !ids.empty();
            },
            2.0f));
        auto* body = store().getComponent<Rigidbody>(thrownId);
        // The 15 px tolerance covers how far the projectile moves in the frames before it is seen.
        EXPECT_NEAR(at(thrownId)->posX, boss->transform->posX + (right ? 50.0f : -50.0f), 15.0f) << "50 px ahead";
        EXPECT_NEAR(body->velocityX, right ? 400.0f : -400.0f, 1.0f);
        EXPECT_LT(body->velocityY, 0.0f) << "thrown upward";

        ASSERT_TRUE(variedUntil([&] { return boss->ia->getCurrentState() == "Idle"; }, 2.0f));
        // The brain is frozen again so it cannot start a new decision before the checks below.
        boss->ia->setInitialState("none");
        EXPECT_FALSE(boss->armed);
        EXPECT_FALSE(boss->wantsLava || boss->wantsFire);
        // The timer was restarted on entering "Idle" and has run for at most a frame or so since
        // then.
        EXPECT_LT(boss->decisionTimer, 0.04f) << "the decision timer starts again";
        EXPECT_GE(boss->decisionInterval, 0.5f);
        EXPECT_LT(boss->decisionInterval, 1.5f);
        EXPECT_FALSE(boss->getBool(c.lava ? "isShootingLava" : "isShootingFire"));
        // Every entity with a non-"Terrain" collider is removed, which covers the projectile, the
        // boss and the hero. The floor stays, and one frame lets the deletions land before the
        // next case spawns anew.
        for (EntityId id : store().getEntities())
            if (store().getComponent<Collider>(id) && store().getComponent<Collider>(id)->getTag() != "Terrain")
                store().deleteEntity(id);
        frames(1);
    }
}

// The jump lands on the hero's spot whatever the frame times; the ground ray
// still reaches the floor at take-off, which must not end the jump there.
TEST_F(PyrodonScripted, JumpsToTheHeroAndLandsOnlyOnceFalling) {
    // One jump goes left and one goes right, so a landing check cannot pass on one side only.
    for (const float dx : {-320.0f, 240.0f}) {
        SCOPED_TRACE(dx);
        PyrodonController* boss = scripted(0.0f);
        RovanController* hero = groundedHero(dx);
        hero->invulnerabilityTimer = 1000.0f;
        const float heroX = hero->transform->posX;
        boss->wantsJump = boss->armed = true;
        think(boss);
        frames(1);
        EXPECT_EQ(boss->ia->getCurrentState(), "Jump");
        EXPECT_TRUE(boss->getBool("isJumping"));
        // The boss stands at x = 0, so the horizontal jump speed equals the hero's offset, for
        // example -320 for the first case.
        EXPECT_FLOAT_EQ(boss->jumpVelocityX, heroX - 0.0f);

        // Take-off: the frame trigger has armed the ground ray, which still finds the floor.
        ASSERT_TRUE(variedUntil([&] { return boss->jumpStarted; }, 0.5f));
        // The ground check is called by hand right at take-off, while its ray still meets the
        // floor. The jump must go on and keep its horizontal speed.
        boss->rayCastFall();
        EXPECT_TRUE(boss->getBool("isJumping")) << "the jump goes on";
        EXPECT_NE(boss->rigidbody->velocityX, 0.0f);

        bool fell = false;
        ASSERT_TRUE(variedUntil(
            [&] {
                // fell remembers whether "isFalling" was seen on any frame before the boss
                // returned to "Idle".
                fell = fell || boss->getBool("isFalling");
                return boss->ia->getCurrentState() == "Idle";
            },
            3.0f));
        boss->ia->setInitialState("none");
        EXPECT_TRUE(fell);
        EXPECT_FALSE(boss->getBool("isFalling"));
        EXPECT_FALSE(boss->getBool("isJumping"));
        // Exactly zero horizontal speed shows that the landing stops the sideways motion and does
        // not only slow it.
        EXPECT_EQ(boss->rigidbody->velocityX, 0.0f) << "no slide after the landing";
        EXPECT_NEAR(boss->transform->posX, heroX, 40.0f) << "came down on the hero's spot";
        EXPECT_NEAR(boss->transform->posY, kBossY, 2.0f);
        // The boss and hero are removed, and one frame lets the store drop them before the next
        // side is tried.
        store().deleteEntity(boss->entityId);
        store().deleteEntity(hero->entityId);
        frames(1);
    }
}

// Each tag strikes the boss once through its collider. The three hero shot tags take away 35, 50
// and 100, and every other tag takes away nothing. The map walks the tags in sorted order and
// health carries over, so each loss is measured from the health just before that hit.
TEST_F(PyrodonScripted, ShotsHurtByTheirTagAndNothingElseDoes) {
    PyrodonController* boss = scripted(0.0f);
    const std::map<std::string, float> damage = {{"rovanBullet", 35.0f}, {"rovanMediumBullet", 50.0f},
                                                 {"rovanStrongBullet", 100.0f}, {"EnemyBullet", 0.0f},
                                                 {"Lava", 0.0f}, {"Player", 0.0f}, {"Terrain", 0.0f}};
    for (const auto& [tag, amount] : damage) {
        SCOPED_TRACE(tag);
        const float before = boss->health->getCurrentHealth();
        boss->collider->onCollisionEnter(colliderTagged(tag), CollisionResult{});
        EXPECT_EQ(before - boss->health->getCurrentHealth(), amount);
    }
    EXPECT_EQ(boss->collider->getTag(), "Enemy") << "the tag the hero's shots and the suit's punch look for";
}

// The suit's punch finds the boss by its tag, whichever way the suit faces.
TEST_F(PyrodonScripted, TheSuitsPunchHurtsIt) {
    // The boss stands 150 px from the suit. The hero is dropped 300 px above the floor over the
    // suit, and up to 600 frames are allowed for it to climb in and make the suit active.
    PyrodonController* boss = scripted(150.0f);
    const EntityId suitId = PrefabManager::getInstance()->spawn("rovanArmor", store());
    at(suitId)->posX = 0.0f;
    at(suitId)->posY = kFloorTop - 120.0f;
    auto* suit = store().getComponent<RovanArmorController>(suitId);
    suit->start();
    spawnHero(0.0f, kFloorTop - 300.0f);
    for (int i = 0; i < 600 && !suit->animator->getBool("isActive"); ++i) frames(1);
    ASSERT_TRUE(suit->animator->getBool("isActive")) << "the hero climbs in";
    for (const int flip : {0, 1}) {
        SCOPED_TRACE(flip);
        // The facing is flipped on the sprite directly, so the same punch is tried in both
        // directions.
        suit->animator->spriteRenderer->flip = flip;
        boss->health->heal(boss->health->getMaxHealth());  // two punches would kill it
        const float before = boss->health->getCurrentHealth();
        // X is held for one frame and then released, and 30 frames follow so the punch can land.
        // Each punch must take exactly 500.
        hold(SDL_SCANCODE_X, true);
        frames(1);
        hold(SDL_SCANCODE_X, false);
        frames(30);
        EXPECT_FLOAT_EQ(before - boss->health->getCurrentHealth(), 500.0f);
    }
}

// The hero's entity goes (into the suit, or dead): the boss no longer reads it,
// and a choice made earlier changes the state but starts nothing.
TEST_F(PyrodonScripted, AHeroThatIsGoneIsNeverRead) {
    // The hero is deleted before the boss thinks, with fire already chosen. The boss still enters
    // "ShootFire" but never starts the shooting animation, and it returns to "Idle" on the next
    // frame. Three seconds later nothing has been thrown, since no new choice is made without a
    // hero.
    PyrodonController* boss = scripted(0.0f);
    RovanController* hero = groundedHero(150.0f);
    store().deleteEntity(hero->entityId);
    frames(1);
    boss->wantsFire = boss->armed = true;
    think(boss);
    frames(1);
    EXPECT_EQ(boss->ia->getCurrentState(), "ShootFire");
    EXPECT_FALSE(boss->getBool("isShootingFire"));
    frames(1);
    EXPECT_EQ(boss->ia->getCurrentState(), "Idle");
    varied(3.0f);
    EXPECT_TRUE(idsWith<FireComponent>().empty());
    EXPECT_TRUE(idsWith<LavaComponent>().empty());
    EXPECT_EQ(boss->ia->getCurrentState(), "Idle");
}

// The boss stands 100 px over, and the boss music must already be playing. Its id and position are
// read while the entity exists, because the defeat checks need them after the boss is gone.
TEST_F(PyrodonScripted, DefeatExplodesStopsTheMusicAndAsksOnceForTheStageSelect) {
    PyrodonController* boss = scripted(100.0f);
    EXPECT_TRUE(AudioManager::getInstance()->isMusicPlaying()) << "the boss music plays";
    const EntityId id = boss->entityId;
    const float x = boss->transform->posX, y = boss->transform->posY;
    think(boss);
    // 10000 damage is far beyond anything the other tests deal, so this hit alone defeats the
    // boss.
    boss->health->takeDamage(10000, 0);
    frames(3);
    expectDefeated(id, x, y);
}
