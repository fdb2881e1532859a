/*
 * Runs one PhysicsSystem update over three entities (a dynamic body, a kinematic body with its own
 * velocity and acceleration, and a Rigidbody with no Transform) and checks the velocities and
 * positions that result. It also checks that Rigidbody::ApplyForce divides by mass, and which
 * anchor spellings TransformLoader::fromJSON accepts.
 */
#include <gtest/gtest.h>

#include "EntityManager.h"
#include "PhysicsSystem.h"
#include "Rigidbody.h"
#include "Transform.h"

TEST(Physics, OneEulerStep) {
    EntityManager store("p");
    const EntityId falling = store.createEntity();
    auto transform = std::make_shared<Transform>();
    auto body = std::make_shared<Rigidbody>();
    store.addComponent(falling, typeid(Transform), transform);
    store.addComponent(falling, typeid(Rigidbody), body);

    const EntityId shot = store.createEntity();
    auto shotTransform = std::make_shared<Transform>();
    auto shotBody = std::make_shared<Rigidbody>();
    shotBody->kinematic = true;
    shotBody->velocityX = 100;
    shotBody->accelerationY = 50;
    store.addComponent(shot, typeid(Transform), shotTransform);
    store.addComponent(shot, typeid(Rigidbody), shotBody);

    const EntityId bodyOnly = store.createEntity();
    auto lonely = std::make_shared<Rigidbody>();
    store.addComponent(bodyOnly, typeid(Rigidbody), lonely);

    PhysicsSystem().update(store, 0.5f);
    // Gravity 9.8 over 0.5 s gives 4.9, and the 0.005 damping takes it to 4.8755; the position
    // then moves by that new velocity, 4.8755 * 0.5 = 2.43775.
    EXPECT_NEAR(body->velocityY, 9.8f * 0.5f * (1 - 0.005f), 1e-5);
    EXPECT_NEAR(transform->posY, 2.43775f, 1e-5);
    // The body's acceleration reads zero after the step.
    EXPECT_EQ(body->accelerationY, 0.0f);
    // 100 * 0.5 = 50.
    EXPECT_FLOAT_EQ(shotTransform->posX, 50.0f);
    EXPECT_FLOAT_EQ(shotBody->velocityY, 0.0f) << "kinematic bodies ignore gravity and acceleration";
    // Even the acceleration of 50 set on the kinematic body is cleared.
    EXPECT_EQ(shotBody->accelerationY, 0.0f);
    EXPECT_FLOAT_EQ(lonely->velocityY, 0.0f) << "a body without a Transform is not touched";

    Rigidbody heavy;
    heavy.mass = 2;
    heavy.ApplyForce(10, 0);
    EXPECT_FLOAT_EQ(heavy.accelerationX, 5.0f);
    heavy.mass = 0;
    heavy.ApplyForce(10, 0);
    EXPECT_FLOAT_EQ(heavy.accelerationX, 5.0f) << "a massless body ignores forces";
}

TEST(Transform, AnchorSpellings) {
    EntityManager store("t");
    for (const auto& [value, expected] : std::vector<std::pair<nlohmann::json, AnchorPoint>>{
             {"TOP_LEFT", TOP_LEFT}, {"CENTER", CENTER}, {"center", CENTER}, {"top_left", CENTER}, {0, CENTER}}) {
        nlohmann::json object = {{"anchor", value}};
        EXPECT_EQ(TransformLoader::fromJSON(object, store).anchor, expected) << value;
    }
    nlohmann::ordered_json out = TOP_LEFT;
    EXPECT_EQ(out, "TOP_LEFT");
}
