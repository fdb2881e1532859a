#pragma once

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Point;
class Camera;
class EntityManager;

// Draws a scene's parallax layers, sprites and UI images through its camera,
// then the letterbox bars. The view is the largest 4:3 rectangle inside the
// renderer's output, centred, scaled by its width / 800.
class RenderSystem {
public:
    void render(EntityManager& entities, SDL_Renderer* renderer);

    static void largest_4_3_resolution(int w, int h, int* vpW, int* vpH, int* lbX, int* lbY);

    // The camera of the lowest entity id that has one, or null.
    static Camera* findCamera(const EntityManager& entities);

    // Copies the whole texture into dest, turned `angle` degrees clockwise
    // about pivot (relative to dest) and flipped by `flip`.
    static void copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& dest, double angle,
                     const SDL_Point& pivot, int flip);
};
