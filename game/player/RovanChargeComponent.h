#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class AnimatorComponent;
class EntityManager;
class Rigidbody;
class Transform;

struct RovanChargeParameters {
    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;

    RovanChargeParameters() = default;
    RovanChargeParameters(Transform* transform_, EntityManager* entityManager_, AnimatorComponent* animator_,
                          Rigidbody* rigidbody_)
        : transform(transform_), entityManager(entityManager_), animator(animator_), rigidbody(rigidbody_) {}
};

// The glow around a charging hero. The hero moves it every frame and shows,
// switches and hides it; the glow itself does nothing.
class RovanChargeComponent : public Component {
public:
    explicit RovanChargeComponent(const RovanChargeParameters& parameters);

    void start() override {}

    void mover(float x, float y);
    void aparecer();     // first stage, shown
    void cambiarCarga(); // second stage
    void desaparecer();  // hidden, back to the first stage

    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
};

class RovanChargeLoader {
public:
    static RovanChargeParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
