#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct CrusherParameters : EnemyParameters {};

// A hazard block hanging over a passage: when the hero or an enemy passes
// beneath, it falls, stops just above the ground, waits and climbs back. It
// has no health; what it does to the hero is the hero's reaction to its body.
class Crusher : public EnemyComponent {
public:
    static constexpr float sensorOffset = 40.0f;
    static constexpr float sensorReach = 500.0f;
    static constexpr float probeOffset = 100.0f;
    static constexpr float probeReach = 70.0f;
    static constexpr float fallSpeed = 170.0f;
    static constexpr float riseSpeed = 100.0f;
    static constexpr float waitTime = 1.5f;
    static constexpr const char* slamSound = "crusherSlam";

    explicit Crusher(const CrusherParameters& parameters);

    void start() override;
    void update(float dt) override;

    float homeY = 0.0f;
    float waitTimer = waitTime;
    bool waiting = false;
    bool rising = false;
    bool triggered = false;
    // Counted down once in its life: only the first drop waits for it.
    float dropDelay = 0.7f;

private:
    void hangOrFall(float dt);
};

class CrusherLoader {
public:
    static CrusherParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
