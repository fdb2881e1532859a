#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct LavaParameters : EnemyParameters {};

// The fire boss's lava blob: thrown in an arc, it settles where it lands as a
// flat pool (a kinematic trigger, harmless) and flares up into a column of
// fire, tagged "EnemyBullet", when a fire shot touches it; the flare ends it.
class LavaComponent : public EnemyComponent {
public:
    static constexpr float groundReach = 10.0f;
    static constexpr int stayFrame = 3;
    static constexpr int burnEndFrame = 3;

    explicit LavaComponent(const LavaParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setVelocity(float vx, float vy);

    Collider* collider = nullptr;
    bool landed = false;
    Collider::EnterCallback callbackCollisionEnter;

private:
    void land(float groundY);
    void burn();
};

class LavaLoader {
public:
    static LavaParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
