#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "AudioManager.h"
#include "DataFileReader.h"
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
// defaults, and the saves that would otherwise follow write nothing over it
// for as long as it stays so.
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

        // Once the player has removed the file, or mended it, saves work again.
        fs::remove(path);
        EXPECT_TRUE(c.save()) << "after the file was removed";
        fs::remove(path);
        fs::create_symlink(path.filename(), path);
        std::string text;
        std::string error;
        EXPECT_EQ(DataFileReader::read(c.path, DataFileReader::Kind::Bindings, text, error),
                  DataFileReader::Result::Unreadable);
        EXPECT_FALSE(c.save()) << "unreadable again";
        fs::remove(path);
        std::ofstream(path) << "mended";
        EXPECT_TRUE(c.save()) << "after the file was mended";
        EXPECT_FALSE(fs::is_symlink(path));
    }
    AudioManager::resetInstance();
}
