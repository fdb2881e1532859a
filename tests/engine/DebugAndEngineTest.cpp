#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "Debug.h"
#include "Engine.h"
#include "support/TestFiles.h"

TEST(Debug, LevelsAndErrors) {
    testing::internal::CaptureStdout();
    Debug::Log("hello");
    Debug::Warning("careful");
    try {
        Debug::Error("broken");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "[ERROR] broken");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[LOG] hello\n[WARNING] careful\n[ERROR] broken\n");
}

TEST(Debug, FileLoggingAppendsAcrossRuns) {
    TempWorkDir dir;
    testing::internal::CaptureStderr();
    Debug::EnableFileLogging("debug.log");  // no logs/ folder yet
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[DEBUG ERROR] Failed to open log file: logs/debug.log\n");
    EXPECT_FALSE(Debug::isFileLoggingEnabled());

    std::filesystem::create_directory("logs");
    testing::internal::CaptureStdout();
    for (const char* run : {"first", "second"}) {
        Debug::EnableFileLogging("debug.log");
        Debug::Log(run);
        Debug::DisableFileLogging();
    }
    Debug::DisableFileLogging();  // nothing open: writes nothing
    testing::internal::GetCapturedStdout();
    std::ifstream file("logs/debug.log");
    std::stringstream text;
    text << file.rdbuf();
    const std::string run = "[LOG] File logging enabled: logs/debug.log\n";
    EXPECT_EQ(text.str(), run + "[LOG] first\n[LOG] File logging disabled.\n" + run +
                              "[LOG] second\n[LOG] File logging disabled.\n");
}

// A log about to pass its limit at start-up moves aside before the run's first
// line; while the game runs, lines from two threads switch files once more
// with none split or lost, and neither file passes the limit by more than a line.
TEST(Debug, FileLogStaysBoundedAcrossTheSwitch) {
    constexpr std::uintmax_t limit = 4096;
    struct Limit {
        Limit() { Debug::SetMaxFileBytes(limit); }
        ~Limit() { Debug::SetMaxFileBytes(Debug::DEFAULT_MAX_FILE_BYTES); }
    } smallLimit;
    TempWorkDir dir;
    const auto read = [](const char* path) {
        std::ifstream file(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    };
    const std::string opening = "[LOG] File logging enabled: logs/debug.log";
    dir.write("logs/debug.log.1", "oldest\n");
    dir.write("logs/debug.log", std::string(limit - opening.size(), 'x') + "\n");
    testing::internal::CaptureStdout();
    Debug::EnableFileLogging("debug.log");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), opening + "\n");
    EXPECT_EQ(read("logs/debug.log.1"), std::vector<std::string>{std::string(limit - opening.size(), 'x')});
    EXPECT_EQ(read("logs/debug.log"), std::vector<std::string>{opening});

    // Together a little over one limit: exactly one more switch.
    constexpr int linesPerThread = 60;
    constexpr std::uintmax_t lineBytes = 34;  // "[LOG] a 1000 " and 20 letters, and the newline
    const auto writer = [](char name) {
        for (int i = 0; i < linesPerThread; ++i)
            Debug::Log(std::string(1, name) + " " + std::to_string(1000 + i) + " " + std::string(20, name));
    };
    testing::internal::CaptureStdout();
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    Debug::DisableFileLogging();
    testing::internal::GetCapturedStdout();

    std::map<char, std::vector<int>> seen;
    for (const char* path : {"logs/debug.log.1", "logs/debug.log"}) {
        SCOPED_TRACE(path);
        EXPECT_LE(std::filesystem::file_size(path), limit + lineBytes);
        const std::vector<std::string> lines = read(path);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), opening);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line == "[LOG] File logging disabled." && path == std::string("logs/debug.log")) continue;
            ASSERT_EQ(line.size() + 1, lineBytes) << line;
            seen[line[6]].push_back(std::stoi(line.substr(8, 4)) - 1000);
            EXPECT_EQ(line.substr(13), std::string(20, line[6])) << line;
        }
    }
    std::vector<int> all(linesPerThread);
    for (int i = 0; i < linesPerThread; ++i) all[i] = i;
    EXPECT_EQ(seen['a'], all);
    EXPECT_EQ(seen['b'], all);
    EXPECT_EQ(read("logs/debug.log").back(), "[LOG] File logging disabled.");
}

TEST(Engine, FrameDeltaTime) {
    EXPECT_FLOAT_EQ(Engine::frameDeltaTime(1021, 1000, 5), 0.016f);
    EXPECT_FLOAT_EQ(Engine::frameDeltaTime(1000, 1000, 0), 0.0f);
    EXPECT_FLOAT_EQ(Engine::frameDeltaTime(5, 0xFFFFFFFBu, 0), 0.010f) << "tick counter wrap";
}

namespace {

// Requests a scene whose file is broken and quits before the next update
// would build it. 0: a clean quit, the scene neither built nor pending; 1: an
// exception escaped the shutdown; 2: the scene was kept or built.
int quitWithABrokenSceneRequested() {
    TempWorkDir dir;
    dir.write("resources/scenes/broken.scene", R"({"name": "broken", "entities": [)");
    // The dummy driver has no OpenGL window; without one at all the shutdown
    // under test is still the same.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine* engine = Engine::getInstance("shutdown test", 80, 60);
    SceneManager* scenes = engine->getSceneManager();
    scenes->loadSceneAsync("broken");
    engine->close();
    try {
        engine->run();
    } catch (...) {
        return 1;
    }
    return scenes->isSceneLoading("broken") || scenes->isSceneLoaded("broken") ? 2 : 0;
}

}  // namespace

// In a child process: the shutdown releases SDL, which the other tests still use.
TEST(Engine, QuitDropsARequestedSceneUnbuilt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(quitWithABrokenSceneRequested()), testing::ExitedWithCode(0), "");
}
