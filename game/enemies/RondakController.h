#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct RondakControllerParameters : EnemyParameters {};

// A rolling spiked enemy without a state machine: it wakes when the hero
// comes near, rolls for the rest of its life, turns at walls and other
// enemies, and dies through its "die" animation.
class RondakController : public EnemyComponent {
public:
    explicit RondakController(const RondakControllerParameters& parameters) : EnemyComponent(parameters) {}

    void start() override;
    void update(float dt) override;
    void onCollision(Collider* other, const CollisionResult& result);

    static constexpr const char* wakeSound = "rondakRoll";

    float speed = 100.0f;
    int direction = 1;
    bool active = false;
    float activationDistance = 500.0f;
};

class RondakControllerLoader {
public:
    static RondakControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
