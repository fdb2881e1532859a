#include "enemies/GrapplorController.h"
#include "game/enemies/EnemyBench.h"

using Grapplor = EnemyBench;

namespace {

int count(const std::string& text, const std::string& line) {
    int n = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

}  // namespace

// A body whose box top lies `below` px under the claw, `width` wide, centred
// `dx` px to its side.
static Collider* bodyUnder(EntityManager& store, GrapplorController* claw, float dx, float below, float width,
                           const std::string& tag) {
    const EntityId id = store.createEntity();
    auto transform = std::make_shared<Transform>(TransformParameters(
        claw->transform->posX + dx, claw->transform->posY + below + 40.0f, 0, 1, 1, CENTER));
    auto collider =
        std::make_shared<Collider>(ColliderParameters(transform.get(), width, 80, false, tag, {}, true, true, true, true));
    collider->updateBoundingBox();
    store.addComponent(id, typeid(Transform), transform);
    store.addComponent(id, typeid(Collider), collider);
    return collider.get();
}

// Its two rays hang 40 px to each side and reach 300 px; only the hero's
// body starts a drop, and only once the rays are armed (0.7 s of patrol).
TEST_F(Grapplor, WhatStartsADrop) {
    struct Case {
        const char* what;
        float dx, below, width;
        const char* tag;
        float armedAfter;
        bool drops;
    };
    const Case cases[] = {
        {"right ray, 250 below", 40, 250, 20, "Player", 0.8f, true},
        {"left ray, 250 below", -40, 250, 20, "Player", 0.8f, true},
        {"300 below", 40, 300, 20, "Player", 0.8f, false},
        {"between the rays", 0, 100, 20, "Player", 0.8f, false},
        {"terrain", 40, 100, 20, "Terrain", 0.8f, false},
        {"armour suit", 40, 100, 20, "RovanArmor", 0.8f, false},
        {"first 0.7 s", 40, 100, 20, "Player", 0.6f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshScene();
        auto* claw = spawn<GrapplorController>("grapplor", 300, 100);
        claw->rigidbody->velocityX = 0.0f;  // held over the body
        bodyUnder(store(), claw, c.dx, c.below, c.width, c.tag);
        until([] { return false; }, c.armedAfter);
        EXPECT_EQ(claw->descending, c.drops);
    }
    // The hero's body is gone: nothing is seen.
    freshScene();
    auto* claw = spawn<GrapplorController>("grapplor", 300, 100);
    claw->rigidbody->velocityX = 0.0f;
    store().deleteEntity(bodyUnder(store(), claw, 40, 100, 20, "Player")->entityId);
    store().processDeletion();
    until([] { return false; }, 0.8f);
    EXPECT_FALSE(claw->descending);
}

// Patrol: 100 px/s, reversing every 3 s, 300 px each way, at any frame time;
// "NO BAJANDO" once per patrol frame.
TEST_F(Grapplor, PatrolsThreeHundredPixelsEachWay) {
    auto* claw = spawn<GrapplorController>("grapplor", 300, 100);
    EXPECT_FLOAT_EQ(claw->rigidbody->velocityX, 100.0f);
    float t = 0.0f, rightmost = 300.0f, leftmost = 300.0f;
    int frames = 0;
    testing::internal::CaptureStdout();
    for (int i = 0; t < 9.0f; ++i) {
        tick(kDts[i % 5]);
        t += kDts[i % 5];
        ++frames;
        rightmost = std::max(rightmost, claw->transform->posX);
        leftmost = std::min(leftmost, claw->transform->posX);
    }
    EXPECT_EQ(count(testing::internal::GetCapturedStdout(), "[LOG] NO BAJANDO\n"), frames);
    EXPECT_NEAR(rightmost, 600.0f, 5.0f);
    EXPECT_NEAR(leftmost, 300.0f, 5.0f);
    EXPECT_FLOAT_EQ(claw->transform->posY, 100.0f);
}

// One drop at varied frame times: down at 100 px/s to 200 px below its
// patrol height ("Bajar"), the snap animation, its frame 3 ("SUBIR"), up at
// 100 px/s, then the patrol goes on with the speed and turn time it had.
TEST_F(Grapplor, DropSnapAndClimbBack) {
    auto* claw = spawn<GrapplorController>("grapplor", 300, 100);
    until([] { return false; }, 1.0f);
    claw->rigidbody->velocityX = 0.0f;
    Collider* body = bodyUnder(store(), claw, 40, 250, 20, "Player");
    claw->rigidbody->velocityX = 100.0f;
    const float turnLeft = claw->turnTimer;
    // Logs are counted over the whole drop; the checks come after.
    testing::internal::CaptureStdout();
    tick(1.0f / 60.0f);
    const bool sighted = claw->descending;
    store().deleteEntity(body->entityId);  // the hero has gone on; the drop carries on
    float down = 0.0f;
    bool heldStill = true;
    for (int i = 0; !claw->clawing && down < 5.0f; ++i) {
        tick(kDts[i % 5]);
        down += kDts[i % 5];
        heldStill = heldStill && claw->rigidbody->velocityX == 0.0f;
    }
    const float bottom = claw->transform->posY;
    const bool attacking = claw->getBool("isAttacking");
    const bool snapped = until([&] { return claw->rising; }, 1.0f);
    float up = 0.0f;
    for (int i = 0; claw->rising && up < 5.0f; ++i) {
        tick(kDts[i % 5]);
        up += kDts[i % 5];
    }
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(sighted);
    EXPECT_TRUE(heldStill);
    EXPECT_NEAR(down, 2.0f, 0.06f);
    EXPECT_NEAR(bottom, 300.0f, 5.0f);
    EXPECT_TRUE(attacking);
    ASSERT_TRUE(snapped);
    EXPECT_NEAR(up, 2.0f, 0.06f);
    EXPECT_FLOAT_EQ(claw->transform->posY, 100.0f);
    EXPECT_FLOAT_EQ(claw->rigidbody->velocityX, 100.0f);
    EXPECT_FLOAT_EQ(claw->turnTimer, turnLeft);
    EXPECT_FALSE(claw->canRay) << "the snap disarms the rays";
    EXPECT_EQ(count(out, "[LOG] Bajar\n"), 1);
    EXPECT_EQ(count(out, "[LOG] SUBIR\n"), 1) << "the snap's frame 3 sends it up";
}

// Every contact logs its health; shots take 35, 50 and 100. Death is tested
// on patrol only: shot dead mid-drop, it dies once back at its height, with
// one explosion and one drop.
TEST_F(Grapplor, ShotsContactsAndDeath) {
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
        auto* claw = spawn<GrapplorController>("grapplor", 300, 100);
        testing::internal::CaptureStdout();
        store().getComponent<Collider>(claw->entityId)->onCollisionEnter(tagged(c.tag), CollisionResult{});
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(count(out, std::string("[LOG] ") + c.life + "\n"), 1) << out;
        EXPECT_EQ(count(out, "[LOG] Muerto\n"), claw->isDead() ? 1 : 0);
        const EntityId id = claw->entityId;
        EXPECT_EQ(until([&] { return !store().hasEntity(id); }, 0.1f), std::string(c.tag) == "rovanStrongBullet");
    }
    freshScene();
    auto* claw = spawn<GrapplorController>("grapplor", 300, 100);
    claw->descending = true;
    tick(1.0f / 60.0f);
    store().getComponent<Collider>(claw->entityId)->onCollisionEnter(tagged("rovanStrongBullet"), {});
    const EntityId id = claw->entityId;
    ASSERT_TRUE(until([&] { return claw->rising; }, 4.0f));
    EXPECT_TRUE(store().hasEntity(id)) << "alive until back on patrol";
    testing::internal::CaptureStdout();
    const bool gone = until([&] { return !store().hasEntity(id); }, 4.0f);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(gone);
    EXPECT_EQ(all<SmallExplosionComponent>().size(), 1u);
    EXPECT_EQ(count(out, "[LOG] Random: "), 2) << "one drop, started twice (it may roll nothing)";
    EXPECT_NEAR(transformOf(all<SmallExplosionComponent>().front())->posY, 100.0f, 2.0f);
}

// A second start sets the patrol again from where it is now, with one
// handler and one snap trigger.
TEST_F(Grapplor, RepeatedStart) {
    auto* claw = spawn<GrapplorController>("grapplor", 300, 100);
    claw->rigidbody->velocityX = -100.0f;
    claw->transform->posY = 150.0f;
    claw->start();
    EXPECT_FLOAT_EQ(claw->rigidbody->velocityX, 100.0f);
    EXPECT_FLOAT_EQ(claw->homeY, 150.0f);
    EXPECT_EQ(claw->animator->stateMachine.states.at("atacar").frameTriggers.size(), 1u);
    EXPECT_EQ(claw->collider, store().getComponent<Collider>(claw->entityId));
    testing::internal::CaptureStdout();
    claw->collider->onCollisionEnter(tagged("rovanBullet"), {});
    EXPECT_EQ(count(testing::internal::GetCapturedStdout(), "[LOG] Vida: "), 1);
}

TEST_F(Grapplor, LoaderTexts) {
    struct Case {
        std::vector<std::string> siblings;
        const char* message;
    };
    const Case cases[] = {
        {{}, "GrapplorController requires a Transform component"},
        {{"Transform", "Rigidbody", "Health"}, "GrapplorController requires a AnimatorComponent component"},
        {{"Transform", "Animator", "Health"}, "GrapplorController requires a Rigidbody component"},
        {{"Transform", "Animator", "Rigidbody"}, "GrapplorController requires a HealthComponent component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        entityWith(c.siblings);
        try {
            GrapplorControllerLoader::fromJSON({}, store());
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
