/*
 * Physics state of a body, the plain parameters that a loader reads into, and the loader that
 * turns scene JSON into a Rigidbody. RigidbodyParameters carries the same fields with the same
 * defaults, and the explicit Rigidbody constructor copies each of them across. The parameter
 * constructor leaves the accelerations at zero, so a loaded body starts with none.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;

struct RigidbodyParameters {
    float velocityX = 0, velocityY = 0;
    float accelerationX = 0, accelerationY = 0;
    float mass = 1.0f;
    float gravity = 9.8f;
    float drag = 0.01f;
    float bounceFactor = 0.5f;
    bool kinematic = false;

    RigidbodyParameters() = default;
    // kinematic_ is passed fourth but is the last field, so it is initialised last, after
    // bounceFactor.
    RigidbodyParameters(float velocityX_, float velocityY_, float mass_, bool kinematic_, float gravity_, float drag_,
                        float bounceFactor_)
        : velocityX(velocityX_), velocityY(velocityY_), mass(mass_), gravity(gravity_), drag(drag_),
          bounceFactor(bounceFactor_), kinematic(kinematic_) {}
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    explicit Rigidbody(const RigidbodyParameters& p)
        : velocityX(p.velocityX), velocityY(p.velocityY), accelerationX(p.accelerationX),
          accelerationY(p.accelerationY), mass(p.mass), gravity(p.gravity), drag(p.drag),
          bounceFactor(p.bounceFactor), kinematic(p.kinematic) {}

    // Acts for one physics step. A massless body cannot take a force.
    void ApplyForce(float fx, float fy);

    float velocityX = 0;
    float velocityY = 0;
    float accelerationX = 0;
    float accelerationY = 0;
    float mass = 1.0f;
    float gravity = 9.8f;
    float drag = 0.01f;
    float bounceFactor = 0.5f;
    bool kinematic = false;
};

class RigidbodyLoader {
public:
    static RigidbodyParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
    // Returns a body made with new; SceneLoader takes ownership of it.
    static Rigidbody* createFromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
