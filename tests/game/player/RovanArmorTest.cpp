/*
 * Drives the rideable suit from the "rovanArmor" prefab through simulated key presses inside the
 * headless HeroWorld level. A hero dropped onto the suit climbs in and its entity is removed; the
 * suit then walks, jumps, dashes and punches under input. Helpers spawn a grounded suit, step
 * frames until a condition holds, build a ridden suit, and place tough enemy bodies whose lost
 * health measures the punches. Several tests run many cases in one level, so each case moves its
 * enemies out of reach or deletes its suit before the next.
 */
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HealthComponent.h"
#include "SceneManager.h"
#include "SpriteRenderer.h"
#include "game/player/HeroWorld.h"
#include "enemies/IglooController.h"
#include "player/RovanArmorController.h"

namespace {

// The suit from its prefab on the test floor; a hero dropped onto it climbs in.
class RovanArmor : public HeroWorld {
protected:
    // Placed 120 above the floor, started again after being moved, then given 60 frames (one
    // second) to land.
    RovanArmorController* spawnSuit(float x = 0.0f) {
        const EntityId id = PrefabManager::getInstance()->spawn("rovanArmor", store());
        auto* transform = store().getComponent<Transform>(id);
        transform->posX = x;
        transform->posY = kFloorTop - 120.0f;
        auto* suit = store().getComponent<RovanArmorController>(id);
        suit->start();
        frames(60);
        EXPECT_TRUE(suit->animator->getBool("isGrounded"));
        return suit;
    }

    // Frames run until `done` holds; the count, or -1 after `limit`.
    template <class Done>
    int until(Done done, int limit = 600) {
        // The condition is checked before stepping, so a condition that already holds returns 0
        // without running a frame.
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            frames(1);
        }
        return -1;
    }

    // The hero is spawned 150 above the suit and falls into it; riding is confirmed by isActive
    // and by there being no RovanController left.
    RovanArmorController* riddenSuit() {
        RovanArmorController* suit = spawnSuit();
        spawnHero(suit->transform->posX, suit->transform->posY - 150.0f);
        EXPECT_GE(until([&] { return suit->animator->getBool("isActive"); }), 0);
        EXPECT_EQ(count<RovanController>(), 0);
        return suit;
    }

    // With 100000 health the body never dies in these tests, so lost() is exactly the damage
    // dealt.
    HealthComponent* enemyAt(float x, float y) {
        const EntityId id = store().createEntity();
        auto transform = std::make_shared<Transform>(TransformParameters(x, y, 0, 1, 1, CENTER));
        auto collider = std::make_shared<Collider>(
            ColliderParameters(transform.get(), 20, 60, false, "Enemy", {}, true, true, true, true));
        auto health = std::make_shared<HealthComponent>(HealthComponentParameters{100000.0f});
        store().addComponent(id, typeid(Transform), transform);
        store().addComponent(id, typeid(Collider), collider);
        store().addComponent(id, typeid(HealthComponent), health);
        return health.get();
    }

    static float lost(const HealthComponent* h) { return 100000.0f - h->getCurrentHealth(); }

    // Varied frame times, as a real run has.
    void framesVaried(int count, float& elapsed) {
        // Four frame lengths in turn, each added to elapsed, so a test can turn a distance into a
        // speed over the real time.
        static const float steps[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f, 1.0f / 45.0f};
        for (int n = 0; n < count; ++n) {
            run->run(1, steps[n % 4]);
            elapsed += steps[n % 4];
        }
    }
};

}  // namespace

// isPlayable marks the moment the hero is taken in. Walking input is then refused until isActive,
// which comes at frame 10 of the "activation" animation.
TEST_F(RovanArmor, EnteringRemovesTheHeroAndTheSuitObeysOnlyAfterItsActivation) {
    RovanArmorController* suit = spawnSuit();
    EXPECT_FALSE(suit->animator->getBool("isPlayable"));
    spawnHero(0.0f, suit->transform->posY - 150.0f);
    ASSERT_GE(until([&] { return suit->animator->getBool("isPlayable"); }, 120), 0);
    frames(1);
    EXPECT_EQ(count<RovanController>(), 0);
    EXPECT_EQ(suit->animator->currentState(), "activation");

    hold(SDL_SCANCODE_RIGHT, true);
    const float x = suit->transform->posX;
    const int waited = until([&] { return suit->animator->getBool("isActive"); });
    EXPECT_EQ(suit->animator->currentState(), "activation");
    // Ten frames at 0.07 s is 0.7 s, about 42 steps of 1/60 s; the test allows three steps of
    // slack.
    EXPECT_GE(waited, static_cast<int>(10 * 0.07f / kDt) - 3);  // frame 10 of "activation"
    // Walking refused until frame 10: at most the step of the frame that reached it.
    EXPECT_LE(suit->transform->posX - x, 120.0f * kDt + 0.01f);
    const float active = suit->transform->posX;
    frames(30);
    // Once active, the suit walks at 120 units per second, so 30 frames give 60 units, give or
    // take 0.5.
    EXPECT_NEAR(suit->transform->posX - active, 120.0f * 30 * kDt, 0.5f);
}

TEST_F(RovanArmor, APunchHurtsOneEnemyTheLeftOneFirstWhateverTheFacing) {
    struct Case {
        int flip;
        bool withLeft;
        float left, right;
    };
    // With enemies 90 units to each side, only the left one loses 500, whatever the flip. With the
    // right one alone, it loses the 500.
    const Case cases[] = {{0, true, 500, 0}, {1, true, 500, 0}, {0, false, 0, 500}, {1, false, 0, 500}};
    RovanArmorController* suit = riddenSuit();
    const float x = suit->transform->posX, y = suit->transform->posY + 20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flip * 10 + c.withLeft);
        HealthComponent* left = c.withLeft ? enemyAt(x - 90.0f, y) : nullptr;
        HealthComponent* right = enemyAt(x + 90.0f, y);
        // Sets the facing directly on the sprite renderer; the cases try flip values 0 and 1.
        suit->animator->spriteRenderer->flip = c.flip;
        // Pressed for one frame and released, then 30 frames for the punch to play out before
        // health is read.
        hold(SDL_SCANCODE_X, true);
        frames(1);
        hold(SDL_SCANCODE_X, false);
        frames(30);
        if (left) {
            EXPECT_FLOAT_EQ(lost(left), c.left);
        }
        EXPECT_FLOAT_EQ(lost(right), c.right);
        for (EntityId id : store().getEntities())  // out of reach of the next case
            if (auto* h = store().getComponent<HealthComponent>(id); h && (h == left || h == right))
                store().getComponent<Transform>(id)->posY = -5000.0f;
    }
}

// Shots do nothing to an igloo: the suit's punch is what brings it down, two
// punches for its 1000 health, after which it lies in ruins.
TEST_F(RovanArmor, ItsPunchBringsDownAnIgloo) {
    // The igloo is placed 110 to the left at the suit's height. Exactly two punches must destroy
    // it, after which its posY has grown by 27.
    RovanArmorController* suit = riddenSuit();
    const EntityId id = PrefabManager::getInstance()->spawn("igloo", store());
    auto* igloo = store().getComponent<IglooController>(id);
    igloo->transform->posX = suit->transform->posX - 110.0f;
    igloo->transform->posY = suit->transform->posY;
    const float standing = igloo->transform->posY;
    int punches = 0;
    // The cap of five ends the loop if the igloo never falls, so the count check fails instead of
    // looping forever.
    while (!igloo->destroyed && punches < 5) {
        hold(SDL_SCANCODE_X, true);
        frames(1);
        hold(SDL_SCANCODE_X, false);
        frames(30);
        ++punches;
    }
    EXPECT_EQ(punches, 2);
    EXPECT_TRUE(igloo->getBool("isDestroyed"));
    EXPECT_FLOAT_EQ(igloo->transform->posY, standing + 27.0f);
}

TEST_F(RovanArmor, HoldingShootPunchesEveryFifthOfASecond) {
    RovanArmorController* suit = riddenSuit();
    HealthComponent* left = enemyAt(suit->transform->posX - 90.0f, suit->transform->posY + 20.0f);
    hold(SDL_SCANCODE_X, true);
    frames(120);  // two seconds
    hold(SDL_SCANCODE_X, false);
    frames(20);
    // One punch every 0.2 s for two seconds is about 10 punches of 500, so lost/500 is checked as
    // 10, give or take 1.
    EXPECT_NEAR(lost(left) / 500.0f, 10.0f, 1.0f);
}

TEST_F(RovanArmor, ADashJumpKeepsTheDashSpeedInTheAirAPlainJumpWalks) {
    struct Case {
        bool dash;
        float speed;
    };
    // Holding C before the jump makes it a dash jump. The air speed over varied frames should be
    // 500 with a dash and 120 without.
    for (const Case& c : {Case{true, 500.0f}, Case{false, 120.0f}}) {
        SCOPED_TRACE(c.dash);
        RovanArmorController* suit = riddenSuit();
        hold(SDL_SCANCODE_RIGHT, true);
        hold(SDL_SCANCODE_C, c.dash);
        // Two frames on the ground, then Z jumps. C is let go right after takeoff, so the measured
        // speed is whatever the jump kept.
        frames(2);
        hold(SDL_SCANCODE_Z, true);
        frames(1);
        hold(SDL_SCANCODE_C, false);
        ASSERT_FALSE(suit->animator->getBool("isGrounded"));
        const float x = suit->transform->posX;
        float elapsed = 0.0f;
        framesVaried(8, elapsed);
        ASSERT_FALSE(suit->animator->getBool("isGrounded"));
        // Distance over the summed frame times, so uneven steps still give a true speed.
        EXPECT_NEAR((suit->transform->posX - x) / elapsed, c.speed, 1.0f);
        hold(SDL_SCANCODE_RIGHT, false);
        hold(SDL_SCANCODE_Z, false);
        // Each case builds its own suit; deleting the old one leaves a single suit in the level
        // for the next case.
        store().deleteEntity(suit->entityId);
        frames(1);
    }
}

TEST_F(RovanArmor, ASecondJumpWaitsOneSecondAndTheRaysDoNotLandMeanwhile) {
    RovanArmorController* suit = riddenSuit();
    // Called directly on a landed suit: the jump sets the timer to 1 and velocityY to -500
    // (upward).
    suit->manageJump(kDt);
    EXPECT_FLOAT_EQ(suit->jumpTimer, 1.0f);
    EXPECT_FLOAT_EQ(suit->rigidbody->velocityY, -500.0f);
    frames(2);
    EXPECT_FALSE(suit->animator->getBool("isGrounded"));
    // Faking ground contact leaves the timer as the only reason the second jump is refused.
    suit->animator->setBool("isGrounded", true);
    suit->rigidbody->velocityY = 0.0f;
    suit->manageJump(kDt);
    EXPECT_FLOAT_EQ(suit->rigidbody->velocityY, 0.0f);  // refused
    const struct {
        float timer;
        bool lands;
    } cases[] = {{0.5f, false}, {0.0f, true}};
    for (const auto& c : cases) {
        suit->transform->posY = kFloorTop - 80.0f;  // the rays reach the floor
        suit->animator->setBool("isGrounded", false);
        suit->jumpTimer = c.timer;
        // A zero time step runs the ground check with the timer left at the value the case set.
        suit->update(0.0f);
        EXPECT_EQ(suit->animator->getBool("isGrounded"), c.lands) << c.timer;
    }
}

// What hurts the suit, each source at work in every frame for 2.5 s of varied
// frame times: an enemy's body or shot (handed to the suit's collider as the
// collision pass does) takes 50 from a ridden suit, then nothing for 1 s; the
// hero's own shot takes nothing; an idle suit takes nothing from enemies; the
// P key takes 1000 in every frame it is held, ridden or not. The suit is made
// sturdy enough to count every hit.
TEST_F(RovanArmor, DamageBySourceRiddenAndIdle) {
    // Expected hits: none, one per second of invulnerability, or one in every frame.
    enum Expect { Nothing, OncePerSecond, EveryFrame };
    struct Case {
        const char* source;  // a collider's tag, or "P" for the key
        bool ridden;
        Expect expect;
        float damage;
    };
    const Case cases[] = {
        {"Enemy", true, OncePerSecond, 50.0f},       {"Frostling", true, OncePerSecond, 50.0f},
        {"EnemyBullet", true, OncePerSecond, 50.0f}, {"rovanBullet", true, Nothing, 0.0f},
        {"Enemy", false, Nothing, 0.0f},             {"P", true, EveryFrame, 1000.0f},
        {"P", false, EveryFrame, 1000.0f},
    };
    // Varied, but each at most one simulation step (a longer frame is split
    // into steps, and the key counts per step).
    static const float steps[] = {1.0f / 60.0f, 1.0f / 144.0f, 1.0f / 55.0f, 1.0f / 90.0f};
    // Each step must be at most maxStep, so one run call is one simulation step and the P key
    // counts once per frame.
    static_assert(1.0f / 55.0f <= SceneManager::maxStep);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + (c.ridden ? " ridden" : " idle"));
        RovanArmorController* suit = c.ridden ? riddenSuit() : spawnSuit();
        ASSERT_EQ(suit->animator->getBool("isActive"), c.ridden);
        // A million health, so under 200 frames of 1000 damage never kills the suit.
        suit->health->maxHealth = suit->health->currentHealth = 1e6f;
        const bool key = std::string(c.source) == "P";
        Collider* other = key ? nullptr : colliderTagged(c.source);
        hold(SDL_SCANCODE_P, key);
        std::vector<std::pair<float, float>> hits;  // when, how much
        int frameCount = 0;
        for (float elapsed = 0.0f; elapsed < 2.5f; ++frameCount) {
            const float before = suit->health->getCurrentHealth();
            // The callback is fed before every step, so contact never ends and only
            // invulnerability can limit the hits.
            if (other) suit->collider->onCollisionEnter(other, {});
            const float dt = steps[frameCount % 4];
            run->run(1, dt);
            // Each hit is recorded with the time at which its frame began.
            if (suit->health->getCurrentHealth() < before)
                hits.emplace_back(elapsed, before - suit->health->getCurrentHealth());
            elapsed += dt;
        }
        hold(SDL_SCANCODE_P, false);

        // Three for OncePerSecond: hits near 0, 1 and 2 s all fit in 2.5 s.
        const int expectedHits = c.expect == Nothing ? 0 : c.expect == EveryFrame ? frameCount : 3;
        ASSERT_EQ(static_cast<int>(hits.size()), expectedHits);
        for (std::size_t k = 0; k < hits.size(); ++k) {
            EXPECT_FLOAT_EQ(hits[k].second, c.damage) << k;
            if (c.expect == OncePerSecond && k > 0) {
                const float gap = hits[k].first - hits[k - 1].first;
                EXPECT_GE(gap, 1.0f - 1e-4f) << "still invulnerable";
                EXPECT_LE(gap, 1.0f + 1.0f / 55.0f) << "the frame after its invulnerability ran out";
            }
        }
        store().deleteEntity(suit->entityId);
        frames(1);
    }
}

// The P key destroys the suit in one frame and toKill is set. The hero reappears at the suit's x
// about 150 above it, moving upward, and the suit entity is gone after one more frame.
TEST_F(RovanArmor, DestroyedWhileRiddenItLetsTheHeroOutAboveWithAJumpAndGoes) {
    RovanArmorController* suit = riddenSuit();
    const EntityId suitId = suit->entityId;
    const float x = suit->transform->posX, y = suit->transform->posY;
    hold(SDL_SCANCODE_P, true);
    frames(1);
    hold(SDL_SCANCODE_P, false);
    EXPECT_TRUE(suit->toKill);
    RovanController* hero = first<RovanController>();
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(hero->transform->posX, x);
    EXPECT_NEAR(hero->transform->posY, y - 150.0f, 10.0f);
    EXPECT_LT(hero->rigidbody->velocityY, 0.0f);
    frames(1);
    EXPECT_EQ(store().getComponent<RovanArmorController>(suitId), nullptr);
}

// After V lets the hero out, the suit must not take it back through 300 varied frames standing on
// or beside it. Walking left for 90 frames and back right lets it enter again.
TEST_F(RovanArmor, TheHeroThatLeftIsNotSwallowedAgainButCanClimbBackIn) {
    RovanArmorController* suit = riddenSuit();
    hold(SDL_SCANCODE_V, true);
    frames(1);
    hold(SDL_SCANCODE_V, false);
    EXPECT_FALSE(suit->animator->getBool("isPlayable"));
    float elapsed = 0.0f;
    for (int n = 0; n < 60; ++n) {  // about four seconds standing on the suit or beside it
        framesVaried(5, elapsed);
        ASSERT_EQ(count<RovanController>(), 1) << elapsed;
        ASSERT_FALSE(suit->animator->getBool("isPlayable")) << elapsed;
    }
    // Stepping off and walking back in is entering again.
    hold(SDL_SCANCODE_LEFT, true);
    frames(90);
    hold(SDL_SCANCODE_LEFT, false);
    frames(30);
    ASSERT_EQ(count<RovanController>(), 1);
    hold(SDL_SCANCODE_RIGHT, true);
    EXPECT_GE(until([&] { return suit->animator->getBool("isPlayable"); }, 300), 0);
    hold(SDL_SCANCODE_RIGHT, false);
    frames(1);
    EXPECT_EQ(count<RovanController>(), 0);
}
