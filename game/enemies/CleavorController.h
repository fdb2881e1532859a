#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

class BaseComponent;

struct CleavorControllerParameters : EnemyParameters {};

// The block builder: it stacks two blocks on a base beside it and throws the
// bottom one to the left as a spiked projectile, then restacks.
class CleavorController : public EnemyComponent {
public:
    static constexpr const char* basePrefab = "baseCleavor";
    static constexpr const char* throwSound = "cleavorThrow";

    explicit CleavorController(const CleavorControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    // Spawns the base on the first start only; later starts place it again.
    void instanciarBase();
    void charge();
    void attack();
    void death() { deathRoutine(); }
    void setup_ia();
    // The stack is short and nothing in it is moving: a charge that lost a
    // block to a shot would otherwise wait forever.
    bool stackStalled() const;
    bool mayAttack();

    Collider* collider = nullptr;
    BaseComponent* base = nullptr;
    EntityId baseEntity = 0;
    float chargeTimer = 0.0f;
    float chargeDelay = 2.0f;
    float range = 400.0f;
    float attackCooldown = 4.0f;
    float attackTimer = 0.0f;
    bool canAct = true;
    bool needsFullStack = true;
    bool attackDone = false;
    Collider::EnterCallback callbackCollisionEnter;
};

class CleavorControllerLoader {
public:
    static CleavorControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
