#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct MineflitControllerParameters : EnemyParameters {};

// A flyer that waits until the hero comes near from its left, then flies
// left; close to the hero it stops and drops a burst of three mines, one a
// second, tossed sideways toward the hero ever faster. It never turns back.
class MineflitController : public EnemyComponent {
public:
    static constexpr float flySpeed = 150.0f;
    static constexpr float mineDrop = 20.0f;   // the mine leaves from below its belly
    static constexpr float mineStep = 50.0f;   // the n-th mine of a burst flies at n times this
    static constexpr const char* dropSound = "mineflitDrop";

    explicit MineflitController(const MineflitControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setup_ia();
    void shoot();
    void crearMina(float vx);
    void death() { deathRoutine(); }

    int mineCount = 0;
    int maxMines = 3;
    bool bursting = false;
    float mineInterval = 1.0f;
    float mineTimer = 0.0f;
    float flyRange = 450.0f;
    float shootRange = 150.0f;
    bool coolingDown = false;
    float shotCooldown = 10.0f;
    float cooldownTimer = 0.0f;
    Collider::EnterCallback callbackCollisionEnter;

private:
    // Own x minus the hero's, signed: positive while the hero is to the left.
    bool heroWithin(float range);
};

class MineflitControllerLoader {
public:
    static MineflitControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
