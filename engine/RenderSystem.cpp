#include "RenderSystem.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <typeindex>

#include "Camera.h"
#include "EntityManager.h"
#include "ParallaxLayer.h"
#include "Pixel.h"
#include "SpriteRenderer.h"
#include "TextureManager.h"
#include "Transform.h"
#include "UIComponent.h"

namespace {

// Far beyond any output: a sprite reaching past it is not drawn at all.
constexpr float kCoordinateLimit = Pixel::limit;

// The part of the output that stays visible: the letterbox bars, drawn after
// the sprites, cover the rest.
struct Visible {
    float left, top, right, bottom;
};

// Where a sprite lands on the output; false when nothing of it can show.
bool placeSprite(const Camera& camera, const Transform& transform, const SpriteRenderer& sprite, const Visible& visible,
                 SDL_Rect& dest, SDL_Point& pivot) {
    if (!sprite.texture) return false;

    const float zoom = camera.zoom;
    const float dx = transform.posX - camera.getPosX();
    const float dy = transform.posY - camera.getPosY();
    const float w = zoom * (static_cast<float>(sprite.textureWidth) * transform.sizeX);
    const float h = zoom * (static_cast<float>(sprite.textureHeight) * transform.sizeY);
    float x = static_cast<float>(camera.windowWidth) / 2.0f + zoom * dx;
    float y = static_cast<float>(camera.windowHeight) / 2.0f + zoom * dy;
    if (sprite.anchor == CENTER) {
        x -= w / 2.0f;
        y -= h / 2.0f;
    }
    x += static_cast<float>(camera.letterboxX) / 2.0f;
    y += static_cast<float>(camera.letterboxY) / 2.0f;

    // Skip what cannot show; a turned sprite may reach as far as its diagonal
    // from its pivot, which lies inside its box. The drawn rectangle reaches
    // from floor(x) to ceil(x + w), hence the extra pixel.
    const float margin = (transform.rotZ == 0.0f ? 0.0f : std::fabs(w) + std::fabs(h)) + 1.0f;
    if (!(x < visible.right + margin && y < visible.bottom + margin && x + w > visible.left - margin &&
          y + h > visible.top - margin))
        return false;  // also drops NaN
    if (std::fabs(x) > kCoordinateLimit || std::fabs(y) > kCoordinateLimit || std::fabs(x + w) > kCoordinateLimit ||
        std::fabs(y + h) > kCoordinateLimit)
        return false;

    // Near edges floored, far edges ceiled: sprites touching in the world touch on screen.
    const float left = std::floor(x);
    const float top = std::floor(y);
    dest = SDL_Rect{Pixel::from(left), Pixel::from(top), Pixel::from(std::ceil(x + w) - left),
                    Pixel::from(std::ceil(y + h) - top)};
    pivot = sprite.anchor == TOP_LEFT ? SDL_Point{0, 0}
                                      : SDL_Point{Pixel::from(std::floor(w / 2.0f)), Pixel::from(std::floor(h / 2.0f))};
    return true;
}

// True when the sprite, drawn, replaces every pixel of its rectangle: whatever
// was drawn there before it cannot show. Its alpha becomes the texture's at the copy.
bool hidesWhatIsBehind(const Transform& transform, const SpriteRenderer& sprite) {
    return transform.rotZ == 0.0f && sprite.alpha == 255 && RenderSystem::drawsSolid(sprite.texture, false);
}

// The world rectangle behind the visible part of the output, with a margin
// for placeSprite's rounding.
SpriteIndex::Area worldView(const Camera& camera, const Visible& visible) {
    const float zoom = camera.zoom;
    const float originX = static_cast<float>(camera.windowWidth) / 2.0f + static_cast<float>(camera.letterboxX) / 2.0f;
    const float originY = static_cast<float>(camera.windowHeight) / 2.0f + static_cast<float>(camera.letterboxY) / 2.0f;
    const float pad = 4.0f / zoom + 1.0f;
    return {camera.getPosX() + (visible.left - originX) / zoom - pad, camera.getPosY() + (visible.top - originY) / zoom - pad,
            camera.getPosX() + (visible.right - originX) / zoom + pad,
            camera.getPosY() + (visible.bottom - originY) / zoom + pad};
}

}  // namespace

void RenderSystem::largest_4_3_resolution(int w, int h, int* vpW, int* vpH, int* lbX, int* lbY) {
    const double t = h * 1.3333333333333333;
    if (w >= t) {
        *vpW = static_cast<int>(t);
        *vpH = h;
    } else {
        *vpW = w;
        *vpH = static_cast<int>(w * 0.75);
    }
    *lbX = w - *vpW;
    *lbY = h - *vpH;
}

Camera* RenderSystem::findCamera(const EntityManager& entities) {
    const ComponentList& cameras = entities.list<Camera>();
    return cameras.empty() ? nullptr : static_cast<Camera*>(cameras[0].component);
}

void RenderSystem::copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& dest, double angle,
                        const SDL_Point& pivot, int flip) {
    if (angle == 0.0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopy(renderer, texture, nullptr, &dest);
        return;
    }
    // A turn by no number at all has no picture (and SDL would read outside
    // the texture); one of many whole turns is the same as what is left over.
    if (!std::isfinite(angle)) return;
    SDL_RenderCopyEx(renderer, texture, nullptr, &dest, std::fmod(angle, 360.0), &pivot,
                     static_cast<SDL_RendererFlip>(flip));
}

void RenderSystem::copy(SDL_Renderer* renderer, SDL_Texture* texture, int alpha, const SDL_Rect& dest, double angle,
                        const SDL_Point& pivot, int flip) {
    // A blended picture at no opacity leaves every pixel as it was (the scene
    // fader, idle, covers the whole view at alpha 0).
    if (shortcuts && alpha == 0 && blendsAway(texture)) return;
    // Shared texture: its alpha is set before every copy.
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha));
    // A turned picture keeps blending: its corners must not cover what lies round it.
    if (angle != 0.0) {
        copy(renderer, texture, dest, angle, pivot, flip);
        return;
    }
    withoutNeedlessBlending(texture, [&] { copy(renderer, texture, dest, angle, pivot, flip); });
}

bool RenderSystem::drawsOpaque(SDL_Texture* texture) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    return drawsSolid(texture, true) && SDL_GetTextureBlendMode(texture, &mode) == 0 && mode == SDL_BLENDMODE_BLEND;
}

bool RenderSystem::drawsSolid(SDL_Texture* texture, bool withItsAlpha) {
    Uint8 alpha = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    return TextureManager::isOpaque(texture) &&
           (!withItsAlpha || (SDL_GetTextureAlphaMod(texture, &alpha) == 0 && alpha == 255)) &&
           SDL_GetTextureBlendMode(texture, &mode) == 0 && (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE);
}

bool RenderSystem::blendsAway(SDL_Texture* texture) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    return SDL_GetTextureBlendMode(texture, &mode) == 0 && (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD);
}

void RenderSystem::setBlending(SDL_Texture* texture, bool on) {
    SDL_SetTextureBlendMode(texture, on ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void RenderSystem::render(EntityManager& entities, SDL_Renderer* renderer) {
    if (!renderer) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    Camera* camera = findCamera(entities);
    if (!camera) return;

    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) return;
    int vpW = 0, vpH = 0, lbX = 0, lbY = 0;
    largest_4_3_resolution(outW, outH, &vpW, &vpH, &lbX, &lbY);
    // A minimised window has nothing to draw into; the view keeps its last fit.
    if (vpW <= 0 || vpH <= 0) return;
    camera->viewportWidth = vpW;
    camera->viewportHeight = vpH;
    camera->letterboxX = lbX;
    camera->letterboxY = lbY;
    camera->updateScaling(vpW, vpH);

    Visible visible{0.0f, 0.0f, static_cast<float>(outW), static_cast<float>(outH)};
    if (shortcuts && lbX > 0) {
        visible.left = static_cast<float>(lbX / 2);
        visible.right = static_cast<float>(outW - lbX / 2);
    } else if (shortcuts && lbY > 0) {
        visible.top = static_cast<float>(lbY / 2);
        visible.bottom = static_cast<float>(outH - lbY / 2);
    }

    // Sprites first placed, then drawn over the background, which is left out
    // wherever an opaque sprite will cover it.
    placed.clear();
    covers.clear();
    const SpriteIndex::Area view = worldView(*camera, visible);
    const bool viewKnown = std::isfinite(view.left) && std::isfinite(view.top) && std::isfinite(view.right) &&
                           std::isfinite(view.bottom) && camera->zoom > 0.0f;
    index.collect(entities, shortcuts && viewKnown ? &view : nullptr, candidates);
    for (const auto& [sprite, transform] : candidates) {
        Placed item{sprite, transform, {}, {}};
        if (!placeSprite(*camera, *transform, *sprite, visible, item.dest, item.pivot)) continue;
        placed.push_back(item);
        if (shortcuts && hidesWhatIsBehind(*transform, *sprite)) covers.push_back(item.dest);
    }

    const SDL_Rect shown{static_cast<int>(visible.left), static_cast<int>(visible.top),
                         static_cast<int>(visible.right - visible.left),
                         static_cast<int>(visible.bottom - visible.top)};
    for (const auto& entry : entities.list<ParallaxLayer>())
        static_cast<ParallaxLayer*>(entry.component)->draw(entities, renderer, shown, covers);

    for (const Placed& item : placed)
        copy(renderer, item.sprite->texture, item.sprite->alpha, item.dest, item.transform->rotZ, item.pivot,
             item.sprite->flip);

    for (const auto& entry : entities.list<UIComponent>())
        static_cast<UIComponent*>(entry.component)->render(entities, renderer);

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (lbX > 0) {
        const int lx = lbX / 2;
        const SDL_Rect bars[2] = {{0, 0, lx, outH}, {outW - lx, 0, lx, outH}};
        SDL_RenderFillRects(renderer, bars, 2);
    } else if (lbY > 0) {
        const int ly = lbY / 2;
        const SDL_Rect bars[2] = {{0, 0, outW, ly}, {0, outH - ly, outW, ly}};
        SDL_RenderFillRects(renderer, bars, 2);
    }
}
