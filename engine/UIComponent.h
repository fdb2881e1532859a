#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;
class Transform;

struct UIParameters {
    Transform* transform = nullptr;

    UIParameters() = default;
    explicit UIParameters(Transform* transform_) : transform(transform_) {}
};

// Draws its entity's sprite fixed to the view: the Transform position is a
// fraction of the 4:3 view, its size scales the texture as on 800 by 600.
class UIComponent : public Component {
public:
    UIComponent() = default;
    explicit UIComponent(const UIParameters& p) : transform(p.transform) {}

    void render(EntityManager& entities, SDL_Renderer* renderer) override;

    Transform* transform = nullptr;
};

class UILoader {
public:
    static UIParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
    static UIComponent* createFromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
