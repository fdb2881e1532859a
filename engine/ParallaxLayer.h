#pragma once

#include <SDL2/SDL_rect.h>

#include <nlohmann/json.hpp>
#include <vector>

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
    // Draws the layer inside `shown` (the output outside the letterbox bars),
    // leaving out what `covers` (rectangles drawn opaque after it) will hide.
    void draw(EntityManager& entities, SDL_Renderer* renderer, const SDL_Rect& shown,
              const std::vector<SDL_Rect>& covers);

    // The parts of `tile` inside `shown` that `covers` leave visible, as
    // rectangles on the grid of `cellW` x `cellH` pixels from the tile's corner
    // (one texel of a stretched picture), so that each part maps onto whole
    // texels. Parts may overlap by less than one cell.
    static void visibleParts(const SDL_Rect& tile, const SDL_Rect& shown, int cellW, int cellH,
                             const std::vector<SDL_Rect>& covers, std::vector<SDL_Rect>& parts);

    EntityManager* entityManager = nullptr;
    SpriteRenderer* sprite = nullptr;
    float x = 0.0f;
    float speed = 0.5f;
    int tileWidth = 0;
    int tileHeight = 0;

private:
    void measureTile();

    std::vector<SDL_Rect> parts;
};

class ParallaxLayerLoader {
public:
    static ParallaxLayerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
    static ParallaxLayer* createFromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
