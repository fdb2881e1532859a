#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct FireParameters : EnemyParameters {};

// The fire boss's fire shot: thrown in an arc (physics only), it goes out
// where it meets the ground and vanishes at once in a lava pool, which its
// "EnemyBullet" tag sets ablaze.
class FireComponent : public EnemyComponent {
public:
    static constexpr int extinctFrame = 6;

    explicit FireComponent(const FireParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setVelocity(float vx, float vy);

    Collider* collider = nullptr;
    Collider::EnterCallback callbackCollisionEnter;
};

class FireLoader {
public:
    static FireParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
