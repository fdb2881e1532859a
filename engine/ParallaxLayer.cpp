#include "ParallaxLayer.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "Camera.h"
#include "Debug.h"
#include "EntityManager.h"
#include "RenderSystem.h"
#include "SpriteRenderer.h"

void ParallaxLayer::measureTile() {
    // One repetition is the texture plus 1000 pixels, stretched.
    tileWidth = static_cast<int>(1000.0 + sprite->textureWidth);
    tileHeight = sprite->textureHeight;
}

void ParallaxLayer::start() {
    sprite = entityManager ? entityManager->getComponent<SpriteRenderer>(entityId) : nullptr;
    if (sprite) {
        measureTile();
    } else {
        Debug::Log("ParallaxLayer: No SpriteRenderer component found!");
    }
    if (speed == 1.0f) {
        Debug::Log("ParallaxLayer: Warning - Speed=1.0 no producirá efecto parallax visible");
    } else if (speed > 1.0f) {
        Debug::Log("ParallaxLayer: Warning - Speed>1.0 producirá un efecto parallax 'invertido'");
    }
}

void ParallaxLayer::render(EntityManager& entities, SDL_Renderer* renderer) {
    if (!sprite || !sprite->texture) return;
    const Camera* camera = RenderSystem::findCamera(entities);
    if (!camera) return;
    if (tileWidth == 0 && tileHeight == 0) measureTile();
    if (tileWidth <= 0) return;

    const float tile = static_cast<float>(tileWidth);
    float offset = std::fmod(camera->getPosX() * speed, tile);
    if (offset < 0.0f) offset += tile;
    if (!std::isfinite(offset)) return;
    const int count = static_cast<int>(std::ceil(static_cast<float>(camera->windowWidth) / tile) + 2.0f);

    const SDL_Rect source{0, 0, tileWidth, tileHeight};
    const int halfX = camera->letterboxX / 2;
    const int y = camera->letterboxY / 2;
    // Only tiles that reach the view: the letterbox bars cover the rest.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const int visibleLeft = camera->letterboxX > 0 ? halfX : 0;
    const int visibleRight = camera->letterboxX > 0 ? outW - halfX : outW;
    RenderSystem::withoutNeedlessBlending(sprite->texture, [&] {
        for (int i = 0; i < count; ++i) {
            const SDL_Rect dest{static_cast<int>(static_cast<float>(halfX) + (tile * static_cast<float>(i) - offset)),
                                y, tileWidth, camera->windowHeight};
            if (RenderSystem::shortcutsOn() && (dest.x >= visibleRight || dest.x + dest.w <= visibleLeft)) continue;
            SDL_RenderCopyEx(renderer, sprite->texture, &source, &dest, 0.0, nullptr,
                             static_cast<SDL_RendererFlip>(sprite->flip));
        }
    });
}

ParallaxLayerParameters ParallaxLayerLoader::fromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    return ParallaxLayerParameters(&entityManager, j.value("x", 0.0f), j.value("speed", 0.5f));
}

ParallaxLayer* ParallaxLayerLoader::createFromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    return new ParallaxLayer(fromJSON(j, entityManager));
}
