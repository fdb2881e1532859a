/*
 * Tests ReinforcementIAComponent, a Q-learning state machine. Each update picks an action for the
 * current state, exploring with probability epsilon and otherwise taking the highest Q value with
 * random tie-breaks. It runs the action, gets a reward from the registered function, updates the Q
 * and V tables and decays epsilon toward its floor. It then moves to the state the transition
 * callback names, or else to the next declared state. The tests cover loader validation, saving
 * and loading the Q table as JSON, rejecting bad files and entries, guarding against non-finite
 * values, and learning with the shipped boss config.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EntityManager.h"
#include "RandomSource.h"
#include "ai/ReinforcementIAComponent.h"
#include "support/TestFiles.h"

namespace {

// Loader output is plain parameters; the component is built from them separately.
ReinforcementIAParameters params(EntityManager& store, const std::string& json) {
    return ReinforcementIALoader::fromJSON(nlohmann::json::parse(json), store);
}

// With learning rate 0.1, a first reward of -30 moves a zero Q value to -3.
const char* const kBoss = R"({"states": [{"name": "Idle", "actions": ["Jump", "Stay"]},
                                         {"name": "Fall", "actions": ["Dive"]}],
                              "learning_rate": 0.1, "discount_factor": 0.9, "epsilon": 0.1,
                              "epsilon_decay": 0.995, "epsilon_min": 0.01, "qTableFile": "boss.json"})";

// Reads the whole file; a missing file gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs fn with standard output captured and returns what it printed.
template <class Fn>
std::string printed(Fn fn) {
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(ReinforcementIA, OneStepFromZero) {
    EntityManager store("rl");
    ReinforcementIAComponent ai(params(store, kBoss));
    EXPECT_EQ(ai.kind, "ReinforcementFSM");
    EXPECT_EQ(ai.getCurrentState(), "Idle");
    // A fixed seed makes the random tie-break between the two zero values repeatable.
    ai.seed(1);
    ai.parameters.epsilon = 0;  // exploit: both actions tie at 0
    std::string ran;
    ai.registerAction("Idle", "Jump", [&](EntityManager* em, float) {
        EXPECT_EQ(em, &store);
        ran = "Jump";
    });
    ai.registerAction("Idle", "Stay", [&](EntityManager*, float) { ran = "Stay"; });
    // The reward function gets the state, the action just run and the update's dt.
    ai.registerRewardFunction([&](EntityManager*, const std::string& state, const std::string& action, float dt) {
        EXPECT_EQ(state, "Idle");
        EXPECT_EQ(action, ran) << "rewarded right after the action ran";
        EXPECT_FLOAT_EQ(dt, 0.016f);
        return -30.0f;
    });
    ai.update(0.016f);
    ASSERT_FALSE(ran.empty());
    // -3 is the learning rate 0.1 times the reward -30, since every other term is still 0.
    EXPECT_FLOAT_EQ(ai.getQValue("Idle", ran), -3.0f);
    // V of Idle stays 0 although its only set value is negative.
    EXPECT_FLOAT_EQ(ai.vTable.at("Idle"), 0.0f);
    EXPECT_EQ(ai.getCurrentState(), "Fall") << "without a transition callback the next state in file order";
    ai.registerRewardFunction([](EntityManager*, const std::string&, const std::string&, float) { return 0.0f; });
    ai.registerAction("Fall", "Dive", [](EntityManager*, float) {});
    ai.update(0.016f);
    // Fall is the last declared state, so with no transition callback it stays.
    EXPECT_EQ(ai.getCurrentState(), "Fall") << "the last state stays";
}

TEST(ReinforcementIA, SeededRunsRepeatAndEpsilonReachesItsFloor) {
    EntityManager store("rl");
    auto run = [&](std::uint32_t seed, std::vector<std::string>& picks) {
        // Each run builds a fresh component, so equal seeds must give equal action sequences.
        ReinforcementIAComponent ai(params(store, R"({"states": [{"name": "Idle", "actions": ["A", "B", "C"]}]})"));
        ai.seed(seed);
        for (const char* a : {"A", "B", "C"})
            ai.registerAction("Idle", a, [&picks, a](EntityManager*, float) { picks.push_back(a); });
        ai.registerRewardFunction([](EntityManager*, const std::string&, const std::string&, float) { return 0.0f; });
        for (int step = 1; step <= 460; ++step) {
            ai.update(0.016f);
            // If epsilon starts at 0.1, then 0.1 × 0.995^459 ≈ 0.01002 is still above the floor,
            // while 0.995^460 gives about 0.00997, which the floor of 0.01 clamps.
            if (step == 459) {
                EXPECT_GT(ai.getEpsilon(), 0.01f);
            }
        }
        EXPECT_FLOAT_EQ(ai.getEpsilon(), 0.01f);
        ai.update(0.016f);
        EXPECT_FLOAT_EQ(ai.getEpsilon(), 0.01f) << "stays at the floor";
    };
    std::vector<std::string> first, second;
    run(42, first);
    run(42, second);
    EXPECT_EQ(first, second);
    // All values stay 0 with zero rewards, so B is only chosen if ties break at random or by
    // exploring.
    EXPECT_NE(std::count(first.begin(), first.end(), "B"), 0) << "ties are broken at random";
}

TEST(ReinforcementIA, LoaderValidatesItsObject) {
    EntityManager store("rl");
    ReinforcementIAParameters p;
    const std::string out = printed([&] {
        // The states without a name or with an empty name are dropped, as are the empty action and
        // the repeated A. Bad constants fall back to defaults, while epsilon 0.2 is kept.
        p = params(store, R"({"states": [{"name": "A", "actions": ["x", ""]}, {"actions": ["y"]}, {"name": ""},
                                         {"name": "A", "actions": ["z"]}],
                              "learning_rate": 1.5, "discount_factor": -0.1, "epsilon": 0.2,
                              "epsilon_decay": 0, "epsilon_min": 0.3, "qTableFile": ""})");
    });
    EXPECT_EQ(p.stateNames, (std::vector<std::string>{"A"}));
    EXPECT_EQ(p.actions.at("A"), (std::vector<std::string>{"x"}));
    EXPECT_FLOAT_EQ(p.learningRate, 0.1f);
    EXPECT_FLOAT_EQ(p.discountFactor, 0.9f);
    EXPECT_FLOAT_EQ(p.epsilon, 0.2f);
    EXPECT_FLOAT_EQ(p.epsilonDecay, 0.995f);
    EXPECT_FLOAT_EQ(p.epsilonMin, 0.01f);
    EXPECT_EQ(p.qTableFile, "q_table.json");
    for (const std::string line :
         {"Warning: Empty action name for state 'A' in JSON", "Warning: State JSON missing 'name' field",
          "Warning: Empty state name in JSON", "Warning: Duplicate state name 'A' in JSON",
          "Warning: Invalid learning_rate 1.500000, setting to 0.1",
          "Warning: Invalid discount_factor -0.100000, setting to 0.9",
          "Warning: Invalid epsilon_decay 0.000000, setting to 0.995",
          "Warning: Invalid epsilon_min 0.300000, setting to 0.01",
          "Warning: Empty qTableFile in JSON, using default 'q_table.json'"})
        EXPECT_NE(out.find(line), std::string::npos) << line;
    // A value of the wrong type throws instead of falling back to a default.
    EXPECT_THROW(params(store, R"({"epsilon": "high"})"), nlohmann::json::type_error);

    std::unique_ptr<ReinforcementIAComponent> idle;
    const std::string empty = printed([&] {
        // With no states, update only prints an error for the default state "Idle".
        idle = std::make_unique<ReinforcementIAComponent>(params(store, "{}"));
        idle->update(0.016f);
    });
    EXPECT_EQ(idle->getCurrentState(), "Idle");
    EXPECT_NE(empty.find("Warning: No 'states' field in JSON configuration"), std::string::npos);
    EXPECT_NE(empty.find("Warning: 'Idle' state not found in states_names, but set as default"), std::string::npos);
    EXPECT_NE(empty.find("Error: Invalid current state 'Idle'"), std::string::npos);
}

TEST(ReinforcementIA, SaveAndLoadRoundTrip) {
    TempWorkDir dir;
    EntityManager store("rl");
    ReinforcementIAComponent ai(params(store, kBoss));
    ai.qTable[{"Idle", "Jump"}] = -3.0f;
    ai.qTable[{"Idle", "Stay"}] = 0.1f;
    ai.qTable[{"Fall", "Dive"}] = -5.0f;
    // printed keeps the save messages off the test output so they can be checked.
    const std::string out = printed([&] { EXPECT_TRUE(ai.saveQTable("boss.json")); });
    EXPECT_NE(out.find("Q-table successfully saved to 'boss.json'"), std::string::npos);
    // The save is written through boss.json.tmp, which must be gone afterward.
    EXPECT_FALSE(std::filesystem::exists("boss.json.tmp"));
    const std::string text = readFile("boss.json");
    // The exact layout is a 12-space indent with keys in alphabetical order, and -3 written as
    // -3.0.
    EXPECT_NE(text.find("            \"action\": \"Jump\",\n            \"q_value\": -3.0,\n"
                        "            \"state\": \"Idle\""),
              std::string::npos)
        << text;
    // 0.1f is written as the double it widens to, not as 0.1.
    EXPECT_NE(text.find("\"q_value\": 0.10000000149011612"), std::string::npos);

    ReinforcementIAComponent loaded(params(store, kBoss));
    // start loads the table from the configured qTableFile.
    const std::string loadOut = printed([&] { loaded.start(); });
    EXPECT_NE(loadOut.find("Q-table successfully loaded from 'boss.json'"), std::string::npos);
    EXPECT_FLOAT_EQ(loaded.getQValue("Idle", "Jump"), -3.0f);
    EXPECT_FLOAT_EQ(loaded.getQValue("Idle", "Stay"), 0.1f);
    EXPECT_FLOAT_EQ(loaded.getQValue("Fall", "Dive"), -5.0f);
    // V of Idle is 0.1, the larger of -3 and 0.1; Fall holds only -5, and its V stays 0.
    EXPECT_FLOAT_EQ(loaded.vTable.at("Idle"), 0.1f);
    EXPECT_FLOAT_EQ(loaded.vTable.at("Fall"), 0.0f) << "loading never lowers V below 0";
}

TEST(ReinforcementIA, BadFilesAreLoggedAndLoadNothing) {
    struct Case {
        std::string name, text, message;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"q_table\": [", "is not valid JSON"},
        {"empty file", "", "is not valid JSON"},
        {"q_table is an object", R"({"q_table": {"state": "Idle"}})", "missing or invalid 'q_table' array"},
        {"no q_table", R"({"table": []})", "missing or invalid 'q_table' array"},
        {"top level array", R"([1, 2])", "missing or invalid 'q_table' array"},
        {"nested deeper than any table", "{\"q_table\": [" + std::string(100000, '[') + "]}", "nests deeper than 32"},
        {"larger than a table ever is", "{\"q_table\": [" + std::string(2 << 20, ' ') + "]}", "is larger than"},
    };
    for (const Case& c : cases) {
        TempWorkDir dir;
        dir.write("boss.json", c.text);
        EntityManager store("rl");
        ReinforcementIAComponent ai(params(store, kBoss));
        ai.qTable[{"Idle", "Jump"}] = 7.0f;
        std::string out;
        // Every bad file must be logged without throwing out of start.
        EXPECT_NO_THROW(out = printed([&] { ai.start(); })) << c.name;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(out.find("successfully loaded"), std::string::npos) << c.name;
        EXPECT_FLOAT_EQ(ai.getQValue("Idle", "Jump"), 7.0f) << c.name << ": the table is untouched";
        // Three is one entry per declared pair (Idle/Jump, Idle/Stay, Fall/Dive), so a failed load
        // neither clears the table nor adds to it.
        EXPECT_EQ(ai.qTable.size(), 3u) << c.name;
    }
}

TEST(ReinforcementIA, LoadSkipsEntriesItDoesNotKnow) {
    TempWorkDir dir;
    // Only the first entry is valid; the others name an unknown state, an unknown action, or have
    // no action.
    dir.write("boss.json", R"({"q_table": [{"state": "Idle", "action": "Jump", "q_value": 2.5},
        {"state": "Boss", "action": "Jump", "q_value": 1}, {"state": "Idle", "action": "Fly", "q_value": 1},
        {"state": "Idle", "q_value": 1}]})");
    EntityManager store("rl");
    ReinforcementIAComponent ai(params(store, kBoss));
    const std::string out = printed([&] { EXPECT_TRUE(ai.loadQTable("boss.json")); });
    EXPECT_FLOAT_EQ(ai.getQValue("Idle", "Jump"), 2.5f);
    // A good load replaces the whole table, so Idle/Stay and Fall/Dive have no entry.
    EXPECT_EQ(ai.qTable.size(), 1u) << "pairs absent from the file have no value";
    EXPECT_FLOAT_EQ(ai.vTable.at("Idle"), 2.5f);
    EXPECT_FLOAT_EQ(ai.vTable.at("Fall"), 0.0f);
    for (const std::string line : {"Warning: Skipping Q-table entry for unknown state 'Boss'",
                                   "Warning: Skipping Q-table entry for unknown action 'Fly' in state 'Idle'",
                                   "Warning: Skipping invalid Q-table entry: missing state, action, or q_value"})
        EXPECT_NE(out.find(line), std::string::npos) << line;

    std::filesystem::remove("boss.json");
    // A missing file is only a warning.
    const std::string absent = printed([&] { ai.start(); });
    EXPECT_NE(absent.find("Warning: Q-table file 'boss.json' not found, starting with empty Q-table"),
              std::string::npos);
}

TEST(ReinforcementIA, FailedSaveKeepsTheOldFile) {
    TempWorkDir dir;
    EntityManager store("rl");
    ReinforcementIAComponent ai(params(store, kBoss));
    ai.qTable[{"Idle", "Jump"}] = 1.0f;
    ASSERT_TRUE(ai.saveQTable("boss.json"));
    const std::string before = readFile("boss.json");

    ai.qTable[{"Idle", "Jump"}] = 2.0f;
    // A directory at the temporary path makes the first open fail before boss.json is touched.
    std::filesystem::create_directory("boss.json.tmp");  // the temporary file cannot be written
    std::string out = printed([&] { EXPECT_FALSE(ai.saveQTable("boss.json")); });
    EXPECT_NE(out.find("Error: Failed to open file 'boss.json' for writing Q-table"), std::string::npos) << out;
    EXPECT_EQ(out.find("successfully saved"), std::string::npos);
    EXPECT_EQ(readFile("boss.json"), before);

    std::filesystem::remove("boss.json.tmp");
    std::filesystem::create_directory("taken");
    // Here the temporary file can be written, but the final replace of "taken" fails.
    std::filesystem::create_directory("taken/inner");  // a non-empty folder cannot be replaced by a file
    out = printed([&] { EXPECT_FALSE(ai.saveQTable("taken")); });
    EXPECT_NE(out.find("Error: Failed to write Q-table to 'taken'"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists("taken.tmp")) << "the temporary file is cleaned up";
    EXPECT_TRUE(std::filesystem::is_directory("taken/inner"));
}

// Each entry that no float Q value can come from is skipped on its own; the
// good entries of the same file load.
TEST(ReinforcementIA, BadEntriesAreSkippedAndTheRestLoad) {
    // Every entry here must be skipped: a q_value that is not a number, or is beyond float range
    // (1e308, and -1e39 below -3.4e38); a state or action that is not a string; or an entry that
    // is not an object.
    const std::vector<std::string> badEntries = {
        R"({"state": "Idle", "action": "Stay", "q_value": null})",
        R"({"state": "Idle", "action": "Stay", "q_value": "bad"})",
        R"({"state": "Idle", "action": "Stay", "q_value": [1]})",
        R"({"state": "Idle", "action": "Stay", "q_value": 1e308})",
        R"({"state": "Idle", "action": "Stay", "q_value": -1e39})",
        R"({"state": 4, "action": "Stay", "q_value": 1})",
        R"({"state": "Idle", "action": null, "q_value": 1})",
        R"("Idle")",
        R"(null)",
    };
    for (const std::string& bad : badEntries) {
        SCOPED_TRACE(bad);
        TempWorkDir dir;
        // Each bad entry sits between two good ones, so loading must go on past it.
        dir.write("boss.json", R"({"q_table": [{"state": "Idle", "action": "Jump", "q_value": 2.5}, )" + bad +
                                   R"(, {"state": "Fall", "action": "Dive", "q_value": -1}]})");
        EntityManager store("rl");
        ReinforcementIAComponent ai(params(store, kBoss));
        std::string out;
        EXPECT_NO_THROW(out = printed([&] { EXPECT_TRUE(ai.loadQTable("boss.json")); }));
        EXPECT_NE(out.find("Warning: Skipping invalid Q-table entry"), std::string::npos) << out;
        EXPECT_FLOAT_EQ(ai.getQValue("Idle", "Jump"), 2.5f);
        EXPECT_FLOAT_EQ(ai.getQValue("Fall", "Dive"), -1.0f);
        EXPECT_EQ(ai.qTable.count({"Idle", "Stay"}), 0u);
        EXPECT_FLOAT_EQ(ai.vTable.at("Idle"), 2.5f);
    }
}

// Whatever the table or the reward holds, the choice draws from the declared
// actions, and no value that is not a finite number is ever stored.
TEST(ReinforcementIA, NonFiniteValuesNeverReachTheChoiceNorTheTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float max = std::numeric_limits<float>::max();
    struct Case {
        std::string name;
        float jump, stay, reward;
        std::set<std::string> chosen;  // the actions the exploit steps may pick
        bool warnsOfReward;
    };
    const std::set<std::string> both = {"Jump", "Stay"};
    const std::vector<Case> cases = {
        {"both values NaN", nan, nan, 1.0f, both, false},
        {"both values infinite", inf, -inf, 1.0f, both, false},
        {"one value NaN", nan, -0.5f, 1.0f, {"Stay"}, false},
        {"NaN reward", 0.0f, 0.0f, nan, both, true},
        {"infinite reward", 0.0f, 0.0f, inf, both, true},
        {"negative infinite reward", 0.0f, 0.0f, -inf, both, true},
        {"values and reward at the float limit", max, max, max, both, false},
        {"values and reward at the negative limit", -max, -max, -max, both, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityManager store("rl");
        auto p = params(store, kBoss);
        // Both epsilon and its floor are 0, so decay can never make a step explore.
        p.epsilon = p.epsilonMin = 0.0f;  // exploit only
        ReinforcementIAComponent ai(p);
        ai.seed(7);
        ai.qTable[{"Idle", "Jump"}] = c.jump;
        ai.qTable[{"Idle", "Stay"}] = c.stay;
        // V is seeded with the Jump value, which may itself be NaN or infinite.
        ai.vTable["Idle"] = c.jump;
        std::map<std::string, int> picks;
        for (const std::string action : {"Jump", "Stay"})
            ai.registerAction("Idle", action, [&picks, action](EntityManager*, float) { ++picks[action]; });
        ai.registerRewardFunction([&](EntityManager*, const std::string&, const std::string&, float) { return c.reward; });
        // Every step returns to Idle, so all 60 steps choose between Jump and Stay.
        ai.registerTransitionFunction([](EntityManager*, const std::string&, const std::string&) { return "Idle"; });

        const std::string out = printed([&] {
            for (int i = 0; i < 60; ++i) ai.update(1.0f / 60.0f);
        });
        int steps = 0;
        for (const auto& [action, count] : picks) {
            EXPECT_TRUE(c.chosen.count(action)) << action;
            steps += count;
        }
        EXPECT_EQ(steps, 60) << "every step ran an action";
        for (const auto& [action, count] : picks)
            EXPECT_TRUE(std::isfinite(ai.getQValue("Idle", action))) << action << " = " << ai.getQValue("Idle", action);
        for (const auto& [state, v] : ai.vTable) EXPECT_TRUE(std::isfinite(v)) << state;
        // The non-finite reward warning must appear only in the cases whose reward is not finite.
        EXPECT_EQ(out.find("Warning: Ignoring non-finite reward") != std::string::npos, c.warnsOfReward) << out;
    }
}

TEST(ReinforcementIA, SavingLeavesOutNonFiniteValues) {
    TempWorkDir dir;
    EntityManager store("rl");
    ReinforcementIAComponent ai(params(store, kBoss));
    ai.qTable[{"Idle", "Jump"}] = std::numeric_limits<float>::quiet_NaN();
    ai.qTable[{"Idle", "Stay"}] = std::numeric_limits<float>::infinity();
    ai.qTable[{"Fall", "Dive"}] = -5.0f;
    const std::string out = printed([&] { EXPECT_TRUE(ai.saveQTable("boss.json")); });
    EXPECT_NE(out.find("Warning: Not saving the non-finite Q value for action 'Jump' in state 'Idle'"),
              std::string::npos);
    const auto saved = nlohmann::json::parse(readFile("boss.json"));
    // Only the finite Fall/Dive value is written, and the file still loads.
    ASSERT_EQ(saved.at("q_table").size(), 1u) << saved.dump();
    EXPECT_EQ(saved.at("q_table")[0].at("action"), "Dive");

    ReinforcementIAComponent loaded(params(store, kBoss));
    printed([&] { EXPECT_TRUE(loaded.loadQTable("boss.json")); });
    EXPECT_FLOAT_EQ(loaded.getQValue("Fall", "Dive"), -5.0f);
}

namespace {

// The learning ice boss's own brain (its states, actions and learning
// constants from the shipped prefab), rewarded as the bosses reward: +16 when
// the hero was hurt, -30 otherwise. Here only "Ice" ever hurts.
class BossBrain {
public:
    // Only the paying action is rewarded +16; every other action gets -30.
    static constexpr float kHurt = 16.0f;
    static constexpr float kMiss = -30.0f;
    static constexpr const char* kPaying = "Ice";

    BossBrain(EntityManager& store, std::uint32_t seed) {
        // The component takes its generator seed from RandomSource while it is built, so each seed
        // gives a repeatable run. unseed then restores normal randomness for later code.
        RandomSource::seed(seed);  // the component draws its generator's seed here
        ai = std::make_unique<ReinforcementIAComponent>(ReinforcementIALoader::fromJSON(shipped(), store));
        RandomSource::unseed();
        ai->registerRewardFunction([](EntityManager*, const std::string&, const std::string& action, float) {
            return action == kPaying ? kHurt : kMiss;
        });
    }

    void learn(int steps) {
        for (int i = 0; i < steps; ++i) ai->update(1.0f / 60.0f);
    }

    // The shipped config's Idle actions; the test expects six of them.
    const std::vector<std::string>& actions() const { return ai->states.at("Idle").actions; }

    // The best rival of the paying action.
    float bestMiss() const {
        // Starts from -infinity, which is also the result if no other action is declared.
        float best = -std::numeric_limits<float>::infinity();
        for (const std::string& action : actions())
            if (action != kPaying) best = std::max(best, ai->getQValue("Idle", action));
        return best;
    }

    // What exploitation picks, asked often enough that a tie would show.
    std::set<std::string> greedyChoices() {
        // Sets epsilon to 0 to see pure exploitation, and restores it afterward so learning is not
        // changed.
        const float epsilon = ai->parameters.epsilon;
        ai->parameters.epsilon = 0.0f;
        std::set<std::string> chosen;
        for (int i = 0; i < 20; ++i) chosen.insert(ai->selectAction("Idle"));
        ai->parameters.epsilon = epsilon;
        return chosen;
    }

    std::unique_ptr<ReinforcementIAComponent> ai;

private:
    static nlohmann::json shipped() {
        // The shipped prefab is read from the source tree named by ROVAN_SOURCE_DIR; parsing
        // throws if it is missing.
        std::ifstream in(std::string(ROVAN_SOURCE_DIR) + "/resources/prefabs/glaciorAdvancedIA.prefab");
        return nlohmann::json::parse(in).at("components").at("ReinforcementIA");
    }
};

}  // namespace

TEST(ReinforcementIA, LearnsTheOnlyActionThatPays) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        EntityManager store("rl");
        BossBrain brain(store, seed);
        ASSERT_EQ(brain.actions().size(), 6u);
        // 300 steps at 1/60 s each, with logs captured and discarded.
        printed([&] { brain.learn(300); });
        EXPECT_EQ(brain.greedyChoices(), std::set<std::string>{BossBrain::kPaying});
        // The paying action must lead strictly, not merely tie.
        EXPECT_GT(brain.ai->getQValue("Idle", BossBrain::kPaying), brain.bestMiss());
    }
}

// A later fight starts from the table the last one saved and keeps learning
// from it: the paying action's value grows on from where it was left.
TEST(ReinforcementIA, LearningGoesOnFromTheSavedTable) {
    TempWorkDir dir;
    EntityManager store("rl");
    // Both brains share one store but have different seeds.
    BossBrain first(store, 11);
    printed([&] {
        first.learn(300);
        // The save goes to the prefab's own qTableFile, which is where start looks for it next.
        ASSERT_TRUE(first.ai->saveQTable(first.ai->qTableFile));
    });

    BossBrain next(store, 12);
    // start must load exactly the saved values before any new step.
    printed([&] { next.ai->start(); });
    for (const std::string& action : first.actions())
        EXPECT_FLOAT_EQ(next.ai->getQValue("Idle", action), first.ai->getQValue("Idle", action)) << action;
    const float saved = first.ai->getQValue("Idle", BossBrain::kPaying);
    printed([&] { next.learn(200); });
    // Learning must continue from the saved value, not restart from zero.
    EXPECT_GT(next.ai->getQValue("Idle", BossBrain::kPaying), saved);
    EXPECT_GT(next.ai->getQValue("Idle", BossBrain::kPaying), next.bestMiss());
    EXPECT_EQ(next.greedyChoices(), std::set<std::string>{BossBrain::kPaying});
}
