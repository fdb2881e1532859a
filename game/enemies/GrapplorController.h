#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct GrapplorControllerParameters : EnemyParameters {};

// A claw that patrols back and forth at a fixed height, looking straight down
// for the hero; when it sees the hero it drops, snaps its claw and climbs
// back, then patrols on where it left off. No state machine: its own update
// drives it, and the snap animation ends the attack.
class GrapplorController : public EnemyComponent {
public:
    static constexpr float patrolSpeed = 100.0f;
    static constexpr float dropSpeed = 100.0f;
    static constexpr float climbSpeed = 100.0f;
    static constexpr float turnTime = 3.0f;
    static constexpr float rayTime = 0.7f;
    static constexpr float rayOffset = 40.0f;
    static constexpr float rayReach = 300.0f;
    static constexpr const char* snapSound = "grapplorSnap";

    explicit GrapplorController(const GrapplorControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    void lanzarRayos();
    void death() { deathRoutine(); }

    bool descending = false;
    bool clawing = false;
    bool rising = false;
    float turnTimer = turnTime;
    float savedTurnTimer = 0.0f;
    float dropDistance = 200.0f;
    float homeY = 0.0f;
    float rayTimer = rayTime;
    bool canRay = false;
    float savedVelocityX = 0.0f;
    Collider* collider = nullptr;
    Collider::EnterCallback callbackCollisionEnter;

private:
    void descend();
    void rise(float dt);
    void patrol(float dt);
};

class GrapplorControllerLoader {
public:
    static GrapplorControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
