#pragma once

#include <nlohmann/json.hpp>

#include "bosses/GlaciorBody.h"

class ReinforcementIAComponent;

struct GlaciorAdvancedIAParameters {
    EntityManager* entityManager = nullptr;

    GlaciorAdvancedIAParameters() = default;
    explicit GlaciorAdvancedIAParameters(EntityManager* entityManager_) : entityManager(entityManager_) {}
};

// The learning ice boss: the shared body driven by its own Q-learning
// component. Six actions of one state ("Idle"): the five attacks and "Stay".
// An attack may start only when the body has re-armed (0.5 s after the last
// one ended); every frame is rewarded +16 when the hero's health fell, -30
// otherwise, and the table is saved every few seconds so later fights go on
// learning from it.
class GlaciorAdvancedIA : public GlaciorBody {
public:
    static constexpr const char* qTableFile = "glaciorQTable.json";
    static constexpr float hurtReward = 16.0f;
    static constexpr float missReward = -30.0f;

    explicit GlaciorAdvancedIA(const GlaciorAdvancedIAParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setupReinforcementIa();
    // Turns towards the hero at once; without a hero the facing stays.
    void calcularDireccion();
    // +16 when the hero lost health between the last two updates, else -30.
    float repartirPesos() const;

    ReinforcementIAComponent* ia = nullptr;
    float heroHealth = 0.0f;
    float previousHeroHealth = 0.0f;
    float saveTimer = 0.0f;
    float saveInterval = 3.0f;
};

class GlaciorAdvancedIALoader {
public:
    static GlaciorAdvancedIAParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
