#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

TEST(Engine, FrameDeltaTime) {
    EXPECT_FLOAT_EQ(Engine::frameDeltaTime(1021, 1000, 5), 0.016f);
    EXPECT_FLOAT_EQ(Engine::frameDeltaTime(1000, 1000, 0), 0.0f);
    EXPECT_FLOAT_EQ(Engine::frameDeltaTime(5, 0xFFFFFFFBu, 0), 0.010f) << "tick counter wrap";
}
