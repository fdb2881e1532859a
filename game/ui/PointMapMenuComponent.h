#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class AnimatorComponent;
class EntityManager;

struct PointMapMenuComponentParameters {
    AnimatorComponent* animator = nullptr;
};

// Labels the point the stage select shows on the map in Map mode.
class PointMapMenuComponent : public Component {
public:
    explicit PointMapMenuComponent(const PointMapMenuComponentParameters& p) : animator(p.animator) {}

    AnimatorComponent* animator;
};

class PointMapMenuComponentLoader {
public:
    static PointMapMenuComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
