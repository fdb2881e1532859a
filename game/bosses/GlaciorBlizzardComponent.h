#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"
#include "bosses/GlaciorPiece.h"

struct GlaciorBlizzardParameters : GlaciorPieceParameters {
    using GlaciorPieceParameters::GlaciorPieceParameters;
    GlaciorBlizzardParameters() = default;
    explicit GlaciorBlizzardParameters(const GlaciorPieceParameters& p) : GlaciorPieceParameters(p) {}
};

// The storm over the ice arena while the boss hovers. The boss places it and
// normally removes it when it falls; it also removes itself when its own
// (non-looping) animation ends, so no storm outlives its attack.
class GlaciorBlizzardComponent : public Component {
public:
    explicit GlaciorBlizzardComponent(const GlaciorBlizzardParameters& parameters);

    void start() override;

    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;
};

class GlaciorBlizzardComponentLoader {
public:
    static GlaciorBlizzardParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
