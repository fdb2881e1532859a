#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct BlockComponentParameters : EnemyParameters {};

// One block of the builder's stack: it moves to the height it is given,
// takes shot damage and leaves the stack when destroyed; once thrown it is a
// spiked projectile.
class BlockComponent : public EnemyComponent {
public:
    explicit BlockComponent(const BlockComponentParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setOnDeath(std::function<void(int)> callback) { onDeath = std::move(callback); }
    void setPosition(int slot_) { slot = slot_; }
    void asignarAltura(int targetY_) { targetY = targetY_; }
    void changeToSpike();
    void removeBlock();
    void onCollision(Collider* other);

    Collider* collider = nullptr;
    int slot = 0;
    bool inStack = true;
    int targetY = 0;
    std::function<void(int)> onDeath;
    Collider::EnterCallback callbackCollisionEnter;
};

class BlockComponentLoader {
public:
    static BlockComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
