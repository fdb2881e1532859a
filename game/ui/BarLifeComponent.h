#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"
#include "player/HeroLink.h"

class EntityManager;
class HealthComponent;
class SpriteRenderer;

struct BarLifeComponentParameters {
    SpriteRenderer* sprite = nullptr;
    EntityManager* manager = nullptr;
};

// HUD life bar in 16 steps. Follows the hero, or the armour suit while the
// hero rides it (the hero's entity is gone then); looked up every frame.
class BarLifeComponent : public Component {
public:
    static constexpr int steps = 16;

    explicit BarLifeComponent(const BarLifeComponentParameters& p)
        : sprite(p.sprite), manager(p.manager), hero(p.manager) {}

    void start() override;
    void update(float dt) override;

    // Whether a health to follow was found; sets `health` (or clears it).
    bool findPlayer();
    void actualizarBarraVida(float current, float max);

    SpriteRenderer* sprite;
    EntityManager* manager;
    HealthComponent* health = nullptr;  // valid for the current frame only

private:
    void follow();
    HeroLink hero;
};

class BarLifeComponentLoader {
public:
    static BarLifeComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
