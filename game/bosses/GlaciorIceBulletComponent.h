#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "Component.h"
#include "bosses/GlaciorPiece.h"

struct GlaciorIceBulletParameters : GlaciorPieceParameters {
    using GlaciorPieceParameters::GlaciorPieceParameters;
    GlaciorIceBulletParameters() = default;
    explicit GlaciorIceBulletParameters(const GlaciorPieceParameters& p) : GlaciorPieceParameters(p) {}
};

// One motionless segment of the ice breath. On frame 4 of its "shoot"
// animation it leaves an ice sculpture beyond itself, until the breath it
// belongs to has left two. The boss deletes its segments when the breath ends.
class GlaciorIceBulletComponent : public Component {
public:
    static constexpr const char* state = "shoot";
    static constexpr int sculptureFrame = 4;
    static constexpr int sculpturesPerBreath = 2;
    static constexpr float sculptureStep = 40.0f;

    explicit GlaciorIceBulletComponent(const GlaciorIceBulletParameters& parameters);

    void start() override;

    void spawnSculpture();

    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
    bool facingRight = true;
    // Sculptures made so far by this segment's breath. The boss hands one
    // counter to all segments of a breath, so each breath leaves its own two.
    std::shared_ptr<int> breathCounter = std::make_shared<int>(0);
};

class GlaciorIceBulletComponentLoader {
public:
    static GlaciorIceBulletParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
