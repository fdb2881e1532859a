#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct LepronControllerParameters : EnemyParameters {};

// A hopping ground enemy: it closes in on the hero in hops and fires a shot
// to the side it faces once the hero is within reach.
class LepronController : public EnemyComponent {
public:
    static constexpr const char* bulletPrefab = "lepronBullet";
    static constexpr const char* shotSound = "lepronShot";

    explicit LepronController(const LepronControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    void jumpRight();
    void jumpLeft();
    void shoot();
    void death();
    void setup_ia();

    // Hero x minus own x; 0 with no hero.
    float heroDx();
    void launch();
    void fire();
    bool landed();

    float range = 250.0f;
    float jumpSpeedX = 100.0f;
    float jumpSpeedY = 300.0f;
    bool canAct = true;
    bool facingRight = false;
    bool coolingDown = true;
    bool canJump = true;
    float shotCooldown = 3.0f;
    float cooldownTimer = 0.0f;
    Collider::EnterCallback callbackCollisionEnter;
};

class LepronControllerLoader {
public:
    static LepronControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
