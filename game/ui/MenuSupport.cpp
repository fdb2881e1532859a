/*
 * Implements the shared sprite swap and the clamp that turns a fill level into a picture number.
 */
#include "MenuSupport.h"

#include <SDL2/SDL.h>

#include "SpriteRenderer.h"
#include "TextureManager.h"

namespace MenuSupport {

void setImage(SpriteRenderer& sprite, const std::string& path) {
    SDL_Texture* texture = TextureManager::getInstance()->getTexture(path);
    sprite.texture = texture;
    // A missing texture still replaces the old one with null, but the old size stays.
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &sprite.textureWidth, &sprite.textureHeight);
}

int seriesIndex(int steps, float current, float max) {
    if (steps <= 0 || !(max > 0.0f)) return 0;
    const float value = static_cast<float>(steps) * current / max;
    if (!(value > 0.0f)) return 0;  // also NaN
    // For example, 16 steps with 20 of 10 gives value 32, which is clamped to 16.
    if (value >= static_cast<float>(steps)) return steps;
    return static_cast<int>(value);
}

}  // namespace MenuSupport
