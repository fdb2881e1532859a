#include "enemies/Crusher.h"
#include "enemies/TumblorController.h"
#include "game/enemies/EnemyBench.h"

namespace {

// A solid collider of `tag`, `w` x `h` pixels, centred on (x, y).
Collider* solid(EntityManager& store, const std::string& tag, float x, float y, float w, float h) {
    const EntityId id = store.createEntity();
    auto transform = std::make_shared<Transform>(TransformParameters(x, y, 0, 1, 1, CENTER));
    auto body = std::make_shared<Rigidbody>(RigidbodyParameters(0, 0, 1, true, 0, 0, 0));
    auto collider = std::make_shared<Collider>(
        ColliderParameters(transform.get(), w, h, false, tag, {}, true, true, true, true));
    collider->updateBoundingBox();
    store.addComponent(id, typeid(Transform), transform);
    store.addComponent(id, typeid(Rigidbody), body);
    store.addComponent(id, typeid(Collider), collider);
    return collider.get();
}

}  // namespace

using CrusherBench = EnemyBench;
using Tumblor = EnemyBench;

// What the sensors see: a body tagged "Enemy" or "Player" within 500 pixels
// straight below either sensor 40 pixels off its centre; nothing else.
TEST_F(CrusherBench, SensorsTable) {
    struct Case {
        const char* tag;
        float dx, dy;  // top of a small body, from the crusher's centre
        bool triggered;
    };
    const Case cases[] = {
        {"Player", 40, 450, true},  {"Player", -40, 450, true}, {"Player", 40, 500, false},
        {"Enemy", -40, 300, true},  {"Terrain", 40, 300, false}, {"Player", 0, 300, false},
        {"Player", 40, -20, false}, {nullptr, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag ? c.tag : "nothing") + " " + std::to_string(c.dx) + ", " +
                     std::to_string(c.dy));
        freshScene();
        auto* crusher = spawn<Crusher>("crusher", 300, 100);
        if (c.tag) solid(store(), c.tag, 300 + c.dx, 100 + c.dy + 5, 10, 10);
        tick(1.0f / 60.0f);
        EXPECT_EQ(crusher->triggered, c.triggered);
        EXPECT_FLOAT_EQ(crusher->rigidbody->velocityY, 0.0f) << "the first drop waits 0.7 s";
    }
}

// The whole cycle at varied frame times: the first drop 0.7 s after the
// sighting, falling at 170 px/s, stopping where the ground probe finds the
// floor, 1.5 s of waiting, climbing at 100 px/s back home; later drops begin
// one update after their sighting.
TEST_F(CrusherBench, CycleFallsWaitsAndClimbsBack) {
    auto* crusher = spawn<Crusher>("crusher", 300, 100);
    solid(store(), "Terrain", 300, 700, 800, 200);  // floor top at 600
    Collider* walker = solid(store(), "Enemy", 340, 560, 20, 20);
    EXPECT_FLOAT_EQ(crusher->homeY, 100.0f);
    float t = 0.0f;
    int i = 0;
    auto step = [&] {
        tick(kDts[i % 5]);
        t += kDts[i++ % 5];
    };
    while (crusher->rigidbody->velocityY == 0.0f && t < 3.0f) step();
    EXPECT_NEAR(t, 0.7f, 0.1f);
    EXPECT_FLOAT_EQ(crusher->rigidbody->velocityY, Crusher::fallSpeed);
    walker->transform->posX = 5000;  // gone: the drop goes on regardless
    walker->updateBoundingBox();
    const float fallStart = t;
    const float startY = crusher->transform->posY;
    while (!crusher->waiting && t < 10.0f) step();
    EXPECT_NEAR(crusher->transform->posY - startY, Crusher::fallSpeed * (t - fallStart), Crusher::fallSpeed * 0.05f + 1.0f)
        << "the frame that finds the ground no longer moves";
    EXPECT_GE(crusher->transform->posY, 600.0f - 170.0f - 1.0f);
    EXPECT_LE(crusher->transform->posY, 600.0f - 170.0f + 9.0f);
    EXPECT_FLOAT_EQ(crusher->rigidbody->velocityY, 0.0f);
    const float bottom = crusher->transform->posY;
    const float waitStart = t;
    while (!crusher->rising && t < 10.0f) step();
    EXPECT_NEAR(t - waitStart, Crusher::waitTime, 0.06f);
    EXPECT_NEAR(crusher->transform->posY, bottom, 0.01f);
    const float riseStart = t;
    while (crusher->rising && t < 20.0f) step();
    EXPECT_NEAR(t - riseStart, (bottom - 100.0f) / Crusher::riseSpeed, 0.06f);
    EXPECT_FLOAT_EQ(crusher->transform->posY, 100.0f);
    tick(1.0f / 60.0f);
    EXPECT_FALSE(crusher->triggered);
    walker->transform->posX = 260;
    walker->updateBoundingBox();
    tick(1.0f / 30.0f);
    EXPECT_TRUE(crusher->triggered);
    tick(1.0f / 144.0f);
    EXPECT_FLOAT_EQ(crusher->rigidbody->velocityY, Crusher::fallSpeed) << "no delay after the first drop";
}

// Hanging within 170 px of the floor it finds the ground at once and loops
// waiting and climbing in place; a repeated start takes the current height.
TEST_F(CrusherBench, LowCrusherWaitsInPlaceAndRestartTakesItsHeight) {
    auto* crusher = spawn<Crusher>("crusher", 300, 460);
    solid(store(), "Terrain", 300, 700, 800, 200);
    for (int i = 0; i < 200; ++i) {
        tick(kDts[i % 5]);
        EXPECT_FLOAT_EQ(crusher->transform->posY, 460.0f);
        EXPECT_FLOAT_EQ(crusher->rigidbody->velocityY, 0.0f);
    }
    crusher->transform->posY = 50.0f;
    crusher->start();
    EXPECT_FLOAT_EQ(crusher->homeY, 50.0f);
}

TEST_F(Tumblor, PatrolsAtConstantSpeedTurningEveryTwoSeconds) {
    auto* tumblor = spawn<TumblorController>("tumblor", 300, 200);
    float t = 0.0f;
    int i = 0;
    float lastTurn = 0.0f;
    int turns = 0;
    float direction = tumblor->rigidbody->velocityX;
    EXPECT_FLOAT_EQ(direction, TumblorController::speed);
    while (t < 6.1f) {
        tick(kDts[i % 5]);
        t += kDts[i++ % 5];
        if (tumblor->rigidbody->velocityX != direction) {
            EXPECT_NEAR(t - lastTurn, 2.0f, 0.06f);
            EXPECT_FLOAT_EQ(tumblor->rigidbody->velocityX, -direction);
            direction = tumblor->rigidbody->velocityX;
            lastTurn = t;
            ++turns;
        }
    }
    EXPECT_EQ(turns, 3);
    EXPECT_NEAR(tumblor->transform->posX, 500.0f - 100.0f * (t - 6.0f), 15.0f) << "200 px each way";
}

// One pass through "rotate": hidden at home from frame 2, upside down 50 px
// lower from frame 3, upright 30 px higher from frame 6; shots do nothing.
TEST_F(Tumblor, TumblesThroughItsFrameTriggers) {
    auto* tumblor = spawn<TumblorController>("tumblor", 300, 200);
    tumblor->rigidbody->velocityX = 0.0f;
    SpriteRenderer* sprite = tumblor->animator->spriteRenderer;
    struct Case {
        int frame;
        int alpha, flip;
        float y;
    };
    const Case cases[] = {{2, 0, 0, 200}, {3, 255, 2, 250}, {4, 255, 2, 250}, {6, 255, 0, 170}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        ASSERT_TRUE(until(
            [&] {
                return tumblor->animator->currentState() == "rotate" &&
                       tumblor->animator->stateMachine.states.at("rotate").currentFrame == c.frame;
            },
            3.0f));
        EXPECT_EQ(sprite->alpha, c.alpha);
        EXPECT_EQ(sprite->flip, c.flip);
        EXPECT_FLOAT_EQ(tumblor->transform->posY, c.y);
    }
    auto* collider = store().getComponent<Collider>(tumblor->entityId);
    EXPECT_FALSE(collider->onCollisionEnter) << "no handler: contacts and shots do nothing to it";
    EXPECT_EQ(tumblor->collider, collider);
}
