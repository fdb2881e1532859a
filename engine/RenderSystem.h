#pragma once

struct SDL_Renderer;
class EntityManager;

// Draws a scene's parallax layers, sprites and UI images through its camera,
// then the letterbox bars.
class RenderSystem {
public:
    void render(EntityManager& entities, SDL_Renderer* renderer);
};
