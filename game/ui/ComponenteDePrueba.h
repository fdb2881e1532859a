#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;
class Transform;
struct Ray;

struct ComponenteDePruebaParameters {
    Transform* transform = nullptr;
    EntityManager* manager = nullptr;
};

// Ray-cast test tool: casts a ray of rayReach pixels straight down from its
// entity every frame, against colliders tagged "Untagged" only, and draws it
// in white up to the first hit.
class ComponenteDePrueba : public Component {
public:
    static constexpr float rayReach = 100.0f;

    explicit ComponenteDePrueba(const ComponenteDePruebaParameters& p) : transform(p.transform), manager(p.manager) {}

    void update(float dt) override;
    void render(EntityManager& entityManager, SDL_Renderer* renderer) override;

    Transform* transform;
    EntityManager* manager;
    float rayLength = rayReach;

private:
    Ray downward() const;
};

class ComponenteDePruebaLoader {
public:
    static ComponenteDePruebaParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
