/*
 * Checks the hero's firing: a press of X fires a small shot at once, and the charge time at
 * release decides whether a medium or strong shot follows. Shots are counted by the bullet
 * component each live entity carries. Holding X also shows a charge glow entity and plays a charge
 * sound on an SDL_mixer channel that the hero records. The sound tests need a working audio
 * device, and one of them runs in real time with SDL_Delay.
 */
#include <SDL2/SDL_mixer.h>

#include "SpriteRenderer.h"
#include "game/player/HeroWorld.h"
#include "player/RovanBulletComponent.h"
#include "player/RovanChargeComponent.h"
#include "player/RovanMediumBulletComponent.h"
#include "player/RovanStrongBulletComponent.h"

namespace {

// Counts of live small, medium and strong shots; the defaulted == and the stream operator let
// EXPECT_EQ compare them and print the counts.
struct Shots {
    int small, medium, strong;
    bool operator==(const Shots&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shots& s) {
    return out << "{" << s.small << ", " << s.medium << ", " << s.strong << "}";
}

class RovanWeapons : public HeroWorld {
protected:
    Shots shots() {
        return {count<RovanBulletComponent>(), count<RovanMediumBulletComponent>(),
                count<RovanStrongBulletComponent>()};
    }
    // Reads the alpha of the first charge glow found, so at least one must exist.
    int glowAlpha() { return first<RovanChargeComponent>()->animator->spriteRenderer->alpha; }
};

}  // namespace

// The holds are 0.25 s, giving no extra shot and no glow, 1 s, giving a medium shot with a full
// glow, and 2 s, giving a strong shot. secondCharge is expected only past 1.5 s.
TEST_F(RovanWeapons, AHoldDecidesTheShotReleased) {
    struct Case {
        float seconds;
        Shots onRelease;  // shots added by the release
        int glowWhileHeld;
    };
    const Case cases[] = {{0.25f, {0, 0, 0}, 0}, {1.0f, {0, 1, 0}, 255}, {2.0f, {0, 0, 1}, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        RovanController* hero = groundedHero();
        ASSERT_EQ(hero->chargeTime, 0.0f);
        const Shots before = shots();
        hold(SDL_SCANCODE_X, true);
        frames(1);
        EXPECT_EQ(shots(), (Shots{before.small + 1, before.medium, before.strong})) << "the press fires at once";
        // The press frame already counts as one, so 1 s at kDt means 59 more frames here.
        frames(static_cast<int>(c.seconds / kDt) - 1);
        EXPECT_EQ(glowAlpha(), c.glowWhileHeld);
        EXPECT_EQ(first<RovanChargeComponent>()->animator->getBool("secondCharge"), c.seconds > 1.5f);
        EXPECT_TRUE(hero->chargeSoundActive);
        hold(SDL_SCANCODE_X, false);
        frames(1);
        const Shots after = shots();
        EXPECT_EQ(after, (Shots{before.small + 1, before.medium + c.onRelease.medium,
                                before.strong + c.onRelease.strong}));
        EXPECT_EQ(glowAlpha(), 0) << "the glow hides with the shot";
        EXPECT_FALSE(hero->chargeSoundActive);
        // Above 0.3 s the release clears chargeTime to 0.
        EXPECT_EQ(hero->chargeTime, c.seconds > 0.3f ? 0.0f : hero->chargeTime);
        hero->removeRovan();
        frames(1);
    }
}

// Facing alone decides the direction in the open, but touching a wall reverses it, so the shot
// always leaves away from the wall.
TEST_F(RovanWeapons, ShotsLeaveAheadOrAwayFromTheWall) {
    struct Case {
        int flip;
        bool wall;
        float dx, vx;
    };
    // Each row gives the spawn offset of ±60 px and the speed of ±500; the shot also starts 4 px
    // above the hero.
    const Case cases[] = {{0, false, 60, 500}, {1, false, -60, -500}, {0, true, -60, -500}, {1, true, 60, 500}};
    RovanController* hero = spawnHero(100.0f, -3000.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flip) + (c.wall ? " wall" : ""));
        hero->animator->spriteRenderer->flip = c.flip;
        hero->animator->setBool("touchingWall", c.wall);
        hero->initializeStrongBullet();
        // initializeStrongBullet creates the newest entity, which getLast returns.
        const EntityId id = store().getLast();
        auto* shot = store().getComponent<RovanStrongBulletComponent>(id);
        ASSERT_NE(shot, nullptr);
        EXPECT_FLOAT_EQ(shot->transform->posX, hero->transform->posX + c.dx);
        EXPECT_FLOAT_EQ(shot->transform->posY, hero->transform->posY - 4.0f);
        EXPECT_FLOAT_EQ(shot->rigidbody->velocityX, c.vx);
        EXPECT_EQ(shot->animator->spriteRenderer->flip, c.vx > 0 ? 0 : 1);
    }
}

// Spawns each bullet prefab and checks that its collider is a trigger tagged with the prefab name
// and that its body is kinematic.
TEST_F(RovanWeapons, ShotsStopOnlyOnTheEnemySideAndGoAtTheirImpactFrame) {
    struct Case {
        const char* prefab;
        const char* tag;
        bool impacts;
    };
    // Enemy, Igloo and Frostling contacts stop the shot (vx becomes 0) and remove it within 30
    // frames; Terrain and Player contacts leave it moving and alive.
    const Case cases[] = {{"rovanBullet", "Terrain", false},   {"rovanBullet", "Enemy", true},
                          {"rovanMediumBullet", "Igloo", true}, {"rovanStrongBullet", "Frostling", true},
                          {"rovanStrongBullet", "Player", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + " on " + c.tag);
        const EntityId id = PrefabManager::getInstance()->spawn(c.prefab, store());
        auto* collider = store().getComponent<Collider>(id);
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->getTag(), c.prefab);
        EXPECT_TRUE(collider->isTriggerCol());
        auto* body = store().getComponent<Rigidbody>(id);
        EXPECT_TRUE(body->kinematic);
        ASSERT_TRUE(collider->onCollisionEnter);
        collider->onCollisionEnter(colliderTagged(c.tag), CollisionResult{});
        EXPECT_EQ(body->velocityX == 0.0f, c.impacts);
        frames(30);
        EXPECT_EQ(store().hasEntity(id), !c.impacts);
        // A shot that survived is deleted so later rows count from a clean store.
        if (store().hasEntity(id)) store().deleteEntity(id);
    }
}

// Two holds of 8 frames, each followed by 15 released frames, fire two small shots and leave 16
// frames of charge.
TEST_F(RovanWeapons, CooldownAndShortHoldsAddUp) {
    RovanController* hero = groundedHero();
    // Holds released below 0.3 s of charge keep their time; the next hold adds to it.
    for (int i = 0; i < 2; ++i) {
        hold(SDL_SCANCODE_X, true);
        frames(8);
        hold(SDL_SCANCODE_X, false);
        frames(15);
    }
    // Worked: 2 × (8 − 1) held frames plus the 2 release frames give 16 × kDt.
    EXPECT_NEAR(hero->chargeTime, 16 * kDt, 1e-4f) << "the press frames do not count, the release frames do";
    EXPECT_EQ(shots(), (Shots{2, 0, 0}));
    hold(SDL_SCANCODE_X, true);
    frames(40);
    hold(SDL_SCANCODE_X, false);
    frames(1);
    // 16 kept frames plus 40 held frames make 56 frames, about 0.93 s, enough for a medium shot.
    EXPECT_EQ(shots(), (Shots{3, 1, 0})) << "0.27 s kept plus 0.67 s held give a medium shot";
    EXPECT_EQ(hero->chargeTime, 0.0f);

    // A running shootTimer blocks the shot of the press, but the charge sound still starts.
    hero->shootTimer = 0.1f;  // cooldown running: a press fires nothing
    hero->chargeTime = 0.0f;
    hold(SDL_SCANCODE_X, true);
    frames(1);
    EXPECT_EQ(shots(), (Shots{3, 1, 0}));
    EXPECT_TRUE(hero->chargeSoundActive);
}

// chargeChannel stays -1 until a charge begins.
TEST_F(RovanWeapons, ChargeSoundStopsWithTheHeroAndNeverHaltsOtherChannels) {
    RovanController* hero = groundedHero();
    ASSERT_GT(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the test needs an (idle) audio device";
    EXPECT_EQ(hero->chargeChannel, -1) << "no channel before any charge";

    // Some other looping sound; a release with no charge channel must leave it alone.
    const int other = AudioManager::getInstance()->playSound("charge_loop", -1, 7);
    ASSERT_EQ(other, 7);
    // Marking the sound active with no key held makes the next frame clear the flag while channel
    // 7 keeps playing.
    hero->chargeSoundActive = true;
    frames(1);
    EXPECT_FALSE(hero->chargeSoundActive);
    EXPECT_TRUE(Mix_Playing(other));
    Mix_HaltChannel(other);

    hold(SDL_SCANCODE_X, true);
    frames(30);
    // After 30 held frames the hero owns a playing channel and exactly one glow exists.
    const int channel = hero->chargeChannel;
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    EXPECT_EQ(count<RovanChargeComponent>(), 1);

    hero->removeRovan();  // climbing into the suit or the last frame of "dead"
    // The channel stops at once on removeRovan, before any frame runs; the glow and the controller
    // go with the next frame.
    EXPECT_FALSE(Mix_Playing(channel));
    frames(1);
    EXPECT_EQ(count<RovanChargeComponent>(), 0) << "the glow goes with its hero";
    EXPECT_EQ(count<RovanController>(), 0);
}

// Holds the charge in real time, about 10 ms per frame, until the looping chunk replaces the first
// one, then deactivates the level with X still held.
TEST_F(RovanWeapons, ChargeSoundFadesOutWhenTheLevelStopsUpdating) {
    RovanController* hero = groundedHero();
    hold(SDL_SCANCODE_X, true);
    frames(2);  // the shot of the press stops the first charge sound; the next frame starts it again
    ASSERT_GE(hero->chargeChannel, 0);
    // Hold in real time until the one-shot charge sound has given way to the endless loop.
    const Mix_Chunk* start = Mix_GetChunk(hero->chargeChannel);
    // Waits at most 300 frames for the chunk on the channel to change.
    for (int i = 0; i < 300 && Mix_GetChunk(hero->chargeChannel) == start; ++i) {
        frames(1);
        SDL_Delay(10);
    }
    const int channel = hero->chargeChannel;
    ASSERT_NE(Mix_GetChunk(channel), start);
    for (int i = 0; i < 60; ++i) {  // longer than the loop itself: it is looping
        frames(1);
        SDL_Delay(10);
    }
    ASSERT_EQ(hero->chargeChannel, channel);
    ASSERT_TRUE(Mix_Playing(channel));
    // Paused or removed: the hero stops updating while the key is still held.
    level().deactivate();
    // Polls every 50 ms for up to 2 s for the channel to go silent.
    for (int waited = 0; waited < 2000 && Mix_Playing(channel); waited += 50) SDL_Delay(50);
    EXPECT_FALSE(Mix_Playing(channel)) << "a looping charge sound would play on for ever";
    // After reactivation one frame is enough for the hero's current channel to play again.
    level().activate();
    frames(1);
    EXPECT_TRUE(Mix_Playing(hero->chargeChannel)) << "resumed and still held: the loop plays again";
}

// Four rounds each spawn a hero, call start a second time and run two frames; each round must end
// with one glow, and none may remain at the end.
TEST_F(RovanWeapons, NewHeroesDoNotPileUpGlows) {
    for (int i = 0; i < 4; ++i) {
        RovanController* hero = spawnHero(0.0f, 300.0f);
        hero->start();  // a repeated start makes no second glow
        frames(2);
        EXPECT_EQ(count<RovanChargeComponent>(), 1);
        hero->removeRovan();
        frames(1);
    }
    EXPECT_EQ(count<RovanChargeComponent>(), 0);
}
