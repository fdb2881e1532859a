#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class AnimatorComponent;
class EntityManager;

struct BulletMainMenuComponentParameters {
    AnimatorComponent* animator = nullptr;

    BulletMainMenuComponentParameters() = default;
    explicit BulletMainMenuComponentParameters(AnimatorComponent* animator_) : animator(animator_) {}
};

// Labels the shot that flies out of the title screen's cursor on a confirm,
// so the menu can find it.
class BulletMainMenuComponent : public Component {
public:
    explicit BulletMainMenuComponent(const BulletMainMenuComponentParameters& p) : animator(p.animator) {}

    AnimatorComponent* animator = nullptr;
};

class BulletMainMenuComponentLoader {
public:
    static BulletMainMenuComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
