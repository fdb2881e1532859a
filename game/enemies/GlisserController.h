#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct GlisserControllerParameters : EnemyParameters {};

// The igloo's small flyer: once the hero is within reach it rises, dashes the
// way the igloo sent it, drops its boots, then homes in on the hero and turns
// around, in two animated phases, whenever the hero gets behind it. The facing
// the turn reads is the sprite's flip; `facingRight` is only the dash direction.
class GlisserController : public EnemyComponent {
public:
    static constexpr const char* turboSound = "glisserTurbo";
    static constexpr float riseSpeed = 75.0f;
    static constexpr float turboSpeed = 75.0f;
    // Boots leave from under the body.
    static constexpr float bootsBelow = 17.0f;

    explicit GlisserController(const GlisserControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setDirection(bool right);
    void fly(float dt);
    // Drops the boots.
    void attack();
    void death() { deathRoutine(); }
    void setup_ia();
    void onCollision(Collider* other) { takeShot(other, Log::None); }

    bool facingRight = false;
    float flyRange = 300.0f;
    float activationDistance = 500.0f;
    float flySpeed = 100.0f;
    float startY = 0.0f;
    float riseHeight = 100.0f;
    float turboTimer = 0.0f;
    float turboDuration = 2.0f;
    bool turboActive = false;
    int turnCounter = 2;
    bool turnDone = false;
    Collider* collider = nullptr;
    Collider::EnterCallback callbackCollisionEnter;

private:
    // The hero's offset from the body, (0, 0) while no hero is held.
    void heroOffset(float& dx, float& dy);
    void firstTurnPhase();
    void secondTurnPhase();
};

class GlisserControllerLoader {
public:
    static GlisserControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
