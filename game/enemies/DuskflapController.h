#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct DuskflapControllerParameters : EnemyParameters {};

// A bat-like flyer hanging from the ceiling: it swoops at a hero that comes
// near and, once it has touched the hero, climbs back until it finds the
// ceiling, where it rests before the next swoop. No health: any shot kills it.
class DuskflapController : public EnemyComponent {
public:
    static constexpr float ceilingReach = 23.0f;
    static constexpr float climbSpeed = 300.0f;
    static constexpr const char* swoopSound = "duskflapSwoop";

    explicit DuskflapController(const DuskflapControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setup_ia();
    void death() { deathRoutine(); }
    void onCollision(Collider* other);

    float range = 300.0f;
    bool touchedPlayer = false;
    bool shotHit = false;
    float speed = 90.0f;
    bool hanging = false;
    bool flyingUp = false;
    float restTimer = 2.0f;
    float restTime = 2.0f;
    bool resting = false;
    Collider::EnterCallback callbackCollisionEnter;

private:
    void lookForCeiling();
    bool beginSwoop();
    void swoop(float dt);
};

class DuskflapControllerLoader {
public:
    static DuskflapControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
