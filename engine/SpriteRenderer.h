#pragma once

#include <SDL2/SDL_rect.h>

#include <nlohmann/json.hpp>

#include "Component.h"
#include "Transform.h"

struct SDL_Renderer;
struct SDL_Texture;
class TextureManager;

struct SpriteRendererParameters {
    SDL_Texture* texture = nullptr;
    AnchorPoint anchor = CENTER;
    Transform* transform = nullptr;
    int alpha = 255;

    SpriteRendererParameters() = default;
    SpriteRendererParameters(SDL_Texture* texture_, AnchorPoint anchor_, Transform* transform_, int alpha_)
        : texture(texture_), anchor(anchor_), transform(transform_), alpha(alpha_) {}
};

// An entity's image. The render system draws it from the Transform; gameplay
// code swaps `texture` (with its size), `flip` and `alpha` directly.
class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(const SpriteRendererParameters& p);

    void update(float dt) override;

    SDL_Texture* texture = nullptr;
    SDL_Rect destRect{0, 0, 0, 0};  // world box, refreshed by update; not used for drawing
    int textureWidth = 0;
    int textureHeight = 0;
    AnchorPoint anchor = CENTER;
    Transform* transform = nullptr;
    int flip = 0;  // SDL_RendererFlip: 0 none, 1 horizontal, 2 vertical
    int alpha = 255;
};

class SpriteRendererLoader {
public:
    // Creates the texture manager for the engine's renderer once.
    static TextureManager* initialize(SDL_Renderer* renderer);
    static void cleanup();

    static SpriteRendererParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
    static SpriteRenderer* createFromJSON(const nlohmann::json& j, EntityManager& entityManager);

    static TextureManager* textureManager;
};
