#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct LepronBulletParameters : EnemyParameters {};

// The hopping enemy's shot: it charges in place, then flies straight at
// `speed` (negated by the shooter when it faces right).
class LepronBulletComponent : public EnemyComponent {
public:
    explicit LepronBulletComponent(const LepronBulletParameters& parameters) : EnemyComponent(parameters) {}

    void start() override;
    void update(float dt) override;

    float speed = 200.0f;
};

class LepronBulletComponentLoader {
public:
    static LepronBulletComponent fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
