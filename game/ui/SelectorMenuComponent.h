/*
 * Declares the stage select cursor's marker component, which keeps the animator pointer it is
 * given. Its loader builds the parameters from the store and ignores the JSON.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class AnimatorComponent;
class EntityManager;

struct SelectorMenuComponentParameters {
    AnimatorComponent* animator = nullptr;
};

// Labels the stage select's cursor sprite.
class SelectorMenuComponent : public Component {
public:
    explicit SelectorMenuComponent(const SelectorMenuComponentParameters& p) : animator(p.animator) {}

    AnimatorComponent* animator;
};

class SelectorMenuComponentLoader {
public:
    static SelectorMenuComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
