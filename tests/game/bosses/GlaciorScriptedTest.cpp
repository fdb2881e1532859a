// The scripted ice boss on a flat floor: its brain's choices, each attack's
// spawn, path and damage, its sculptures and blizzard, and its defeat.
#include <SDL2/SDL_mixer.h>

#include <cmath>

#include "GlaciorWorld.h"
#include "Game.h"
#include "enemies/SmallExplosionComponent.h"
#include "player/RovanLevelsManager.h"

namespace {

class GlaciorScripted : public GlaciorWorld {
protected:
    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }
};

}  // namespace

TEST_F(GlaciorScripted, BrainPicksTheFirstReadyAttackAndTurnsTowardsTheHero) {
    struct Case {
        const char* what;
        float dx, dy;  // boss minus hero; NAN: no hero
        bool shotCd, iceCd, dashCd, jumpCd;
        bool startFacingLeft;
        const char* next;
        bool facingLeft;
        bool dead = false;
    };
    const Case cases[] = {
        {"hero 400 left: shot, turns left", 400, 0, false, false, false, false, false, "Shoot", true},
        {"400.5 left: out of reach, dash", 400.5f, 0, false, false, false, false, false, "Dash", true},
        {"10 right: shot, turns right", -10, 0, false, false, false, false, true, "Shoot", false},
        {"60 above: nothing", 100, 60, false, false, false, false, true, "Idle", true},
        {"60 below: nothing", 100, -60, false, false, false, false, true, "Idle", true},
        {"exactly 50 above: shot", 100, 50, false, false, false, false, false, "Shoot", true},
        {"shot cooling: breath", 300, 0, true, false, false, false, false, "Ice", true},
        {"shot and breath cooling: dash", -300, 0, true, true, false, false, true, "Dash", false},
        {"550 away: dash keeps its facing", 550, 0, true, true, false, false, false, "Dash", false},
        {"450 away: dash turns", 450, 0, true, true, false, false, false, "Dash", true},
        {"only the jump ready", 300, 0, true, true, true, false, false, "JumpOrBlizzard", true},
        {"everything cooling", 100, 0, true, true, true, true, true, "Idle", true},
        {"no hero: shot facing left", NAN, 0, false, false, false, false, false, "Shoot", true},
        {"dead: nothing but death", 100, 0, false, false, false, false, true, "Death", true, true},
    };
    GlaciorController* boss = scripted();
    RovanController* hero = spawnHero(-300, kBossY);
    const EntityId heroId = hero->entityId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::isnan(c.dx)) {
            store().deleteEntity(heroId);
            store().processDeletion();
            hero = nullptr;
        } else if (hero) {
            hero->transform->posX = boss->transform->posX - c.dx;
            hero->transform->posY = boss->transform->posY - c.dy;
        }
        boss->shotCoolingDown = c.shotCd;
        boss->iceCoolingDown = c.iceCd;
        boss->dashCoolingDown = c.dashCd;
        boss->jumpCoolingDown = c.jumpCd;
        boss->facingLeft = c.startFacingLeft;
        if (c.dead) boss->health->takeDamage(10000, 0);
        boss->ia->setInitialState("Idle");
        boss->ia->update(0.0f);
        EXPECT_EQ(boss->ia->getCurrentState(), c.next);
        EXPECT_EQ(boss->facingLeft, c.facingLeft);
        EXPECT_TRUE(boss->canAct) << "the Idle action re-arms";
    }
}

TEST_F(GlaciorScripted, EveryStateGoesToDeathFirst) {
    GlaciorController* boss = scripted();
    for (const auto& [name, state] : boss->ia->states) {
        if (name == "Death") continue;
        ASSERT_FALSE(state.transitions.empty()) << name;
        EXPECT_EQ(state.transitions.front().nextState, "Death") << name << ": a dead boss never attacks again";
    }
}

TEST_F(GlaciorScripted, ShotLeavesAheadFliesLevelAndHurtsTheHero) {
    GlaciorController* boss = scripted();
    silence(boss);
    RovanController* hero = groundedHero(-300);
    face(boss, false);
    const float startHealth = hero->health->getCurrentHealth();
    boss->shoot(0.0f);
    EXPECT_TRUE(boss->shotCoolingDown);
    EXPECT_FALSE(boss->canAct);
    for (int i = 0; i < 60 && idsWith<GlaciorBulletComponent>().empty(); ++i) frames(1);
    const auto shots = idsWith<GlaciorBulletComponent>();
    ASSERT_EQ(shots.size(), 1u);
    auto* shot = store().getComponent<GlaciorBulletComponent>(shots[0]);
    EXPECT_FALSE(shot->movingRight);
    EXPECT_EQ(shot->rigidbody->velocityX, -200.0f);
    EXPECT_NEAR(at(shots[0])->posX, boss->transform->posX - 50.0f - 200.0f * kDt, 0.5f);
    EXPECT_NEAR(at(shots[0])->posY, boss->transform->posY - 9.0f, 0.5f);
    for (int i = 0; i < 120 && hero->health->getCurrentHealth() == startHealth; ++i) frames(1);
    EXPECT_LT(hero->health->getCurrentHealth(), startHealth);
    EXPECT_FALSE(boss->getBool("isShooting")) << "cleared on frame 5 of the throw";
}

TEST_F(GlaciorScripted, ShotsAreClearedOnceOutOfPlay) {
    GlaciorController* boss = scripted();
    silence(boss);
    face(boss, true);
    boss->shoot(0.0f);
    for (int i = 0; i < 60 && idsWith<GlaciorBulletComponent>().empty(); ++i) frames(1);
    const auto shots = idsWith<GlaciorBulletComponent>();
    ASSERT_EQ(shots.size(), 1u);
    at(shots[0])->posY = 20000.0f;  // far out of the level
    frames(2);
    EXPECT_FALSE(store().hasEntity(shots[0]));
}

TEST_F(GlaciorScripted, EachBreathPlacesSevenSegmentsAndLeavesTwoSculptures) {
    GlaciorController* boss = scripted();
    silence(boss);
    for (bool right : {true, false, true}) {
        SCOPED_TRACE(right ? "facing right" : "facing left");
        face(boss, right);
        const auto before = idsWith<GlaciorFrostlingComponent>();
        const float x = boss->transform->posX, y = boss->transform->posY;
        boss->iceBreath(0.0f);
        for (int i = 0; i < 120 && idsWith<GlaciorIceBulletComponent>().empty(); ++i) frames(1);
        const auto segments = idsWith<GlaciorIceBulletComponent>();
        ASSERT_EQ(segments.size(), 7u);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const float offset = 40.0f + 20.0f * static_cast<float>(i);
            EXPECT_FLOAT_EQ(at(segments[i])->posX, right ? x + offset : x - offset);
            EXPECT_FLOAT_EQ(at(segments[i])->posY, y - 9.0f);
        }
        // Sculptures appear on the segments' frame 4, 80 and 140 px out.
        std::vector<EntityId> made;
        for (int i = 0; i < 60 && made.size() < 2; ++i) {
            frames(1);
            made.clear();
            for (EntityId id : idsWith<GlaciorFrostlingComponent>())
                if (std::find(before.begin(), before.end(), id) == before.end()) made.push_back(id);
        }
        ASSERT_EQ(made.size(), 2u);
        EXPECT_NEAR(std::fabs(at(made[0])->posX - x), 80.0f, 1.0f);
        EXPECT_NEAR(std::fabs(at(made[1])->posX - x), 140.0f, 1.0f);
        EXPECT_EQ(at(made[0])->posX > x, right);
        // Delete the segments before their frame 5: the next breath still leaves its own two.
        for (EntityId id : segments) store().deleteEntity(id);
        frames(150);
        EXPECT_FALSE(boss->getBool("isIce"));
        EXPECT_TRUE(idsWith<GlaciorIceBulletComponent>().empty());
        boss->iceCoolingDown = false;
        boss->ia->setInitialState("none");
        // Clear the floor in front so the next breath is seen alone.
        for (EntityId id : made) at(id)->posX += right ? 1000.0f : -1000.0f;
    }
}

TEST_F(GlaciorScripted, DashCoversItsDistanceOnFlatGroundAndSmashesASculpture) {
    GlaciorController* boss = scripted();
    silence(boss);
    face(boss, false);
    const float x0 = boss->transform->posX;
    // A sculpture standing 150 px ahead, in the dash's path.
    const EntityId sculpture = PrefabManager::getInstance()->spawn("glaciorFrostling", store());
    at(sculpture)->posX = x0 - 150.0f;
    at(sculpture)->posY = kFloorTop - 40.0f;
    frames(30);
    ASSERT_TRUE(store().hasEntity(sculpture));
    boss->manageDash(0.0f);
    EXPECT_TRUE(boss->getBool("isDashing"));
    varied(1.3f);
    EXPECT_FALSE(boss->getBool("isDashing"));
    EXPECT_EQ(boss->rigidbody->velocityX, 0.0f);
    EXPECT_NEAR(x0 - boss->transform->posX, 200.0f, 12.0f) << "200 px/s for 1 s";
    EXPECT_FALSE(store().hasEntity(sculpture)) << "smashed on the way";
    EXPECT_TRUE(boss->getBool("isGrounded"));
}

TEST_F(GlaciorScripted, JumpDriftsTowardsItsFacingAndLands) {
    GlaciorController* boss = scripted();
    silence(boss);
    face(boss, true);
    const float x0 = boss->transform->posX, y0 = boss->transform->posY;
    boss->roll = [] { return 8; };  // even: a plain jump
    boss->canAct = true;
    boss->ia->setInitialState("JumpOrBlizzard");
    boss->ia->update(0.0f);
    EXPECT_FALSE(boss->canAct);
    EXPECT_FALSE(boss->getBool("isGrounded"));
    EXPECT_EQ(boss->blizzardPending, false);
    frames(3);
    EXPECT_EQ(boss->rigidbody->velocityX, 300.0f) << "in the air it drifts at 300 px/s";
    float top = y0;
    for (int i = 0; i < 240 && !boss->getBool("isGrounded"); ++i) {
        frames(1);
        top = std::min(top, boss->transform->posY);
    }
    EXPECT_TRUE(boss->getBool("isGrounded"));
    EXPECT_LT(top, y0 - 100.0f);
    EXPECT_GT(boss->transform->posX, x0 + 150.0f);
    frames(2);
    EXPECT_EQ(boss->rigidbody->velocityX, 0.0f) << "still on the ground";
}

TEST_F(GlaciorScripted, BlizzardHoversMakesOneStormAndSculpturesSlideWhileItBlows) {
    GlaciorController* boss = scripted();
    silence(boss);
    face(boss, false);
    // One sculpture on each side of the boss, each facing away from it.
    EntityId sculptures[2];
    for (int i = 0; i < 2; ++i) {
        sculptures[i] = PrefabManager::getInstance()->spawn("glaciorFrostling", store());
        at(sculptures[i])->posX = boss->transform->posX + (i ? 200.0f : -200.0f);
        at(sculptures[i])->posY = kFloorTop - 40.0f;
        auto* s = store().getComponent<GlaciorFrostlingComponent>(sculptures[i]);
        s->facingRight = i == 1;
        s->start();
    }
    frames(20);
    boss->roll = [] { return 7; };  // odd: a blizzard
    boss->canAct = true;
    boss->ia->setInitialState("JumpOrBlizzard");
    boss->ia->update(0.0f);
    ASSERT_TRUE(boss->blizzardPending);

    for (int i = 0; i < 120 && !boss->getBool("isBlizzard"); ++i) frames(1);
    ASSERT_TRUE(boss->getBool("isBlizzard"));
    frames(1);
    EXPECT_EQ(boss->rigidbody->gravity, 0.0f);
    EXPECT_EQ(boss->rigidbody->velocityY, 0.0f);
    const float hoverY = boss->transform->posY;

    for (int i = 0; i < 60 && idsWith<GlaciorBlizzardComponent>().empty(); ++i) frames(1);
    const auto storms = idsWith<GlaciorBlizzardComponent>();
    ASSERT_EQ(storms.size(), 1u);
    EXPECT_EQ(boss->blizzardEntity, storms[0]);
    EXPECT_FLOAT_EQ(at(storms[0])->posX, 4285.0f);
    EXPECT_FLOAT_EQ(at(storms[0])->posY, -1301.0f);
    // A repeated start() during the storm keeps it the boss's to remove.
    boss->start();
    silence(boss);
    const float left0 = at(sculptures[0])->posX, right0 = at(sculptures[1])->posX;
    frames(20);
    EXPECT_FLOAT_EQ(boss->transform->posY, hoverY) << "hangs still";
    EXPECT_LT(at(sculptures[0])->posX, left0 - 40.0f) << "slides away from the boss";
    EXPECT_GT(at(sculptures[1])->posX, right0 + 40.0f);
    EXPECT_EQ(idsWith<GlaciorBlizzardComponent>().size(), 1u) << "one storm per attack";

    for (int i = 0; i < 240 && !boss->getBool("isGrounded"); ++i) frames(1);
    ASSERT_TRUE(boss->getBool("isGrounded"));
    frames(2);
    EXPECT_TRUE(idsWith<GlaciorBlizzardComponent>().empty()) << "removed when the boss falls";
    EXPECT_EQ(boss->blizzardEntity, GlaciorBody::noEntity);
    for (EntityId id : sculptures) {
        ASSERT_TRUE(store().hasEntity(id));
        EXPECT_FALSE(store().getComponent<GlaciorFrostlingComponent>(id)->sliding);
    }
    EXPECT_EQ(boss->rigidbody->gravity, 9.8f);
}

TEST_F(GlaciorScripted, HeroShotsHurtTheBossAndSculpturesByTag) {
    struct Case {
        const char* tag;
        float damage;
    };
    const Case cases[] = {{"rovanBullet", 35}, {"rovanMediumBullet", 50}, {"rovanStrongBullet", 100}, {"Terrain", 0},
                          {"EnemyBullet", 0}};
    GlaciorController* boss = scripted();
    const EntityId sculpture = PrefabManager::getInstance()->spawn("glaciorFrostling", store());
    at(sculpture)->posX = 900.0f;
    auto* ice = store().getComponent<GlaciorFrostlingComponent>(sculpture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const float before = boss->health->getCurrentHealth();
        boss->onCollisionEnter(colliderTagged(c.tag), CollisionResult{});
        EXPECT_EQ(before - boss->health->getCurrentHealth(), c.damage);
        ice->health->heal(1000);
        const float iceBefore = ice->health->getCurrentHealth();
        store().getComponent<Collider>(sculpture)->onCollisionEnter(colliderTagged(c.tag), CollisionResult{});
        EXPECT_EQ(iceBefore - ice->health->getCurrentHealth(), std::min(c.damage, iceBefore));
    }
}

TEST_F(GlaciorScripted, APlainShotBreaksASculptureAndABossShotBreaksOnOne) {
    GlaciorController* boss = scripted();
    silence(boss);
    face(boss, false);
    const EntityId sculpture = PrefabManager::getInstance()->spawn("glaciorFrostling", store());
    at(sculpture)->posX = boss->transform->posX - 250.0f;
    at(sculpture)->posY = kFloorTop - 40.0f;
    frames(20);
    auto* ice = store().getComponent<GlaciorFrostlingComponent>(sculpture);
    EXPECT_EQ(ice->health->getCurrentHealth(), 30.0f);

    boss->shoot(0.0f);
    for (int i = 0; i < 90 && idsWith<GlaciorBulletComponent>().empty(); ++i) frames(1);
    const auto shots = idsWith<GlaciorBulletComponent>();
    ASSERT_EQ(shots.size(), 1u);
    for (int i = 0; i < 120 && store().hasEntity(shots[0]); ++i) frames(1);
    EXPECT_FALSE(store().hasEntity(shots[0])) << "broke on the sculpture";
    EXPECT_TRUE(store().hasEntity(sculpture));
    EXPECT_EQ(ice->health->getCurrentHealth(), 30.0f) << "the sculpture is unharmed";

    store().getComponent<Collider>(sculpture)->onCollisionEnter(colliderTagged("rovanBullet"), CollisionResult{});
    EXPECT_TRUE(store().hasEntity(sculpture));
    frames(1);
    EXPECT_FALSE(store().hasEntity(sculpture)) << "35 breaks 30 health";
}

TEST_F(GlaciorScripted, DefeatExplodesStopsTheMusicAndAsksOnceForTheStageSelect) {
    GlaciorController* boss = scripted(100.0f);
    EXPECT_TRUE(AudioManager::getInstance()->isMusicPlaying()) << "the boss music plays";
    const EntityId id = boss->entityId;
    const float x = boss->transform->posX, y = boss->transform->posY;
    boss->ia->setInitialState("Idle");
    boss->health->takeDamage(10000, 0);
    frames(3);
    EXPECT_FALSE(store().hasEntity(id));
    const auto explosions = idsWith<SmallExplosionComponent>();
    ASSERT_EQ(explosions.size(), 1u) << "one explosion: the defeat ran once";
    EXPECT_FLOAT_EQ(at(explosions[0])->posX, x);
    EXPECT_FLOAT_EQ(at(explosions[0])->posY, y);
    EXPECT_FALSE(AudioManager::getInstance()->isMusicPlaying());
    RovanLevelsManager* fader = RovanLevelsManager::getInstance();
    EXPECT_TRUE(fader->transitioning);
    EXPECT_EQ(fader->sceneToLoad, "levelSelectorMenu");
    EXPECT_EQ(fader->sceneToRemove, "testLevel");
    EXPECT_EQ(fader->fadeSpeed, 170.0f);
}
