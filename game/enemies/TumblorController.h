#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct TumblorControllerParameters : EnemyParameters {};

// A patrolling obstacle that rolls back and forth and, whenever its animation
// says so, tumbles: hidden for a moment, shown upside down lower, then upright
// again higher. No health; contacts and shots do nothing to it.
class TumblorController : public EnemyComponent {
public:
    static constexpr float speed = 100.0f;
    static constexpr float turnTime = 2.0f;
    static constexpr const char* flipSound = "tumblorFlip";

    explicit TumblorController(const TumblorControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    Collider* collider = nullptr;
    float turnTimer = turnTime;
    float homeY = 0.0f;
};

class TumblorControllerLoader {
public:
    static TumblorControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
