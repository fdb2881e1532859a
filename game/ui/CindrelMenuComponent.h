/*
 * Declares the fire-boss portrait label, which keeps only its sibling animator, together with its
 * parameters and loader.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class AnimatorComponent;
class EntityManager;

struct CindrelMenuComponentParameters {
    AnimatorComponent* animator = nullptr;
};

// Labels the boss intro's fire-boss portrait, which BossMenuComponent shows or hides.
class CindrelMenuComponent : public Component {
public:
    explicit CindrelMenuComponent(const CindrelMenuComponentParameters& p) : animator(p.animator) {}

    // Not owned and never null when built by the loader, which throws instead.
    AnimatorComponent* animator;
};

class CindrelMenuComponentLoader {
public:
    static CindrelMenuComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
