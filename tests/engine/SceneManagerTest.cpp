/*
 * Tests the SceneManager's frame loop using scene files that each hold one Probe. A Probe appends
 * its start, update and destroy events to a log the fixture owns, so each test compares the exact
 * order of those events. The manager reads time through a clock the test sets, which makes the
 * time spent before scene updates predictable. The cases cover registry order, deferred async
 * loads and removals, failure reporting, inactive scenes, delayed destruction, and the splitting
 * of long frames into equal short steps that see each input event once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>

#include "Game.h"
#include "InputManager.h"
#include "Scene.h"
#include "SceneLoader.h"
#include "SceneManager.h"
#include "Transform.h"
#include "support/TestFiles.h"

namespace {

struct Probe : Component {
    // Points at the running fixture's log and is set in SetUp before any Probe is built.
    static inline std::vector<std::string>* log = nullptr;
    std::string name;
    explicit Probe(std::string n) : name(std::move(n)) {}
    // Logging destruction lets tests see when a removed scene is actually freed.
    ~Probe() override { log->push_back("destroy " + name); }
    void start() override { log->push_back("start " + name); }
    void update(float dt) override { log->push_back("update " + name + " " + std::to_string(dt)); }
};

struct ProbeLoader {
    // Passes the entry's name, or "?" when it is absent, as the constructor argument.
    static std::string fromJSON(const nlohmann::json& j, EntityManager&) { return j.value("name", "?"); }
};

class SceneManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneLoader::getInstance()->registerComponentLoader<Probe, std::string>("Probe",
                                                                                 makeFactory<Probe, ProbeLoader>());
    }
    void SetUp() override {
        Probe::log = &log;
        for (const char* name : {"a", "b", "c"})
            dir.write(std::string("resources/scenes/") + name + ".scene",
                      std::string(R"({"name":")") + name + R"(","entities":[{"components":{"Probe":{"name":")" +
                          name + R"("}}}]})");
        // The clock stays at 1000 unless a test changes now or sets its own clock.
        manager.setClock([this] { return now; });
    }

    TempWorkDir dir;
    std::vector<std::string> log;
    std::uint32_t now = 1000;
    // Declared after log so it is destroyed first. Probes still held by it write to log in their
    // destructors, so log must still be alive then.
    SceneManager manager;
};

}  // namespace

TEST_F(SceneManagerTest, RegistryOrderPutsEarliestLast) {
    manager.addScene("a");
    manager.addScene("b");
    manager.addScene("c");
    std::vector<std::string> order;
    // getScenes lists the newest scene first.
    for (const auto& [name, scene] : manager.getScenes()) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));

    manager.update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "start b", "start c", "update c 0.016000",
                                             "update b 0.016000", "update a 0.016000"}))
        << "started in load order before any update, updated in registry order";
    EXPECT_EQ(manager.getSceneNameByEntityManager(&manager.getScene("b")->getEntityManager()), "b");
}

TEST_F(SceneManagerTest, AsyncLoadAndRemovalInOneUpdate) {
    manager.addScene("a");
    manager.update(0.01f);
    log.clear();

    manager.loadSceneAsync("b");
    // Both requests are queued, and neither takes effect until update.
    manager.removeScene("a");
    EXPECT_TRUE(manager.isSceneLoading("b"));
    EXPECT_FALSE(manager.isSceneLoaded("b"));
    EXPECT_TRUE(manager.isSceneLoaded("a")) << "removal waits for the next update";

    testing::internal::CaptureStderr();
    // Loading an already loaded scene and removing one that is not loaded only print to stderr. b
    // counts as not loaded while its load is pending.
    manager.loadSceneAsync("a");
    manager.removeScene("b");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Scene a is already loaded!\nScene b is not loaded!\n");

    // Kept to show that the removed scene object still exists after this update but no longer has
    // a name.
    Scene* a = manager.getScene("a");
    manager.update(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"start b", "update b 0.010000"}));
    EXPECT_FALSE(manager.isSceneLoading("b"));
    EXPECT_TRUE(manager.isSceneLoaded("b"));
    EXPECT_EQ(manager.getScene("a"), nullptr);
    EXPECT_EQ(manager.getSceneNameByEntityManager(&a->getEntityManager()), "") << "a removed scene has no name";
}

TEST_F(SceneManagerTest, FailedAsyncLoadIsRaisedByUpdate) {
    manager.loadSceneAsync("missing");
    try {
        // update rethrows the load error, and the pending load is dropped.
        manager.update(0.01f);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Failed to open scene file: resources/scenes/missing.scene");
    }
    EXPECT_FALSE(manager.isSceneLoading("missing"));
    EXPECT_FALSE(manager.isSceneLoaded("missing"));
}

TEST_F(SceneManagerTest, PreUpdateTimeIsTakenFromTheNextFrame) {
    manager.addScene("a");
    // The load's work happens before scenes update: 30 ms of it this frame.
    manager.loadSceneAsync("b");
    std::uint32_t calls = 0;
    // The first clock read gives 1000 and later reads give 1030, so 30 ms pass in this frame's
    // pre-update work.
    manager.setClock([&] { return calls++ == 0 ? 1000u : 1030u; });
    manager.update(0.05f);
    EXPECT_FLOAT_EQ(manager.getLastStartTime(), 0.030f);
    log.clear();
    manager.setClock([] { return 2000u; });
    // Those 30 ms are taken from this frame's dt, so each scene gets 0.05 - 0.030 = 0.02.
    manager.update(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"update b 0.020000", "update a 0.020000"}));
}

TEST_F(SceneManagerTest, InactiveScenesAreFrozen) {
    manager.addScene("a");
    manager.update(0.01f);
    // A deactivated scene gets no updates, and reactivating it brings back its single Probe
    // update.
    manager.getScene("a")->deactivate();
    log.clear();
    manager.update(0.01f);
    EXPECT_TRUE(log.empty());
    manager.getScene("a")->activate();
    manager.update(0.01f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SceneManagerTest, RemovedScenesAreDestroyedOneUpdateAfterLeavingTheRegistry) {
    manager.addScene("b");
    manager.update(0.01f);
    // Repeated three times to show that the same name can be loaded again after each removal.
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        manager.loadSceneAsync("a");
        manager.update(0.01f);
        manager.removeScene("a");
        log.clear();
        // The update after removeScene takes a out of the registry but still holds it. Only the
        // following update destroys it, and it does so before b updates.
        manager.update(0.01f);
        EXPECT_EQ(log, (std::vector<std::string>{"update b 0.010000"}))
            << "out of the registry, not yet destroyed";
        manager.update(0.01f);
        EXPECT_EQ(log, (std::vector<std::string>{"update b 0.010000", "destroy a", "update b 0.010000"}))
            << "destroyed before any scene update of the next frame";
    }
}

namespace {

// What one step of a frame saw: its dt and the input as components read it.
struct StepSeen {
    float dt;
    bool spacePressed, spaceHeld, clicked;
    int wheelY;
    SDL_Scancode lastKey;
    bool firstStep;
};

struct StepRecorder : Component {
    std::vector<StepSeen> steps;
    void update(float dt) override {
        steps.push_back({dt, InputManager::isKeyPressed(SDL_SCANCODE_SPACE), InputManager::isKeyHeld(SDL_SCANCODE_SPACE),
                         InputManager::isMouseButtonPressed(1), InputManager::getScrollWheelY(),
                         InputManager::getLastKey(), InputManager::isFirstStep()});
    }
};

}  // namespace

TEST_F(SceneManagerTest, LongFramesRunInEqualShortStepsThatSeeEachClickOnce) {
    auto* scene = new Scene("steps");
    // The component is attached directly rather than through a loader. The scene is handed over
    // with adoptScene instead of being loaded from a file.
    auto recorder = std::make_shared<StepRecorder>();
    scene->getEntityManager().addComponent(scene->getEntityManager().createEntity(),
                                           std::type_index(typeid(StepRecorder)), recorder);
    manager.adoptScene("steps", scene);
    InputManager::resetForTest();
    struct LetGo {
        ~LetGo() { InputManager::resetForTest(); }  // also when an assertion ends the test early
    } letGo;
    InputManager::setKeyStateForTest(SDL_SCANCODE_SPACE, true);  // held through every frame

    struct Case {
        float frame;
        int steps;
        float played;  // the frame time simulated; the rest is dropped
    };
    // The counts fit a step limit of 1/50 s with frames cut at 0.25 s. 0.021 gives 2 steps of
    // 0.0105, 0.1 gives 5 steps of 0.02, 0.25 gives ceil(12.5) = 13 steps, and a 1 s frame plays
    // only 0.25 s in 13 steps.
    const Case cases[] = {{1.0f / 240, 1, 1.0f / 240}, {1.0f / 60, 1, 1.0f / 60}, {1.0f / 50, 1, 1.0f / 50},
                          {0.021f, 2, 0.021f},         {0.1f, 5, 0.1f},           {0.25f, 13, 0.25f},
                          {1.0f, 13, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        recorder->steps.clear();
        // The frame loop's input sequence, each frame with a key-down, a click and a wheel turn.
        InputManager::updatePreviousState();
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_SPACE;
        InputManager::handleEvents(e);
        e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = 1;
        InputManager::handleEvents(e);
        e = {};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = -1;
        InputManager::handleEvents(e);
        InputManager::handleKeyboard();
        manager.update(c.frame);
        InputManager::resetInputState();

        ASSERT_EQ(recorder->steps.size(), static_cast<std::size_t>(c.steps));
        float sum = 0.0f;
        for (std::size_t i = 0; i < recorder->steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const StepSeen& s = recorder->steps[i];
            const bool first = i == 0;
            // All steps of a frame have the same length, and none is longer than maxStep.
            EXPECT_NEAR(s.dt, c.played / static_cast<float>(c.steps), 1e-6f);
            EXPECT_LE(s.dt, SceneManager::maxStep * 1.0001f);
            sum += s.dt;
            EXPECT_TRUE(s.spacePressed && s.spaceHeld) << "a held key reads pressed and held in every step";
            // The click, wheel turn and last key show only in the first step, so each event acts
            // once however many steps a frame is split into.
            EXPECT_EQ(s.clicked, first);
            EXPECT_EQ(s.wheelY, first ? -1 : 0);
            EXPECT_EQ(s.lastKey, first ? SDL_SCANCODE_SPACE : SDL_SCANCODE_UNKNOWN);
            EXPECT_EQ(s.firstStep, first);
        }
        EXPECT_NEAR(sum, c.played, 1e-5f);
    }
}
