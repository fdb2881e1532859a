/*
 * Declares the strong shot's parameters, which reuse RovanShotParameters unchanged, plus its
 * component and its JSON loader.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "player/RovanShotComponent.h"

struct RovanStrongBulletParameters : RovanShotParameters {
    using RovanShotParameters::RovanShotParameters;
    RovanStrongBulletParameters() = default;
    // Turns the base parameters returned by RovanShotComponent::siblings into this type, which is
    // how the loader fills them.
    explicit RovanStrongBulletParameters(const RovanShotParameters& p) : RovanShotParameters(p) {}
};

// The shot released after a full charge.
class RovanStrongBulletComponent : public RovanShotComponent {
public:
    explicit RovanStrongBulletComponent(const RovanStrongBulletParameters& parameters);
};

class RovanStrongBulletComponentLoader {
public:
    static RovanStrongBulletParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
