// The learning ice boss: its re-arm gate, its reward from the hero's health,
// its table saved while it fights and loaded back at the next fight, and what
// it learns against a scripted hero.
#include <filesystem>
#include <fstream>
#include <vector>

#include "GlaciorWorld.h"
#include "Game.h"

namespace fs = std::filesystem;

namespace {

class GlaciorLearning : public GlaciorWorld {
protected:
    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }
    static constexpr int kFightSeconds = 45;

    // Q-learning stopped (an unknown state makes its update do nothing), so a test drives the body alone.
    static void freeze(GlaciorAdvancedIA* boss) { boss->ia->currentState = "frozen"; }

    GlaciorAdvancedIA* learning(float x = 0.0f) {
        return readyBoss<GlaciorAdvancedIA>("glaciorAdvancedIA", x, [](GlaciorAdvancedIA* b) { freeze(b); });
    }

    // Seconds of frames until canAct is set again (or -1).
    float untilRearmed(GlaciorAdvancedIA* boss, float limit) {
        float t = 0.0f;
        while (!boss->canAct && t < limit) {
            frames(1);
            t += kDt;
        }
        return boss->canAct ? t : -1.0f;
    }
};

}  // namespace

TEST_F(GlaciorLearning, GateLetsOneAttackThroughEveryHalfSecond) {
    GlaciorAdvancedIA* boss = learning();
    EXPECT_TRUE(boss->canAct);
    EXPECT_TRUE(boss->touchingGround);

    // A dash refused by the body (a throw is under way) still uses up the gate.
    boss->setBool("isShooting", true);
    boss->manageDash(0.0f);
    EXPECT_FALSE(boss->canAct);
    EXPECT_FALSE(boss->getBool("isDashing"));
    boss->setBool("isShooting", false);
    const float first = untilRearmed(boss, 2.0f);
    EXPECT_GT(first, 0.0f);
    EXPECT_LE(first, 0.5f + kDt) << "re-armed at most 0.5 s later";
    // The gate opens on a steady 0.5 s beat outside dashes.
    boss->canAct = false;
    EXPECT_NEAR(untilRearmed(boss, 2.0f), 0.5f, 1.5f * kDt);

    // A refused jump also leaves the ground flag down until the next terrain contact.
    boss->setBool("isShooting", true);
    boss->manageJump(0.0f);
    EXPECT_FALSE(boss->touchingGround);
    EXPECT_TRUE(boss->jumped);
    frames(1);
    EXPECT_TRUE(boss->touchingGround) << "standing on the floor again";
    boss->setBool("isShooting", false);

    // During an accepted shot the gate stays shut; it opens 0.5 s after the throw's end.
    ASSERT_GT(untilRearmed(boss, 2.0f), 0.0f);
    boss->shoot(0.0f);
    EXPECT_FALSE(boss->canAct);
    EXPECT_TRUE(boss->getBool("isShooting"));
    const float reopened = untilRearmed(boss, 3.0f);
    EXPECT_GT(reopened, 0.45f);
    EXPECT_LT(reopened, 1.2f);
}

TEST_F(GlaciorLearning, ActionsOnlyActWhenArmedAndOnTheGround) {
    GlaciorAdvancedIA* boss = learning();
    RovanController* hero = groundedHero(-250);
    struct Case {
        const char* action;
        bool canAct, ground;
        const char* flag;  // the body flag the attack raises
        bool starts;
    };
    const Case cases[] = {
        {"Shoot", true, true, "isShooting", true}, {"Shoot", false, true, "isShooting", false},
        {"Ice", true, false, "isIce", false},       {"Dash", true, true, "isDashing", true},
        {"Stay", true, true, "isShooting", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.canAct ? " armed" : " unarmed") + (c.ground ? " grounded" : " airborne"));
        for (const char* flag : {"isShooting", "isIce", "isDashing"}) boss->setBool(flag, false);
        boss->dashTimer = 0.0f;
        boss->canAct = c.canAct;
        boss->touchingGround = c.ground;
        face(boss, true);  // facing away from the hero: the action turns it first
        boss->ia->states.at("Idle").actionCallbacks.at(c.action)(&store(), kDt);
        EXPECT_EQ(boss->getBool(c.flag), c.starts);
        if (c.starts) {
            EXPECT_TRUE(boss->facingLeft) << "turned towards the hero";
            EXPECT_EQ(boss->animator->spriteRenderer->flip, 0);
            EXPECT_FALSE(boss->canAct);
        }
    }
    EXPECT_TRUE(store().hasEntity(hero->entityId));
}

TEST_F(GlaciorLearning, RewardsEveryFrameInWhichTheHeroLostHealth) {
    GlaciorAdvancedIA* boss = learning();
    RovanController* hero = groundedHero(-250);
    auto reward = [&](const char* action, const char* state = "Idle") {
        return boss->ia->computeReward(state, action, kDt);
    };
    frames(2);
    EXPECT_EQ(reward("Stay"), -30.0f) << "nothing happened";

    hero->health->takeDamage(50, 0);
    frames(1);
    for (const char* action : {"Jump", "Dash", "Shoot", "Ice", "Blizzard", "Stay"}) EXPECT_EQ(reward(action), 16.0f) << action;
    EXPECT_EQ(reward("Dance"), 0.0f) << "not one of its actions";
    EXPECT_EQ(reward("Stay", "Elsewhere"), 0.0f);
    frames(1);
    EXPECT_EQ(reward("Stay"), -30.0f) << "only the frame in which it fell";

    hero->health->heal(50);
    frames(1);
    EXPECT_EQ(reward("Stay"), -30.0f) << "a healing hero";

    store().deleteEntity(hero->entityId);
    frames(2);
    EXPECT_EQ(reward("Stay"), -30.0f) << "no hero";
}

TEST_F(GlaciorLearning, TableIsSavedEveryThreeSecondsAndLoadedAtTheNextFight) {
    const fs::path table = dir.path / GlaciorAdvancedIA::qTableFile;
    GlaciorAdvancedIA* boss = learning();
    fs::remove(table);
    boss->saveTimer = 0.0f;
    boss->ia->qTable[{"Idle", "Ice"}] = 7.5f;
    boss->ia->qTable[{"Idle", "Stay"}] = -12.25f;
    frames(170);  // 2.83 s
    EXPECT_FALSE(fs::exists(table)) << "not before 3 s";
    frames(12);
    ASSERT_TRUE(fs::exists(table));
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_NE(entry.path().extension(), ".tmp") << "written through a temporary file, none left behind";
    std::ifstream in(table);
    const auto saved = nlohmann::json::parse(in);
    ASSERT_TRUE(saved.at("q_table").is_array());
    EXPECT_EQ(saved.at("q_table").size(), boss->ia->qTable.size());

    // The next fight: a new boss reads the table when it starts.
    store().deleteEntity(boss->entityId);
    frames(1);
    GlaciorAdvancedIA* next = spawnBoss<GlaciorAdvancedIA>("glaciorAdvancedIA", 0.0f);
    EXPECT_EQ(next->ia->getQValue("Idle", "Ice"), 7.5f);
    EXPECT_EQ(next->ia->getQValue("Idle", "Stay"), -12.25f);
}

// Headless fights against a scripted hero that holds its ground 150 px from
// where the boss starts (in reach of the dash and the jump) and takes what
// comes. Each update credits the hero's health change to the action chosen in
// that update, while a hit lands well after the attack that made it, so no
// attack's value stands out: all settle near -30 / (1 - 0.9). What the hits do
// show is that a fight against a hero who can be hurt holds higher values than
// the same fight against an invulnerable one, in which every update is punished.
TEST_F(GlaciorLearning, LearnedValuesRiseWhenTheAttacksHurt) {
    static const char* const actions[] = {"Jump", "Dash", "Shoot", "Ice", "Blizzard", "Stay"};
    struct Fight {
        int hits = 0;
        double mean = 0.0;  // the mean value of the six actions, averaged over the fight
        std::vector<float> last;
    };
    const auto fight = [&](bool hurtable) {
        fs::remove(dir.path / GlaciorAdvancedIA::qTableFile);
        GlaciorAdvancedIA* boss = spawnBoss<GlaciorAdvancedIA>("glaciorAdvancedIA", 0.0f);
        boss->ia->seed(5);
        RovanController* hero = spawnHero(-150.0f, kFloorTop - 60.0f);
        Fight f;
        const int steps = 60 * kFightSeconds;
        float before = hero->health->getCurrentHealth();
        for (int i = 0; i < steps; ++i) {
            if (!hurtable) hero->invulnerabilityTimer = 1.0f;
            frames(1);
            if (hero->health->getCurrentHealth() < before) ++f.hits;
            // Healed only when low, so the boss sees each loss in its next update.
            if (hero->health->getCurrentHealth() < hero->health->getMaxHealth() / 2) hero->health->heal(1000);
            before = hero->health->getCurrentHealth();
            hero->transform->posX = -150.0f;  // the scripted hero holds its ground
            for (const char* action : actions) f.mean += boss->ia->getQValue("Idle", action) / 6.0 / steps;
        }
        for (const char* action : actions) f.last.push_back(boss->ia->getQValue("Idle", action));
        store().deleteEntity(boss->entityId);
        store().deleteEntity(hero->entityId);
        frames(1);
        return f;
    };
    const Fight hurt = fight(true);
    const Fight unhurt = fight(false);
    EXPECT_GT(hurt.hits, 5) << "the attacks reached the hero";
    EXPECT_EQ(unhurt.hits, 0);
    for (float value : unhurt.last) EXPECT_LT(value, -250.0f) << "unrewarded, every value falls";
    EXPECT_GT(hurt.mean, unhurt.mean) << "hits lift the values of the actions chosen as they land";
}
