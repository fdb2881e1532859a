#pragma once

#include <SDL2/SDL_rect.h>

#include <vector>

#include "SpriteIndex.h"

struct SDL_Renderer;
struct SDL_Texture;
class Camera;
class EntityManager;
class SpriteRenderer;
class Transform;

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
    // The same with the texture's alpha modulation set to `alpha` first.
    static void copy(SDL_Renderer* renderer, SDL_Texture* texture, int alpha, const SDL_Rect& dest, double angle,
                     const SDL_Point& pivot, int flip);

    // Runs draw() with blending switched off for the texture when it is fully
    // opaque and drawn at full opacity (the result is the same, the fill is
    // cheaper); the texture's own blend mode is put back afterwards.
    template <class Draw>
    static void withoutNeedlessBlending(SDL_Texture* texture, Draw&& draw) {
        const bool solid = shortcuts && drawsOpaque(texture);
        if (solid) setBlending(texture, false);
        draw();
        if (solid) setBlending(texture, true);
    }

    // Shortcuts that leave every pixel as it was: opaque pictures drawn
    // without blending, nothing submitted that lies wholly under the
    // letterbox bars, background tiles only where the view shows them and not
    // under opaque sprites, text drawn from its font's one texture. Switched off
    // only to compare against drawing everything. Pictures at alpha 0 are not
    // drawn at all.
    static void setShortcuts(bool on) { shortcuts = on; }
    // True when copying the texture replaces every pixel it lands on, so that
    // drawing it twice, or leaving out what lies under it, changes nothing;
    // `withItsAlpha`: at the alpha it has now, else at full alpha.
    static bool drawsSolid(SDL_Texture* texture, bool withItsAlpha);
    static bool shortcutsOn() { return shortcuts; }

private:
    static bool drawsOpaque(SDL_Texture* texture);
    // True when a copy at alpha 0 changes nothing (blended or added).
    static bool blendsAway(SDL_Texture* texture);
    static void setBlending(SDL_Texture* texture, bool on);

    static inline bool shortcuts = true;

    struct Placed {
        const SpriteRenderer* sprite;
        const Transform* transform;
        SDL_Rect dest;
        SDL_Point pivot;
    };
    SpriteIndex index;
    // Kept between frames for their storage.
    std::vector<SpriteIndex::Entry> candidates;
    std::vector<Placed> placed;
    std::vector<SDL_Rect> covers;
};
