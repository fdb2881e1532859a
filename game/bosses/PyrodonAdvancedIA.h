#pragma once

#include <nlohmann/json.hpp>

#include "bosses/PyrodonBody.h"

class ReinforcementIAComponent;

struct PyrodonAdvancedIAParameters : EnemyParameters {};

// The learning fire boss: the shared body driven by its own Q-learning
// component, four actions of one state ("Idle"): "Jump", "ShootLava",
// "ShootFire" and "Stay". The jump waits until the boss stands on the ground
// and has re-armed (0.5 s after its last landing or throw); the throws may be
// chosen at any time. Every frame is rewarded +16 when the hero's health fell,
// -30 otherwise, and the table is saved every 3 s so later fights go on
// learning from it.
class PyrodonAdvancedIA : public PyrodonBody {
public:
    static constexpr const char* qTableFile = "pyrodon_qtable.json";
    static constexpr float hurtReward = 16.0f;
    static constexpr float missReward = -30.0f;
    static constexpr float saveInterval = 3.0f;

    explicit PyrodonAdvancedIA(const PyrodonAdvancedIAParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setupReinforcementIa();
    // +16 when the hero lost health between the boss's last two updates, else -30.
    float repartirPesos() const;

    ReinforcementIAComponent* ia = nullptr;
    float heroHealth = 0.0f;
    float previousHeroHealth = 0.0f;
    float saveTimer = saveInterval;
};

class PyrodonAdvancedIALoader {
public:
    static PyrodonAdvancedIAParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
