#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"
#include "bosses/GlaciorPiece.h"

class AudioManager;

struct GlaciorBulletParameters : GlaciorPieceParameters {
    using GlaciorPieceParameters::GlaciorPieceParameters;
    GlaciorBulletParameters() = default;
    explicit GlaciorBulletParameters(const GlaciorPieceParameters& p) : GlaciorPieceParameters(p) {}
};

// The ice boss's thrown shard: flies level at `speed`, breaks on the first ice
// sculpture it reaches (the sculpture is unharmed) and is cleared once it has
// left the level. The boss sets `movingRight` and starts it again after placing it.
class GlaciorBulletComponent : public Component {
public:
    static constexpr float sculptureReach = 10.0f;

    explicit GlaciorBulletComponent(const GlaciorBulletParameters& parameters);

    void start() override;
    void update(float dt) override;

    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    AudioManager* audio = nullptr;
    float speed = 200.0f;
    bool movingRight = false;
};

class GlaciorBulletComponentLoader {
public:
    static GlaciorBulletParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
