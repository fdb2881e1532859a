#include <gtest/gtest.h>

#include <memory>

#include "Game.h"
#include "Scene.h"
#include "SceneLoader.h"
#include "SceneManager.h"
#include "Transform.h"
#include "support/TestFiles.h"

namespace {

struct Probe : Component {
    static inline std::vector<std::string>* log = nullptr;
    std::string name;
    explicit Probe(std::string n) : name(std::move(n)) {}
    ~Probe() override { log->push_back("destroy " + name); }
    void start() override { log->push_back("start " + name); }
    void update(float dt) override { log->push_back("update " + name + " " + std::to_string(dt)); }
};

struct ProbeLoader {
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
        manager.setClock([this] { return now; });
    }

    TempWorkDir dir;
    std::vector<std::string> log;
    std::uint32_t now = 1000;
    SceneManager manager;
};

}  // namespace

TEST_F(SceneManagerTest, RegistryOrderPutsEarliestLast) {
    manager.addScene("a");
    manager.addScene("b");
    manager.addScene("c");
    std::vector<std::string> order;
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
    manager.removeScene("a");
    EXPECT_TRUE(manager.isSceneLoading("b"));
    EXPECT_FALSE(manager.isSceneLoaded("b"));
    EXPECT_TRUE(manager.isSceneLoaded("a")) << "removal waits for the next update";

    testing::internal::CaptureStderr();
    manager.loadSceneAsync("a");
    manager.removeScene("b");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Scene a is already loaded!\nScene b is not loaded!\n");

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
    manager.setClock([&] { return calls++ == 0 ? 1000u : 1030u; });
    manager.update(0.05f);
    EXPECT_FLOAT_EQ(manager.getLastStartTime(), 0.030f);
    log.clear();
    manager.setClock([] { return 2000u; });
    manager.update(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"update b 0.020000", "update a 0.020000"}));
}

TEST_F(SceneManagerTest, InactiveScenesAreFrozen) {
    manager.addScene("a");
    manager.update(0.01f);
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
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        manager.loadSceneAsync("a");
        manager.update(0.01f);
        manager.removeScene("a");
        log.clear();
        manager.update(0.01f);
        EXPECT_EQ(log, (std::vector<std::string>{"update b 0.010000"}))
            << "out of the registry, not yet destroyed";
        manager.update(0.01f);
        EXPECT_EQ(log, (std::vector<std::string>{"update b 0.010000", "destroy a", "update b 0.010000"}))
            << "destroyed before any scene update of the next frame";
    }
}
