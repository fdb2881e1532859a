#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <string>

#include "AudioManager.h"
#include "DynamicInputManager.h"
#include "EntityManager.h"
#include "ai/ReinforcementIAComponent.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

// A file the game reads and may write later which is there but cannot be
// opened is left as it is: reading it warns once, the game goes on with its
// defaults, and the saves that would otherwise follow write nothing over it.
// A link to itself stands for such a file: nobody, root included, can open
// it, yet a save's rename would replace it, as it would a file without read
// permission.
TEST(UnreadableFiles, AreLeftAsTheyAre) {
    TempWorkDir dir;
    AudioManager::resetInstance();
    DynamicInputManager& input = DynamicInputManager::getInstance();
    input.clearBindings();
    EntityManager store("unreadable");
    ReinforcementIAParameters brain;
    brain.entityManager = &store;
    brain.stateNames = {"Idle"};
    brain.actions["Idle"] = {"Stay"};
    brain.qTableFile = "boss_qtable.json";
    ReinforcementIAComponent ia(brain);

    struct Case {
        const char* path;
        std::function<bool()> readGivesDefaults;  // as at start-up or a level's start
        std::function<bool()> save;               // as the options menu or a boss's periodic save
    };
    const Case cases[] = {
        {"volume.save",
         [] {
             const AudioManager* audio = AudioManager::getInstance();
             return audio->getMusicVolume() == 50 && audio->getSoundVolume() == 50;
         },
         [] { return AudioManager::getInstance()->save(); }},
        {"resources/input_config/controls.config",
         [&] {
             input.loadFromJson("controls.config");
             return input.getBind("Jump") == SDL_SCANCODE_Z;
         },
         [&] { return input.saveToJson("controls.config"); }},
        {"boss_qtable.json",
         [&] {
             ia.start();
             return ia.getQValue("Idle", "Stay") == 0.0f;
         },
         [&] { return ia.saveQTable("boss_qtable.json"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const fs::path path = c.path;
        fs::create_directories(dir.path / path.parent_path());
        fs::create_symlink(path.filename(), path);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool defaults = c.readGivesDefaults();
        const bool defaultsAgain = c.readGivesDefaults();
        const bool saved = c.save();
        const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_TRUE(defaults);
        EXPECT_TRUE(defaultsAgain) << "read again";
        EXPECT_FALSE(saved);
        EXPECT_EQ(occurrences(said, "exists but cannot be read"), 1) << said;
        EXPECT_TRUE(fs::is_symlink(path) && fs::read_symlink(path) == path.filename()) << "replaced";
    }
    AudioManager::resetInstance();
}
