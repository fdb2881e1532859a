#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"
#include "bosses/GlaciorPiece.h"

class AudioManager;

struct GlaciorFrostlingParameters : GlaciorPieceParameters {
    HealthComponent* health = nullptr;

    GlaciorFrostlingParameters() = default;
    GlaciorFrostlingParameters(const GlaciorPieceParameters& p, HealthComponent* health_)
        : GlaciorPieceParameters(p), health(health_) {}
};

// An ice sculpture left by the boss's breath. It stands still, breaks under
// the hero's shots and, while the boss's blizzard blows, slides away from
// where the boss stood. The boss's dash smashes it.
class GlaciorFrostlingComponent : public Component {
public:
    static constexpr const char* tag = "Frostling";
    static constexpr const char* breakSound = "Ice_break";
    static constexpr const char* breakSoundFile = "sound_effects/glacior/Ice Break.wav";

    explicit GlaciorFrostlingComponent(const GlaciorFrostlingParameters& parameters);

    void start() override;
    void update(float dt) override;

    // Breaks the sculpture once its health is gone.
    void checkHealth();

    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    HealthComponent* health = nullptr;
    AudioManager* audio = nullptr;
    float slideSpeed = 200.0f;
    bool facingRight = false;
    bool sliding = false;
};

class GlaciorFrostlingComponentLoader {
public:
    static GlaciorFrostlingParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
