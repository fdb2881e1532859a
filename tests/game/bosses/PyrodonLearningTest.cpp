// The learning fire boss: its jump gate, its reward from the hero's health,
// its table saved while it fights and loaded at the next fight, and what it
// learns against a scripted hero.
#include <filesystem>
#include <fstream>
#include <numeric>

#include "PyrodonWorld.h"
#include "Game.h"
#include "bosses/PyrodonAdvancedIA.h"

namespace fs = std::filesystem;

namespace {

class PyrodonLearning : public PyrodonWorld {
protected:
    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }

    // Q-learning stopped (an unknown state makes its update do nothing), so a test drives the body alone.
    static void freeze(PyrodonAdvancedIA* boss) { boss->ia->currentState = "frozen"; }

    PyrodonAdvancedIA* learning(float x = 0.0f) {
        return readyBoss<PyrodonAdvancedIA>("pyrodonAdvancedIA", x, [](PyrodonAdvancedIA* b) { freeze(b); });
    }

    static void act(PyrodonAdvancedIA* boss, const std::string& action) {
        boss->ia->states.at("Idle").actionCallbacks.at(action)(nullptr, kDt);
    }
};

}  // namespace

TEST_F(PyrodonLearning, JumpsOnlyArmedAndOnTheGround) {
    struct Case {
        bool armed, ground, jumps;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.armed) + std::to_string(c.ground));
        PyrodonAdvancedIA* boss = learning(0.0f);
        RovanController* hero = groundedHero(-200.0f);
        hero->invulnerabilityTimer = 1000.0f;
        boss->armed = c.armed;
        boss->touchingGround = c.ground;
        act(boss, "Jump");
        EXPECT_EQ(boss->getBool("isJumping"), c.jumps);
        EXPECT_EQ(boss->rigidbody->velocityY < 0.0f, c.jumps);
        if (c.jumps) {
            EXPECT_FLOAT_EQ(boss->rigidbody->velocityX, -200.0f) << "at the hero";
            EXPECT_FALSE(boss->facingRight());
            EXPECT_FALSE(boss->armed);
        }
        store().deleteEntity(boss->entityId);
        store().deleteEntity(hero->entityId);
        frames(1);
    }
}

// Take-off: the ground ray still reaches the floor, which must not re-arm the
// jump in mid-air; the landing does, 0.5 s later.
TEST_F(PyrodonLearning, OnlyALandingReArmsTheJump) {
    PyrodonAdvancedIA* boss = learning(0.0f);
    RovanController* hero = groundedHero(300.0f);
    hero->invulnerabilityTimer = 1000.0f;
    boss->armed = true;
    act(boss, "Jump");
    bool armedRising = false, rose = false;
    ASSERT_TRUE(variedUntil(
        [&] {
            const bool rising = boss->rigidbody->velocityY < 0.0f;
            rose = rose || boss->transform->posY < kBossY - 5.0f;
            armedRising = armedRising || (rising && (boss->armed || boss->touchingGround));
            return rose && boss->touchingGround;
        },
        3.0f));
    EXPECT_FALSE(armedRising);
    EXPECT_TRUE(boss->rearmPending);
    EXPECT_EQ(boss->rigidbody->velocityX, 0.0f) << "no slide after the landing";
    EXPECT_NEAR(boss->transform->posX, 300.0f, 40.0f);
    float waited = 0.0f;
    while (!boss->armed && waited < 1.0f) {
        frames(1);
        waited += kDt;
    }
    EXPECT_NEAR(waited, 0.5f, 0.05f) << "re-armed 0.5 s after the landing";
}

TEST_F(PyrodonLearning, AThrowDisarmsTheJumpUntilHalfASecondAfterItsEnd) {
    PyrodonAdvancedIA* boss = learning(0.0f);
    RovanController* hero = groundedHero(-300.0f);
    hero->invulnerabilityTimer = 1000.0f;
    boss->armed = true;
    act(boss, "ShootFire");
    EXPECT_TRUE(boss->getBool("isShootingFire"));
    ASSERT_TRUE(variedUntil([&] { return !idsWith<FireComponent>().empty(); }, 1.0f));
    EXPECT_FALSE(boss->armed);
    act(boss, "Jump");
    EXPECT_FALSE(boss->getBool("isJumping")) << "refused while throwing";
    ASSERT_TRUE(variedUntil([&] { return !boss->getBool("isShootingFire"); }, 1.0f));
    float waited = 0.0f;
    while (!boss->armed && waited < 1.0f) {
        frames(1);
        waited += kDt;
    }
    EXPECT_NEAR(waited, 0.5f, 0.05f);
    act(boss, "Jump");
    EXPECT_TRUE(boss->getBool("isJumping"));
}

TEST_F(PyrodonLearning, RewardsTheFrameAfterTheHeroLostHealth) {
    PyrodonAdvancedIA* boss = learning(0.0f);
    RovanController* hero = groundedHero(-300.0f);
    frames(1);
    const auto reward = [&](const char* action) { return boss->ia->computeReward("Idle", action, kDt); };
    for (const char* action : {"Jump", "ShootLava", "ShootFire", "Stay"}) EXPECT_EQ(reward(action), -30.0f);
    EXPECT_EQ(boss->ia->computeReward("Other", "Stay", kDt), -1.0f);
    hero->health->takeDamage(10, 0);
    frames(1);
    for (const char* action : {"Jump", "ShootLava", "ShootFire", "Stay"}) EXPECT_EQ(reward(action), 16.0f);
    frames(1);
    EXPECT_EQ(reward("Stay"), -30.0f) << "only the frame after it fell";
    store().deleteEntity(hero->entityId);
    frames(2);
    EXPECT_EQ(reward("Stay"), -30.0f) << "no hero";
    act(boss, "ShootFire");
    EXPECT_FALSE(boss->getBool("isShootingFire")) << "no hero, no throw";

    // From a fresh table the first reward -30 makes the chosen value -3.
    boss->ia->qTable[{"Idle", "Stay"}] = 0.0f;
    boss->ia->vTable["Idle"] = 0.0f;
    boss->ia->updateQTable("Idle", "Stay", reward("Stay"), "Idle");
    EXPECT_FLOAT_EQ(boss->ia->getQValue("Idle", "Stay"), -3.0f);
}

TEST_F(PyrodonLearning, TableIsSavedEveryThreeSecondsAndKeptForTheNextFight) {
    const fs::path table = dir.path / PyrodonAdvancedIA::qTableFile;
    fs::remove(table);
    PyrodonAdvancedIA* boss = spawnBoss<PyrodonAdvancedIA>("pyrodonAdvancedIA", 0.0f, kBossY - 10.0f);
    freeze(boss);
    EXPECT_EQ(boss->ia->qTableFile, PyrodonAdvancedIA::qTableFile) << "loaded from the file it saves";
    boss->ia->qTable[{"Idle", "ShootFire"}] = 7.5f;
    boss->ia->qTable[{"Idle", "Stay"}] = -12.25f;
    frames(170);  // 2.83 s
    EXPECT_FALSE(fs::exists(table)) << "the first save comes 3 s after the spawn";
    frames(12);
    ASSERT_TRUE(fs::exists(table));
    std::ifstream in(table);
    const auto saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved.at("q_table").size(), boss->ia->qTable.size());

    // The next fight: a new boss reads the table when it starts.
    store().deleteEntity(boss->entityId);
    frames(1);
    PyrodonAdvancedIA* next = spawnBoss<PyrodonAdvancedIA>("pyrodonAdvancedIA", 0.0f, kBossY - 10.0f);
    EXPECT_EQ(next->ia->getQValue("Idle", "ShootFire"), 7.5f);
    EXPECT_EQ(next->ia->getQValue("Idle", "Stay"), -12.25f);
    for (const char* action : {"Jump", "ShootLava", "ShootFire", "Stay"})
        EXPECT_EQ(next->ia->qTable.count({"Idle", action}), 1u) << action << " is declared and kept";
}

// Headless fights against a scripted hero that stands and takes what comes: a
// boss whose attacks reach the hero holds higher values than one whose attacks
// never hurt (the same hero, kept invulnerable), every frame of which is
// punished. The reward goes to the action chosen in the frame after the hit.
TEST_F(PyrodonLearning, LearnedValuesRiseWhenTheAttacksHurt) {
    // The mean value of the four actions, averaged over the whole fight.
    const auto fight = [&](bool hurtable) {
        PyrodonAdvancedIA* boss = spawnBoss<PyrodonAdvancedIA>("pyrodonAdvancedIA", 0.0f, kBossY - 10.0f);
        boss->ia->seed(5);
        RovanController* hero = spawnHero(-220.0f, kFloorTop - 60.0f);
        int hits = 0;
        double sum = 0.0;
        const int steps = 60 * 40;
        float last = hero->health->getCurrentHealth();
        for (int i = 0; i < steps; ++i) {
            if (!hurtable) hero->invulnerabilityTimer = 1.0f;
            frames(1);
            if (hero->health->getCurrentHealth() < last) ++hits;
            // Healed only when low, so the boss sees each loss in its next update.
            if (hero->health->getCurrentHealth() < hero->health->getMaxHealth() / 2) hero->health->heal(1000);
            last = hero->health->getCurrentHealth();
            hero->transform->posX = -220.0f;  // the scripted hero holds its ground
            for (const char* action : {"Jump", "ShootLava", "ShootFire", "Stay"})
                sum += boss->ia->getQValue("Idle", action) / 4.0;
        }
        store().deleteEntity(boss->entityId);
        store().deleteEntity(hero->entityId);
        frames(1);
        return std::make_pair(hits, sum / steps);
    };
    fs::remove(dir.path / PyrodonAdvancedIA::qTableFile);
    const auto [hits, hurt] = fight(true);
    fs::remove(dir.path / PyrodonAdvancedIA::qTableFile);
    const auto [none, unhurt] = fight(false);
    EXPECT_GT(hits, 5) << "the attacks reached the hero";
    EXPECT_EQ(none, 0);
    EXPECT_LT(unhurt, 0.0f) << "unrewarded, every value falls";
    EXPECT_GT(hurt, unhurt) << "hits lift the values of the actions that follow them";
}
