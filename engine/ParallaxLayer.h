#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;
class SpriteRenderer;

struct ParallaxLayerParameters {
    EntityManager* entityManager = nullptr;
    float x = 0.0f;
    float speed = 0.5f;

    ParallaxLayerParameters() = default;
    ParallaxLayerParameters(EntityManager* entityManager_, float x_, float speed_)
        : entityManager(entityManager_), x(x_), speed(speed_) {}
};

// Draws its entity's sprite as a background repeated sideways across the view,
// scrolled by `speed` times the camera's horizontal movement.
class ParallaxLayer : public Component {
public:
    explicit ParallaxLayer(const ParallaxLayerParameters& p)
        : entityManager(p.entityManager), x(p.x), speed(p.speed) {}

    void start() override;
    void render(EntityManager& entities, SDL_Renderer* renderer) override;

    EntityManager* entityManager = nullptr;
    SpriteRenderer* sprite = nullptr;
    float x = 0.0f;
    float speed = 0.5f;
    int tileWidth = 0;
    int tileHeight = 0;

private:
    void measureTile();
};

class ParallaxLayerLoader {
public:
    static ParallaxLayerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
    static ParallaxLayer* createFromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
