#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;
class SpriteRenderer;

struct FullBarMenuComponentParameters {
    SpriteRenderer* sprite = nullptr;
};

// A pause-screen slot's 28-step energy bar: bright while the slot is selected,
// dimmed while it is only available.
class FullBarMenuComponent : public Component {
public:
    static constexpr int steps = 28;

    explicit FullBarMenuComponent(const FullBarMenuComponentParameters& p) : sprite(p.sprite) {}

    // state 1 selected, 2 available.
    void actualizarBarraVida(int state, float current, float max);

    SpriteRenderer* sprite;
};

class FullBarMenuComponentLoader {
public:
    static FullBarMenuComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
