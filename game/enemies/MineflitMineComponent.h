#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct MineflitMineParameters : EnemyParameters {};

// A mine dropped by the Mineflit: it falls until it lands, then blows up
// into a big explosion 2.3 s later. One that never lands (it fell into a pit)
// goes with the shared out-of-play clean-up.
class MineflitMineComponent : public EnemyComponent {
public:
    explicit MineflitMineComponent(const MineflitMineParameters& parameters) : EnemyComponent(parameters) {}

    void start() override {}
    void update(float dt) override;

    float fuseTime = 2.3f;
    float fuseTimer = 0.0f;

private:
    void explode();
};

class MineflitMineLoader {
public:
    static MineflitMineComponent fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
