#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"
#include "Vector2D.h"

class EntityManager;
class FullBarMenuComponent;
class SpriteRenderer;
class Transform;

struct PowerMenuComponentParameters {
    SpriteRenderer* sprite = nullptr;
    EntityManager* manager = nullptr;
    Transform* transform = nullptr;
};

// One weapon slot's icon on the pause screen, with the energy bar it spawns
// beside itself on first use and re-uses afterwards.
class PowerMenuComponent : public Component {
public:
    explicit PowerMenuComponent(const PowerMenuComponentParameters& p)
        : sprite(p.sprite), manager(p.manager), transform(p.transform) {}

    // state 0 locked (nothing shown), 1 selected, 2 available.
    void actualizarPower(int slot, int state, int current, int max);

    SpriteRenderer* sprite;
    EntityManager* manager;
    FullBarMenuComponent* bar = nullptr;
    Transform* barTransform = nullptr;
    Transform* transform;
    Vector2D barOffset{0.064f, 0.035f};  // the bar's place relative to the icon, view fractions
};

class PowerMenuComponentLoader {
public:
    static PowerMenuComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
