#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;
class SpriteRenderer;

struct BarPowerUpsComponentParameters {
    SpriteRenderer* sprite = nullptr;
    EntityManager* manager = nullptr;
};

// HUD weapon-energy bar in 28 steps. Number keys 1 to 4 pick the weapon shown
// (1, 4, 7, 8); A shows one step of the current weapon.
class BarPowerUpsComponent : public Component {
public:
    static constexpr int steps = 28;

    explicit BarPowerUpsComponent(const BarPowerUpsComponentParameters& p) : sprite(p.sprite), manager(p.manager) {}

    void update(float dt) override;

    void cambiarPowerUp(int weapon);
    void actualizarBarraPowerUp(float current, float max);

    SpriteRenderer* sprite;
    EntityManager* manager;
    bool canChange = true;  // key gate: one change per press
    int weapon = 4;
};

class BarPowerUpsComponentLoader {
public:
    static BarPowerUpsComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
