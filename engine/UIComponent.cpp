/*
 * Draws an entity's sprite in view coordinates and builds the component from the Transform of the
 * entity being loaded. render places the Transform's fractional position in the camera's window,
 * scales the texture by the window's ratio to 800 by 600, and hands the box to RenderSystem::copy
 * with the sprite's rotation, alpha and flip.
 */
#include "UIComponent.h"

#include <SDL2/SDL.h>

#include <stdexcept>

#include "Camera.h"
#include "EntityManager.h"
#include "Pixel.h"
#include "RenderSystem.h"
#include "SpriteRenderer.h"
#include "Transform.h"

void UIComponent::render(EntityManager& entities, SDL_Renderer* renderer) {
    auto* sprite = entities.getComponent<SpriteRenderer>(entityId);
    // Nothing is drawn without a sprite that has a texture, a Transform, and a camera in the
    // scene.
    if (!sprite || !sprite->texture || !transform) return;
    const Camera* camera = RenderSystem::findCamera(entities);
    if (!camera) return;

    const float viewW = static_cast<float>(camera->windowWidth);
    const float viewH = static_cast<float>(camera->windowHeight);
    // Position is a fraction of the window: posX 0.5 in an 800-wide window lands at 400, then half
    // the horizontal letterbox is added.
    int x = Pixel::from(viewW * transform->posX) + camera->letterboxX / 2;
    int y = Pixel::from(viewH * transform->posY) + camera->letterboxY / 2;
    // Size scales the texture: sizeX 1 on a 64-pixel-wide texture in a 1600-wide window gives 128
    // pixels.
    const int w = Pixel::from(transform->sizeX * static_cast<float>(sprite->textureWidth) * (viewW / 800.0f));
    const int h = Pixel::from(transform->sizeY * static_cast<float>(sprite->textureHeight) * (viewH / 600.0f));
    SDL_Point pivot{w / 2, h / 2};
    // TOP_LEFT keeps the position as the corner and rotates about it; CENTER shifts the box by
    // half its size and rotates about its middle.
    if (sprite->anchor == TOP_LEFT) {
        pivot = SDL_Point{0, 0};
    } else {
        x -= w / 2;
        y -= h / 2;
    }
    RenderSystem::copy(renderer, sprite->texture, sprite->alpha, SDL_Rect{x, y, w, h}, transform->rotZ, pivot,
                       sprite->flip);
}

UIParameters UILoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    // The Transform must be attached before this component, on the entity getLast returns, or
    // loading throws.
    auto* transform = entityManager.getComponent<Transform>(entityManager.getLast());
    if (!transform) throw std::runtime_error("UIComponent requiere un componente Transform");
    return UIParameters(transform);
}

UIComponent* UILoader::createFromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    return new UIComponent(fromJSON(j, entityManager));
}
