#pragma once

#include <nlohmann/json.hpp>

#include "player/RovanShotComponent.h"

struct RovanBulletParameters : RovanShotParameters {
    using RovanShotParameters::RovanShotParameters;
    RovanBulletParameters() = default;
    explicit RovanBulletParameters(const RovanShotParameters& p) : RovanShotParameters(p) {}
};

// The plain shot, fired on every press of "Shoot"; its sprite keeps the prefab's facing.
class RovanBulletComponent : public RovanShotComponent {
public:
    explicit RovanBulletComponent(const RovanBulletParameters& parameters);
};

class RovanBulletComponentLoader {
public:
    static RovanBulletParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
