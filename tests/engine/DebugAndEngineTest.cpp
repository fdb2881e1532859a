#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <typeindex>
#include <vector>

#include <SDL2/SDL.h>

#include "Debug.h"
#include "Engine.h"
#include "EntityManager.h"
#include "Scene.h"
#include "SceneManager.h"
#include "support/TestFiles.h"

namespace {

// The log's size limit for one test.
struct LogLimit {
    explicit LogLimit(std::uintmax_t bytes) { Debug::SetMaxFileBytes(bytes); }
    ~LogLimit() { Debug::SetMaxFileBytes(Debug::DEFAULT_MAX_FILE_BYTES); }
};

}  // namespace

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
    LogLimit smallLimit(limit);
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

// A log that cannot be moved aside, its old name taken by something else, is
// started afresh so that it stays bounded, and the run says so.
TEST(Debug, FileLogStartsAfreshWhenItCannotMoveAside) {
    constexpr std::uintmax_t limit = 4096;
    LogLimit smallLimit(limit);
    TempWorkDir dir;
    dir.write("logs/debug.log.1/kept", "");
    dir.write("logs/debug.log", std::string(limit - 20, 'x') + "\n");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Debug::EnableFileLogging("debug.log");
    Debug::Log("after");
    Debug::DisableFileLogging();
    const std::string errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(errors.rfind("[DEBUG ERROR] Failed to keep the old log as logs/debug.log.1: ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    std::ifstream file("logs/debug.log");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "[LOG] File logging enabled: logs/debug.log\n[LOG] after\n[LOG] File logging disabled.\n");
}

// Another process may replace the log under a writer, or someone may remove
// it: the writer goes on in the file now at the path, one it creates headed
// like any new file.
TEST(Debug, FileLogFollowsTheFileAtThePath) {
    TempWorkDir dir;
    const auto text = [](const char* path) {
        std::ifstream file(path);
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    };
    const std::string opening = "[LOG] File logging enabled: logs/debug.log\n";
    dir.write("logs/debug.log", "");
    testing::internal::CaptureStdout();
    Debug::EnableFileLogging("debug.log");
    Debug::Log("one");
    dir.write("logs/replacement", opening);
    std::filesystem::rename("logs/replacement", "logs/debug.log");
    Debug::Log("two");
    EXPECT_EQ(text("logs/debug.log"), opening + "[LOG] two\n");
    std::filesystem::remove("logs/debug.log");
    Debug::Log("three");
    Debug::DisableFileLogging();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(text("logs/debug.log"), opening + "[LOG] three\n[LOG] File logging disabled.\n");
}

// The game and the editor, say, write the same log at once, starting on a file
// nearly full and switching files about ten times: the file moved aside last
// is full, none passes the limit by more than a line, lines stay whole, and
// each writer's lines left in the two files run without a gap up to its last.
TEST(Debug, ProcessesShareTheBoundedFileLog) {
    constexpr std::uintmax_t limit = 4096;
    constexpr int rounds = 60;
    constexpr int linesPerRound = 10;  // 600 lines each, 40 KB together: about ten switches
    constexpr std::uintmax_t lineBytes = 34;
    TempWorkDir dir;
    const std::string opening = "[LOG] File logging enabled: logs/debug.log";
    dir.write("logs/debug.log", std::string(limit - 100, 'x') + "\n");

    // A byte each way between rounds keeps the writers within a round of each
    // other, however the machine schedules them.
    int toB[2], toA[2];
    ASSERT_EQ(pipe(toB), 0);
    ASSERT_EQ(pipe(toA), 0);
    const auto writer = [&](char name, int out, int in) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        const auto barrier = [&] {
            char token = name;
            if (write(out, &token, 1) != 1 || read(in, &token, 1) != 1) _exit(2);  // the other one died
        };
        barrier();
        Debug::SetMaxFileBytes(limit);
        Debug::EnableFileLogging("debug.log");
        for (int round = 0; round < rounds; ++round) {
            barrier();
            for (int i = round * linesPerRound; i < (round + 1) * linesPerRound; ++i)
                Debug::Log(std::string(1, name) + " " + std::to_string(1000 + i) + " " + std::string(20, name));
        }
        Debug::DisableFileLogging();
        _exit(0);
    };
    std::fflush(nullptr);
    const pid_t a = fork();
    if (a == 0) {
        close(toB[0]);
        close(toA[1]);
        writer('a', toB[1], toA[0]);
    }
    const pid_t b = fork();
    if (b == 0) {
        close(toA[0]);
        close(toB[1]);
        writer('b', toA[1], toB[0]);
    }
    // Closed before anything can fail, so that a writer left alone sees the end of the pipe.
    for (int fd : {toB[0], toB[1], toA[0], toA[1]}) close(fd);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    for (pid_t child : {a, b}) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    std::map<char, std::vector<int>> seen;
    for (const char* path : {"logs/debug.log.1", "logs/debug.log"}) {
        SCOPED_TRACE(path);
        EXPECT_LE(std::filesystem::file_size(path), limit + lineBytes);
        std::ifstream file(path);
        std::string line;
        ASSERT_TRUE(std::getline(file, line));
        EXPECT_EQ(line, opening);
        while (std::getline(file, line)) {
            if (line == opening || line == "[LOG] File logging disabled.") continue;
            ASSERT_EQ(line.size() + 1, lineBytes) << line;
            seen[line[6]].push_back(std::stoi(line.substr(8, 4)) - 1000);
            EXPECT_EQ(line.substr(13), std::string(20, line[6])) << line;
        }
    }
    EXPECT_GT(std::filesystem::file_size("logs/debug.log.1"), limit - 2 * lineBytes) << "moved aside before it was full";
    EXPECT_EQ(seen.size(), 2u);
    // The writers keep within a round or so of each other, so a much shorter
    // tail for one means its recent lines went to a file no longer kept.
    EXPECT_NEAR(double(seen['a'].size()), double(seen['b'].size()), 2 * linesPerRound);
    for (char name : {'a', 'b'}) {
        SCOPED_TRACE(name);
        const std::vector<int>& numbers = seen[name];
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(numbers.back(), rounds * linesPerRound - 1);
        for (std::size_t i = 1; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], numbers[i - 1] + 1) << "lost or out of order";
    }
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

namespace {

// In its first update asks for a scene, as a menu or the fader would, and then
// the window is closed before the next frame.
struct RequestThenClose : Component {
    SceneManager* scenes = nullptr;
    int updates = 0;
    void update(float) override {
        if (++updates != 1) return;
        scenes->loadSceneAsync("broken");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
};

// 0: a clean quit, the scene neither built nor pending; 1: an exception escaped
// the loop or the shutdown; 2: the scene was kept or built; 3: the frame of the
// close was updated.
int closeAfterABrokenSceneWasRequested() {
    TempWorkDir dir;
    dir.write("resources/scenes/broken.scene", R"({"name": "broken", "entities": [)");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // the dummy driver has no OpenGL window
    Engine* engine = Engine::getInstance("quit test", 80, 60);
    SceneManager* scenes = engine->getSceneManager();
    auto* scene = new Scene("asker");
    EntityManager& store = scene->getEntityManager();
    const EntityId id = store.createEntity();
    auto asker = std::make_shared<RequestThenClose>();
    asker->scenes = scenes;
    store.addComponent(id, std::type_index(typeid(RequestThenClose)), asker);
    scenes->adoptScene("asker", scene);
    try {
        engine->run();
    } catch (...) {
        return 1;
    }
    if (scenes->isSceneLoading("broken") || scenes->isSceneLoaded("broken")) return 2;
    return asker->updates == 1 ? 0 : 3;
}

}  // namespace

// Through the real frame loop, in a child process: the shutdown releases SDL,
// which the other tests still use.
TEST(Engine, AWindowCloseEndsTheFrameBeforeItsUpdate) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(closeAfterABrokenSceneWasRequested()), testing::ExitedWithCode(0), "");
}
