#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class AnimatorComponent;
class EntityManager;

struct RovanMainMenuComponentParameters {
    AnimatorComponent* animator = nullptr;

    RovanMainMenuComponentParameters() = default;
    explicit RovanMainMenuComponentParameters(AnimatorComponent* animator_) : animator(animator_) {}
};

// Labels the title screen's cursor (the small hero beside the selected entry)
// so the menu can find it.
class RovanMainMenuComponent : public Component {
public:
    explicit RovanMainMenuComponent(const RovanMainMenuComponentParameters& p) : animator(p.animator) {}

    AnimatorComponent* animator = nullptr;
};

class RovanMainMenuComponentLoader {
public:
    static RovanMainMenuComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
