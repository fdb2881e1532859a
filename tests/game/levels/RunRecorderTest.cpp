// Records the runs that RecordedRunTest replays: a scripted player (RunBot)
// plays each stage with all its enemies and the key changes it made are
// written to tests/data/runs/<stage>.run. It runs only when ROVAN_RECORD_RUNS
// names the stages to record ("tuskar", "frostling" or "all"); see
// tools/levels/README.md.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "SafeFileWriter.h"
#include "bosses/GlaciorController.h"
#include "bosses/PyrodonController.h"
#include "game/levels/RecordedRun.h"
#include "game/levels/RunBot.h"

namespace {

bool wanted(const std::string& stage) {
    const char* list = std::getenv("ROVAN_RECORD_RUNS");
    if (!list) return false;
    const std::string names = list;
    return names == "all" || names.find(stage) != std::string::npos;
}

// One line of what the player sees: the frame, the move, the keys, its health
// (or the suit's), and every enemy and hazard within 300 px with its box.
void printTrace(StagePlay& play, RunBot& bot, unsigned keys) {
    RovanController* h = play.hero();
    std::cout << play.frame << " " << bot.where() << " keys " << keys << " at " << bot.x() << ", " << bot.y();
    if (h) std::cout << " health " << h->health->getCurrentHealth() << " charge " << h->chargeTime;
    if (!h && play.suit()) std::cout << " suit " << play.suit()->health->getCurrentHealth();
    for (bool beatable : {true, false})
        for (const RunBot::Body& e : bot.enemies(beatable))
            if (std::abs(e.box.x - bot.x()) < 300)
                std::cout << (beatable ? " | enemy " : " | hazard ") << e.box.x << "," << e.box.y << " " << e.box.w
                          << "x" << e.box.h << " vx " << e.vx;
    std::cout << std::endl;
}

struct Attempt {
    bool won = false;
    RunFile file;
    std::string report;
};

// One play of the stage with the given seed: the bot plays until the boss is
// beaten (and a second more), the hero dies or the time runs out.
Attempt attempt(const std::string& stage, std::uint32_t seed, const std::function<std::vector<RunBot::Leg>()>& route,
                const Milestones::FindBoss& findBoss, int limit) {
    Attempt out;
    StagePlay play(stage, seed);
    Milestones milestones(*play.camera, findBoss);
    RunBot bot(play, route());
    Kills kills(*play.store);
    out.file.stage = stage;
    out.file.seed = seed;
    unsigned held = ~0u;
    int end = -1;
    const int trace = std::getenv("ROVAN_RECORD_TRACE") ? std::atoi(std::getenv("ROVAN_RECORD_TRACE")) : 0;
    while (play.frame < limit && (end < 0 || play.frame < end)) {
        const unsigned keys = bot.decide();
        if (keys != held) out.file.changes.emplace_back(play.frame, keys);
        held = keys;
        play.hold(keys);
        play.step();
        milestones.update(play);
        kills.update(*play.store);
        if (trace && play.frame % trace == 0) printTrace(play, bot, keys);
        if (milestones.died() >= 0) break;
        if (milestones.all() && end < 0) end = play.frame + 60;
    }
    play.hold(0);
    const auto [px, py] = milestones.lastSeen();
    out.won = milestones.all() && milestones.died() < 0;
    out.file.frames = play.frame;
    out.report = "seed " + std::to_string(seed) + ": " +
                 (out.won ? "won" : "missed " + milestones.missed()) + " at frame " + std::to_string(play.frame) +
                 " near (" + std::to_string(int(px)) + ", " + std::to_string(int(py)) + "), on '" + bot.where() +
                 "'; boss risen at " + std::to_string(milestones.bossRisen()) + ", beaten at " +
                 std::to_string(milestones.bossBeaten()) + "; enemies killed " +
                 std::to_string(kills.count()) + " of " + std::to_string(kills.of()) + (milestones.died() >= 0 ? "; the hero died" : "");
    return out;
}

// Plays levels/<name> with seeds 1, 2, ... until the bot wins, and writes that run.
void record(const std::string& name, const std::string& what, const std::function<std::vector<RunBot::Leg>()>& route,
            const Milestones::FindBoss& findBoss) {
    const std::string stage = "levels/" + name, file = "tests/data/runs/" + name + ".run";
    const std::string comment = "The " + what + " stage from its start to the scripted " + what +
                                " boss beaten, with all its enemies;\n"
                                "recorded by RunRecorderTest (see tools/levels/README.md). Each line below the\n"
                                "header: a frame of 1/60 s, then the keys held from that frame on.";
    const int seeds = std::getenv("ROVAN_RECORD_SEEDS") ? std::atoi(std::getenv("ROVAN_RECORD_SEEDS")) : 20;
    for (int seed = 1; seed <= seeds; ++seed) {
        Attempt a = attempt(stage, static_cast<std::uint32_t>(seed), route, findBoss, 60 * 60 * 6);
        std::cout << a.report << std::endl;
        if (!a.won) continue;
        std::string error;
        ASSERT_TRUE(SafeFileWriter::write(std::string(ROVAN_SOURCE_DIR) + "/" + file, a.file.text(comment), error))
            << error;
        std::cout << "wrote " << file << ": " << a.file.frames << " frames, " << a.file.changes.size()
                  << " key changes" << std::endl;
        return;
    }
    FAIL() << "no seed up to " << seeds << " gave a winning run";
}

// The fire stage's way, as TuskarPlayTest walks it, with the armour suit ridden through the forge.
std::vector<RunBot::Leg> tuskarRoute() {
    const float arena = 234 * 64;
    return {
        RunBot::walkTo(2270),
        RunBot::jumpRight(2500, "over the pit"),
        RunBot::walkTo(3200),
        RunBot::climbShaft(-1230, 3400),
        RunBot::walkTo(4430),
        RunBot::walkTo(6814),
        RunBot::jumpRight(6848 + 3 * 64 + 8, "over the crawler's pit"),
        RunBot::walkTo(7710),
        RunBot::jumpRight(7744 + 3 * 64 + 8, "over the roller's pit"),
        // Past the second crusher before it falls, a jump that ends short of the third.
        RunBot::walkTo(9611),
        RunBot::jumpRight(9760, "between the crushers"),
        RunBot::walkTo(11294),
        RunBot::jumpRight(11470, "onto the platform over the wide pit"),
        RunBot::walkTo(11560),
        RunBot::jumpRight(11720, "off the platform"),
        RunBot::boardSuit(),
        RunBot::rideTo(13240),
        RunBot::rideOverPit(13540),
        RunBot::rideTo(14150),
        RunBot::leaveSuit(),
        RunBot::walkTo(arena - 80, 0),
        RunBot::fightBoss(arena - 200, arena + 13 * 64),
    };
}

// The ice stage's way, as FrostlingPlayTest walks it, with the armour suit ridden through the camp.
std::vector<RunBot::Leg> frostlingRoute() {
    // Onto a one-cell step whose left side is at `side`; over something standing at `x`.
    auto onto = [](float side, const char* what) {
        return std::vector<RunBot::Leg>{RunBot::walkTo(side - 60), RunBot::jumpRight(side + 40, what)};
    };
    auto over = [](float x, const char* what) {
        return std::vector<RunBot::Leg>{RunBot::walkTo(x - 130), RunBot::jumpRight(x + 200, what)};
    };
    std::vector<RunBot::Leg> route;
    auto add = [&](std::vector<RunBot::Leg> legs) { route.insert(route.end(), legs.begin(), legs.end()); };
    add(onto(-12928, "onto the block"));
    add({RunBot::walkTo(-12400)});
    add(over(-11488, "over the igloo"));
    add({RunBot::walkTo(-10146), RunBot::jumpRight(-10112 + 200, "over the pit")});
    add({RunBot::walkTo(-7650), RunBot::jumpRight(-7616 + 200, "over the pit between the crushers")});
    add(onto(-5760, "onto the step before the wide pit"));
    add({RunBot::walkTo(-5538), RunBot::jumpRight(-5338, "first platform"), RunBot::jumpRight(-5068, "second platform"),
         RunBot::jumpRight(-4818, "third platform"), RunBot::jumpRight(-4548, "across the wide pit"),
         RunBot::walkTo(-4200)});
    add({RunBot::boardSuit(), RunBot::rideTo(-1340), RunBot::leaveSuit()});
    add(onto(-1216, "onto the camp's step"));
    add({RunBot::walkTo(-820)});
    add(onto(-128, "onto the mound's first step"));
    add({RunBot::walkTo(-18), RunBot::jumpRight(112, "up onto the ice block")});
    add(over(800, "up the slope and over the igloo"));
    add({RunBot::walkTo(1502), RunBot::jumpRight(1702, "first platform"), RunBot::jumpRight(1972, "second platform"),
         RunBot::jumpRight(2222, "third platform"), RunBot::jumpRight(2492, "onto the calm run"),
         RunBot::walkTo(3500), RunBot::climbShaft(-1230, 3660), RunBot::fightBoss(3700, 4672)});
    return route;
}

}  // namespace

TEST(RunRecorder, IceStage) {
    if (!wanted("frostling")) GTEST_SKIP() << "records only with ROVAN_RECORD_RUNS=frostling";
    record("frostling", "ice", frostlingRoute, bossOf<GlaciorController>);
}

TEST(RunRecorder, FireStage) {
    if (!wanted("tuskar")) GTEST_SKIP() << "records only with ROVAN_RECORD_RUNS=tuskar";
    record("tuskar", "fire", tuskarRoute, bossOf<PyrodonController>);
}
