// Each stage played from its start to its boss beaten by the recorded keys of
// tests/data/runs/<stage>.run, with all its enemies and the game's random
// source seeded as the run says: every camera section entered in order, the
// boss risen and beaten, the hero alive to the end, all within the run's
// length. A change to a level, the hero or an enemy that breaks the way
// through fails here; re-record as tools/levels/README.md says.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "bosses/GlaciorController.h"
#include "bosses/PyrodonController.h"
#include "game/levels/RecordedRun.h"

namespace {

std::string seconds(int frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", frames * StagePlay::kDt);
    return text;
}

void replay(const std::string& path, const Milestones::FindBoss& findBoss) {
    std::string error;
    const std::optional<RunFile> run = RunFile::read(std::string(ROVAN_SOURCE_DIR) + "/" + path, error);
    ASSERT_TRUE(run) << error;
    const auto began = std::chrono::steady_clock::now();
    StagePlay play(run->stage, run->seed);
    ASSERT_NE(play.camera, nullptr) << run->stage << " has no level camera";
    Milestones milestones(*play.camera, findBoss);
    Kills kills(*play.store);
    RunFile::Cursor keys(*run);
    while (play.frame < run->frames && milestones.died() < 0 && play.running()) {
        play.hold(keys.at(play.frame));
        play.step();
        milestones.update(play);
        kills.update(*play.store);
    }
    play.hold(0);
    const auto [x, y] = milestones.lastSeen();
    const std::string where = " (the hero last seen at " + std::to_string(int(x)) + ", " + std::to_string(int(y)) +
                              ", frame " + std::to_string(play.frame) + " of " + std::to_string(run->frames) + ")";
    ASSERT_LT(milestones.died(), 0) << "the hero died before " << milestones.missed() << where;
    ASSERT_TRUE(milestones.all()) << "missed: " << milestones.missed() << where;
    const RovanController* hero = play.hero();
    EXPECT_TRUE(play.riding() || (hero && !hero->health->isDead())) << "the hero is alive at the end" << where;

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("%s: the boss risen after %s, beaten %s later; %d of %d enemies killed; replayed in %.1f s\n",
                run->stage.c_str(), seconds(milestones.bossRisen()).c_str(),
                seconds(milestones.bossBeaten() - milestones.bossRisen()).c_str(), int(kills.count()), int(kills.of()), wall);
}

}  // namespace

TEST(RecordedRun, TheFireStageFromItsStartToTheBossBeaten) {
    replay("tests/data/runs/tuskar.run", bossOf<PyrodonController>);
}

TEST(RecordedRun, TheIceStageFromItsStartToTheBossBeaten) {
    replay("tests/data/runs/frostling.run", bossOf<GlaciorController>);
}
