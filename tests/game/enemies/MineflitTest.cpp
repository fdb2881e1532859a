#include <set>

#include "Camera.h"
#include "enemies/BigExplosionComponent.h"
#include "enemies/MineflitController.h"
#include "enemies/MineflitMineComponent.h"
#include "game/enemies/EnemyBench.h"

using Mineflit = EnemyBench;

namespace {

int count(const std::string& text, const std::string& line) {
    int n = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

}  // namespace

// Distances are the hero's x minus the Mineflit's: it sets off when the hero
// is at most 450 px to its left, or anywhere to its right, and stops to lay
// mines within 150 px unless it is cooling down.
TEST_F(Mineflit, StatePathByTheHerosPlace) {
    enum Hero { None, Present, Gone };
    struct Case {
        const char* from;
        Hero hero;
        float dx;
        bool coolingDown;
        const char* next;
    };
    const Case cases[] = {
        {"Idle", Present, -500, false, "Idle"}, {"Idle", Present, -451, false, "Idle"},
        {"Idle", Present, -450, false, "Fly"},  {"Idle", Present, 900, false, "Fly"},
        {"Idle", None, 0, false, "Idle"},       {"Idle", Gone, -10, false, "Idle"},
        {"Fly", Present, -151, false, "Fly"},   {"Fly", Present, -150, false, "Shoot"},
        {"Fly", Present, 300, false, "Shoot"},  {"Fly", Present, -100, true, "Fly"},
        {"Fly", Gone, -100, false, "Fly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " hero " + std::to_string(c.hero) + " at " + std::to_string(c.dx));
        freshScene();
        auto* flit = spawn<MineflitController>("mineflit", 600, 300);
        if (std::string(c.from) == "Fly") {
            Transform* h = hero(500, 300);
            flit->ia->update(1.0f / 60.0f);
            ASSERT_EQ(flit->ia->getCurrentState(), "Fly");
            h->posX = 600 + c.dx;
            if (c.hero == Gone) removeHero();
        } else if (c.hero != None) {
            hero(600 + c.dx, 300);
            if (c.hero == Gone) removeHero();
        }
        flit->coolingDown = c.coolingDown;
        flit->ia->update(1.0f / 60.0f);
        EXPECT_EQ(flit->ia->getCurrentState(), c.next);
    }
}

// Waits in place, then flies left at 150 px/s at any frame time.
TEST_F(Mineflit, FliesLeftAndNeverTurns) {
    auto* flit = spawn<MineflitController>("mineflit", 600, 300);
    Transform* h = hero(600 - 1000, 300);
    for (int i = 0; i < 30; ++i) tick(kDts[i % 5]);
    EXPECT_FLOAT_EQ(flit->transform->posX, 600.0f);
    h->posX = 600 - 400;
    ASSERT_TRUE(until([&] { return flit->rigidbody->velocityX != 0.0f; }, 0.2f));
    const float x0 = flit->transform->posX;
    float t = 0.0f;
    for (int i = 0; t < 1.0f; ++i) {
        tick(kDts[i % 5]);
        t += kDts[i % 5];
    }
    EXPECT_NEAR(x0 - flit->transform->posX, 150.0f * t, 1e-2f);
    h->posX = 5000;  // far to its right now: it stops to lay mines but never comes back
    for (int i = 0; i < 60; ++i) {
        tick(kDts[i % 5]);
        ASSERT_LE(flit->rigidbody->velocityX, 0.0f);
    }
}

// A burst toward a hero 100 px to the right: after the charge, mines at
// +50, +100, +150 px/s a second apart, each dropped 20 px below it; then it
// flies on with the hero kept in reach, now 100 px to its left, and the next
// burst begins 10 s after the first did, not a frame sooner and within a
// frame or two after, its mines going left.
TEST_F(Mineflit, BurstOfThreeMinesThenTenSecondsCooling) {
    auto* flit = spawn<MineflitController>("mineflit", 600, 300);
    Transform* h = hero(700, 300);
    struct Drop {
        float t, vx, dx, dy;  // offsets from the Mineflit
    };
    std::vector<Drop> drops;
    std::vector<float> bursts;  // when the machine entered "Shoot"
    std::set<EntityId> seen;
    std::string was = flit->ia->getCurrentState();
    float t = 0.0f;
    for (int i = 0; t < 12.0f && drops.size() < 4; ++i) {
        const float dt = kDts[i % 5];
        tick(dt);
        t += dt;
        const std::string now = flit->ia->getCurrentState();
        if (now == "Shoot" && was != "Shoot") bursts.push_back(t);
        was = now;
        for (auto* mine : all<MineflitMineComponent>())
            if (seen.insert(mine->entityId).second)
                drops.push_back({t, mine->rigidbody->velocityX, mine->transform->posX - flit->transform->posX,
                                 mine->transform->posY - flit->transform->posY});
        if (now == "Fly" && !drops.empty()) h->posX = flit->transform->posX - 100.0f;
    }
    ASSERT_EQ(bursts.size(), 2u);
    ASSERT_EQ(drops.size(), 4u);
    const float expected[] = {50.0f, 100.0f, 150.0f};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("mine " + std::to_string(k + 1));
        EXPECT_FLOAT_EQ(drops[k].vx, expected[k]);
        EXPECT_LT(drops[k].t, bursts[1]) << "the first burst's own";
        if (k > 0) {
            EXPECT_NEAR(drops[k].t - drops[k - 1].t, 1.0f, 0.06f);
        }
    }
    // Dropped from 20 px below it, then carried and fallen for one frame at most.
    EXPECT_GE(drops[0].dx, 0.0f);
    EXPECT_LE(drops[0].dx, 50.0f * 0.05f + 1e-3f);
    EXPECT_GE(drops[0].dy, 20.0f);
    EXPECT_LE(drops[0].dy, 25.0f);
    EXPECT_NEAR(drops[0].t - bursts[0], 0.45f, 0.1f) << "the first burst waits for the charge (frame 3)";

    const float cooled = bursts[1] - bursts[0];
    EXPECT_GE(cooled, 10.0f - 1e-3f) << "no new burst within 10 s";
    EXPECT_LE(cooled, 10.0f + 2 * 0.05f) << "but one as soon as they have passed";
    EXPECT_FLOAT_EQ(drops[3].vx, -50.0f) << "toward the hero, now on its left";
    EXPECT_LE(drops[3].t - bursts[1], 3 * 0.05f) << "without a second charge";
}

// Every contact logs its health; the hero's shots take 35, 50 and 100 and a
// dead Mineflit leaves one explosion and one drop, in "Fly" as in "Shoot".
TEST_F(Mineflit, ShotDamageLogsAndDeath) {
    struct Case {
        const char* tag;
        const char* life;
    };
    const Case cases[] = {{"rovanBullet", "Vida: 65.000000"},
                          {"rovanMediumBullet", "Vida: 50.000000"},
                          {"rovanStrongBullet", "Vida: 0.000000"},
                          {"Player", "Vida: 100.000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        freshScene();
        auto* flit = spawn<MineflitController>("mineflit", 600, 300);
        testing::internal::CaptureStdout();
        store().getComponent<Collider>(flit->entityId)->onCollisionEnter(tagged(c.tag), CollisionResult{});
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(count(out, std::string("[LOG] ") + c.life + "\n"), 1) << out;
        EXPECT_EQ(count(out, "[LOG] Muerto\n"), flit->isDead() ? 1 : 0);
    }
    for (const char* state : {"Fly", "Shoot"}) {
        SCOPED_TRACE(state);
        freshScene();
        auto* flit = spawn<MineflitController>("mineflit", 600, 300);
        hero(std::string(state) == "Fly" ? 300 : 600, 300);
        ASSERT_TRUE(until([&] { return flit->ia->getCurrentState() == state; }, 0.5f));
        store().getComponent<Collider>(flit->entityId)->onCollisionEnter(tagged("rovanStrongBullet"), {});
        const EntityId id = flit->entityId;
        testing::internal::CaptureStdout();
        const bool gone = until([&] { return !store().hasEntity(id); }, 0.2f);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(gone);
        EXPECT_EQ(all<SmallExplosionComponent>().size(), 1u);
        EXPECT_EQ(count(out, "[LOG] Random: "), 2) << "one drop, started twice (it may roll nothing)";
        EXPECT_NEAR(transformOf(all<SmallExplosionComponent>().front())->posX, 600.0f, 5.0f);
    }
}

// A second start returns it to "Idle" with one handler and one trigger, and
// logs the set-up again.
TEST_F(Mineflit, RepeatedStart) {
    auto* flit = spawn<MineflitController>("mineflit", 600, 300);
    hero(500, 300);
    tick(1.0f / 60.0f);
    ASSERT_EQ(flit->ia->getCurrentState(), "Fly");
    testing::internal::CaptureStdout();
    flit->start();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count(out, "[LOG] Setup IA\n"), 1);
    EXPECT_EQ(count(out, "[LOG] Setup IA Done\n"), 1);
    EXPECT_EQ(flit->ia->getCurrentState(), "Idle");
    EXPECT_EQ(flit->animator->stateMachine.states.at("charge").frameTriggers.size(), 1u);
    testing::internal::CaptureStdout();
    store().getComponent<Collider>(flit->entityId)->onCollisionEnter(tagged("rovanBullet"), {});
    EXPECT_EQ(count(testing::internal::GetCapturedStdout(), "[LOG] Vida: "), 1);
}

// A mine that never lands (it fell into a pit) goes once out of play.
TEST_F(Mineflit, AMineFallingForeverIsCleanedUp) {
    const EntityId eye = store().createEntity();
    auto view = std::make_shared<Transform>(TransformParameters(0, 0, 0, 1, 1, CENTER));
    store().addComponent(eye, typeid(Transform), view);
    store().addComponent(eye, typeid(Camera), std::make_shared<Camera>(CameraParameters(view.get(), 1, 800, 600)));
    auto* mine = spawn<MineflitMineComponent>("mineflitmine", 0, 0);
    const EntityId id = mine->entityId;
    ASSERT_TRUE(until([&] { return !store().hasEntity(id); }, 5.0f));
    EXPECT_TRUE(all<BigExplosionComponent>().empty()) << "no blast in mid-air";
}

TEST_F(Mineflit, LoaderTexts) {
    struct Case {
        std::vector<std::string> siblings;
        bool mine;
        const char* message;
    };
    const Case cases[] = {
        {{}, false, "MineflitController requires a Transform component"},
        {{"Transform", "Rigidbody", "Health"}, false, "MineflitController requires a AnimatorComponent component"},
        {{"Transform", "Animator"}, false, "MineflitController requires a Rigidbody component"},
        {{"Transform", "Animator", "Rigidbody"}, false, "MineflitController requires a HealthComponent component"},
        {{}, true, "MineflitMineComponent requires a Transform component"},
        {{"Transform", "Rigidbody"}, true, "MineflitMineComponent requires a AnimatorComponent component"},
        {{"Transform", "Animator"}, true, "MineflitMineComponent requires a Rigidbody component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        entityWith(c.siblings);
        try {
            if (c.mine)
                MineflitMineLoader::fromJSON({}, store());
            else
                MineflitControllerLoader::fromJSON({}, store());
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Without a state machine its start fails with its own text.
    const EntityId id = entityWith({"Transform", "Animator", "Rigidbody", "Health"});
    MineflitController bare(MineflitControllerLoader::fromJSON({}, store()));
    bare.entityId = id;
    try {
        bare.start();
        ADD_FAILURE() << "started";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Mineflit requires a ClassicIAComponent component");
    }
}
