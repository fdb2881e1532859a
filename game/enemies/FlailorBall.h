#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct FlailorBallParameters : EnemyParameters {};

// One piece of the Flailor's weapon: the ball or a chain link. Thrown, it
// flies out for `travelTime`, turns back along the same line for as long, and
// the ball then reports its return. Its owner places, shows and hides it.
class FlailorBall : public EnemyComponent {
public:
    explicit FlailorBall(const FlailorBallParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setPosition(float x, float y);
    // Also starts the outward leg again.
    void setVelocity(float vx, float vy);
    void aparecer();
    void desaparecer();
    // A link, not the ball: its own look, and it does no harm.
    void setChain();
    void setCallback(std::function<void()> call) { callback = std::move(call); }

    Collider* collider = nullptr;
    float travelTime = 2.0f;
    float timer = 0.0f;
    bool returning = false;
    std::function<void()> callback;
    bool active = false;

private:
    void setAlpha(int alpha);
};

class FlailorBallLoader {
public:
    static FlailorBallParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
