/*
 * Declares the small life bar component, which holds only the sprite it swaps, along with its
 * parameters and loader.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;
class SpriteRenderer;

struct MiniBarMenuComponentParameters {
    SpriteRenderer* sprite = nullptr;
};

// The pause screen's small 16-step life bar.
class MiniBarMenuComponent : public Component {
public:
    // Sets the series to miniBar_0 through miniBar_16, seventeen pictures.
    static constexpr int steps = 16;

    explicit MiniBarMenuComponent(const MiniBarMenuComponentParameters& p) : sprite(p.sprite) {}

    void actualizarBarraVida(float current, float max);

    SpriteRenderer* sprite;
};

class MiniBarMenuComponentLoader {
public:
    static MiniBarMenuComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
