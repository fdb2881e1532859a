#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct BuzzletControllerParameters : EnemyParameters {};

// A small flyer that hovers until the hero comes near, then homes in; each
// touch makes it bob up and laugh before homing in again. After its second
// touch, or 7 s of homing in all, it flies away upward for good.
class BuzzletController : public EnemyComponent {
public:
    static constexpr const char* laughSound = "buzzletLaugh";

    explicit BuzzletController(const BuzzletControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setup_ia();
    void death() { deathRoutine(); }
    void onCollision(Collider* other);

    bool attacking = false;
    bool leaving = false;
    bool laughing = false;
    bool touched = false;
    int touchCount = 0;
    float attackTimer = 0.0f;
    float attackTime = 7.0f;
    float laughTimer = 0.0f;
    float laughTime = 1.5f;
    float riseSpeed = 70.0f;
    float riseDistance = 100.0f;
    float risen = 0.0f;
    float homingSpeed = 70.0f;
    float range = 600.0f;
    Collider::EnterCallback callbackCollisionEnter;

private:
    void home(float dt);
    void rise(float dt);
    void laugh();
};

class BuzzletControllerLoader {
public:
    static BuzzletControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
