/*
 * Declares the medium shot's parameters, which reuse RovanShotParameters as they are, plus its
 * component and its JSON loader.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "player/RovanShotComponent.h"

struct RovanMediumBulletParameters : RovanShotParameters {
    using RovanShotParameters::RovanShotParameters;
    RovanMediumBulletParameters() = default;
    // Turns the base parameters returned by RovanShotComponent::siblings into this type, which is
    // the only way the loader fills them.
    explicit RovanMediumBulletParameters(const RovanShotParameters& p) : RovanShotParameters(p) {}
};

// The shot released after a medium charge.
class RovanMediumBulletComponent : public RovanShotComponent {
public:
    explicit RovanMediumBulletComponent(const RovanMediumBulletParameters& parameters);
};

class RovanMediumBulletComponentLoader {
public:
    static RovanMediumBulletParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
