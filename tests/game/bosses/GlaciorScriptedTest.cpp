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
    // One Game is built and registro() called on it before the first test of the suite.
    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }
};

}  // namespace

TEST_F(GlaciorScripted, BrainPicksTheFirstReadyAttackAndTurnsTowardsTheHero) {
    // Each case is one decision: the hero is put dx to the left of and dy above the boss (posX =
    // boss - dx, posY = boss - dy, y growing downward), the cooldowns and facing are set, and one
    // update from Idle must reach state next with facing facingLeft.
    struct Case {
        const char* what;
        float dx, dy;  // boss minus hero; NAN: no hero
        bool shotCd, iceCd, dashCd, jumpCd;
        bool startFacingLeft;
        const char* next;
        bool facingLeft;
        bool dead = false;
    };
    // The rows pin the rules: the shot reaches 400 px but not 400.5; a hero 60 px off vertically
    // gets Idle even with every attack ready; the order is shot, breath, dash, then
    // JumpOrBlizzard; a dash turns the boss for a hero 450 px away but not 550. Row order matters:
    // the no-hero row deletes the hero for good, and the dead row comes last because the damage
    // stays.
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
        // processDeletion removes the hero at once, so this row's update already finds no hero;
        // the rows after it skip the positioning.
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
        // Each row starts from Idle and runs exactly one update with a zero step, so only the
        // decision is tested.
        boss->ia->setInitialState("Idle");
        boss->ia->update(0.0f);
        EXPECT_EQ(boss->ia->getCurrentState(), c.next);
        EXPECT_EQ(boss->facingLeft, c.facingLeft);
        EXPECT_TRUE(boss->canAct) << "the Idle action re-arms";
    }
}

TEST_F(GlaciorScripted, EveryStateGoesToDeathFirst) {
    GlaciorController* boss = scripted();
    // front() must be Death: in each state but Death itself, the move to Death is checked before
    // any attack.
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
    // shoot() sets the cooldown and spends canAct at once, but the bullet entity appears only some
    // frames later, hence the bounded wait.
    boss->shoot(0.0f);
    EXPECT_TRUE(boss->shotCoolingDown);
    EXPECT_FALSE(boss->canAct);
    for (int i = 0; i < 60 && idsWith<GlaciorBulletComponent>().empty(); ++i) frames(1);
    const auto shots = idsWith<GlaciorBulletComponent>();
    ASSERT_EQ(shots.size(), 1u);
    auto* shot = store().getComponent<GlaciorBulletComponent>(shots[0]);
    EXPECT_FALSE(shot->movingRight);
    EXPECT_EQ(shot->rigidbody->velocityX, -200.0f);
    // The shot starts 50 px ahead of the boss's centre and 9 px above it; it is first seen after
    // one frame of travel at 200 px/s, which is taken off x.
    EXPECT_NEAR(at(shots[0])->posX, boss->transform->posX - 50.0f - 200.0f * kDt, 0.5f);
    EXPECT_NEAR(at(shots[0])->posY, boss->transform->posY - 9.0f, 0.5f);
    // From its start the shot has 250 px to the hero at -300, about 1.25 s at 200 px/s.
    for (int i = 0; i < 120 && hero->health->getCurrentHealth() == startHealth; ++i) frames(1);
    EXPECT_LT(hero->health->getCurrentHealth(), startHealth);
    EXPECT_FALSE(boss->getBool("isShooting")) << "cleared on frame 5 of the throw";
}

TEST_F(GlaciorScripted, ShotsAreClearedOnceOutOfPlay) {
    GlaciorController* boss = scripted();
    addView(0, 300);  // out of play is measured from the view
    face(boss, true);
    boss->shoot(0.0f);
    for (int i = 0; i < 60 && idsWith<GlaciorBulletComponent>().empty(); ++i) frames(1);
    const auto shots = idsWith<GlaciorBulletComponent>();
    ASSERT_EQ(shots.size(), 1u);
    // Pushed far below the level, the shot is out of play relative to the view added above, and
    // the next frames must delete it.
    at(shots[0])->posY = 20000.0f;  // far out of the level
    frames(2);
    EXPECT_FALSE(store().hasEntity(shots[0]));
}

TEST_F(GlaciorScripted, EachBreathPlacesSevenSegmentsAndLeavesTwoSculptures) {
    GlaciorController* boss = scripted();
    silence(boss);
    // Right, left, then right again: the third breath checks that the boss breathes again once its
    // cooldown and state are reset at the end of the loop.
    for (bool right : {true, false, true}) {
        SCOPED_TRACE(right ? "facing right" : "facing left");
        face(boss, right);
        // The sculptures already present are kept so that the new ones can be told apart below.
        const auto before = idsWith<GlaciorFrostlingComponent>();
        const float x = boss->transform->posX, y = boss->transform->posY;
        boss->iceBreath(0.0f);
        for (int i = 0; i < 120 && idsWith<GlaciorIceBulletComponent>().empty(); ++i) frames(1);
        const auto segments = idsWith<GlaciorIceBulletComponent>();
        ASSERT_EQ(segments.size(), 7u);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            // The test takes idsWith's order as the order the segments were laid: segment i sits
            // 40 + 20 * i px ahead, from 40 px for the first to 160 px for the seventh.
            const float offset = 40.0f + 20.0f * static_cast<float>(i);
            EXPECT_FLOAT_EQ(at(segments[i])->posX, right ? x + offset : x - offset);
            EXPECT_FLOAT_EQ(at(segments[i])->posY, y - 9.0f);
        }
        // Sculptures appear on the segments' frame 4, 80 and 140 px out.
        std::vector<EntityId> made;
        for (int i = 0; i < 60 && made.size() < 2; ++i) {
            frames(1);
            // made is rebuilt from scratch each frame, so it holds every new sculpture seen so
            // far, and the loop ends once there are two.
            made.clear();
            for (EntityId id : idsWith<GlaciorFrostlingComponent>())
                if (std::find(before.begin(), before.end(), id) == before.end()) made.push_back(id);
        }
        ASSERT_EQ(made.size(), 2u);
        // 80 and 140 px are the offsets of segments 2 and 5: 40 + 20 * 2 and 40 + 20 * 5.
        EXPECT_NEAR(std::fabs(at(made[0])->posX - x), 80.0f, 1.0f);
        EXPECT_NEAR(std::fabs(at(made[1])->posX - x), 140.0f, 1.0f);
        EXPECT_EQ(at(made[0])->posX > x, right);
        // Delete the segments before their frame 5: the next breath still leaves its own two.
        for (EntityId id : segments) store().deleteEntity(id);
        // 150 frames let the breath finish; after them no segment may remain.
        frames(150);
        EXPECT_FALSE(boss->getBool("isIce"));
        EXPECT_TRUE(idsWith<GlaciorIceBulletComponent>().empty());
        boss->iceCoolingDown = false;
        // Keeps the brain frozen so that the next breath comes only from the direct call.
        boss->ia->setInitialState("none");
        // Clear the floor in front so the next breath is seen alone.
        for (EntityId id : made) at(id)->posX += right ? 1000.0f : -1000.0f;
    }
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
        // onCollisionEnter is called directly with a collider of the given tag, so no movement or
        // contact is needed.
        boss->onCollisionEnter(colliderTagged(c.tag), CollisionResult{});
        EXPECT_EQ(before - boss->health->getCurrentHealth(), c.damage);
        // The sculpture is healed before each case and its loss is capped by what it had: at 30
        // health a 35 shot takes 30. No frame runs in this loop, so a broken sculpture is not yet
        // removed and stays usable for the next case.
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
    // Twenty frames let the sculpture settle on the floor before its health, 30, is checked.
    frames(20);
    auto* ice = store().getComponent<GlaciorFrostlingComponent>(sculpture);
    EXPECT_EQ(ice->health->getCurrentHealth(), 30.0f);

    boss->shoot(0.0f);
    for (int i = 0; i < 90 && idsWith<GlaciorBulletComponent>().empty(); ++i) frames(1);
    const auto shots = idsWith<GlaciorBulletComponent>();
    ASSERT_EQ(shots.size(), 1u);
    // The boss's own shot must end on the sculpture 250 px ahead and leave its health as it was.
    for (int i = 0; i < 120 && store().hasEntity(shots[0]); ++i) frames(1);
    EXPECT_FALSE(store().hasEntity(shots[0])) << "broke on the sculpture";
    EXPECT_TRUE(store().hasEntity(sculpture));
    EXPECT_EQ(ice->health->getCurrentHealth(), 30.0f) << "the sculpture is unharmed";

    store().getComponent<Collider>(sculpture)->onCollisionEnter(colliderTagged("rovanBullet"), CollisionResult{});
    // Removal waits for the next frame: the entity is still there right after the hit.
    EXPECT_TRUE(store().hasEntity(sculpture));
    frames(1);
    EXPECT_FALSE(store().hasEntity(sculpture)) << "35 breaks 30 health";
}

TEST_F(GlaciorScripted, DefeatExplodesStopsTheMusicAndAsksOnceForTheStageSelect) {
    GlaciorController* boss = scripted(100.0f);
    EXPECT_TRUE(AudioManager::getInstance()->isMusicPlaying()) << "the boss music plays";
    const EntityId id = boss->entityId;
    // The id and position are read before the killing blow, so the check after it does not need
    // the boss's pointer.
    const float x = boss->transform->posX, y = boss->transform->posY;
    // Idle lets the brain run again, so its Death transition can act on the damage.
    boss->ia->setInitialState("Idle");
    boss->health->takeDamage(10000, 0);
    frames(3);
    expectDefeated(id, x, y);
}
