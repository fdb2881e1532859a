/*
 * Builds sprite components from scene JSON and keeps each one's screen rectangle in step with its
 * Transform. The loader must be initialized with a renderer before fromJSON runs, since textures
 * come from the shared texture manager; cleanup deletes that manager and clears both pointers.
 * fromJSON checks the texture, the entity's Transform, the drawn size, the anchor and alpha, and
 * returns parameters the constructor turns into a component.
 */
#include "SpriteRenderer.h"

#include <SDL2/SDL.h>

#include <stdexcept>

#include "DataField.h"
#include "EntityManager.h"
#include "Pixel.h"
#include "TextureManager.h"

// Shared by every load; null before initialize and after cleanup.
TextureManager* SpriteRendererLoader::textureManager = nullptr;

SpriteRenderer::SpriteRenderer(const SpriteRendererParameters& p)
    : texture(p.texture), anchor(p.anchor), transform(p.transform), alpha(p.alpha) {
    // The texture size is read once here; update scales it by the Transform each frame.
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    destRect = SDL_Rect{0, 0, textureWidth, textureHeight};
}

void SpriteRenderer::update(float) {
    if (!transform) return;
    destRect.w = Pixel::from(transform->sizeX * static_cast<float>(textureWidth));
    destRect.h = Pixel::from(transform->sizeY * static_cast<float>(textureHeight));
    destRect.x = Pixel::from(transform->posX);
    destRect.y = Pixel::from(transform->posY);
    // Integer halving: w 64 at x 100 gives x 68, and an odd width 65 moves it by 32.
    if (anchor == CENTER) {
        destRect.x -= destRect.w / 2;
        destRect.y -= destRect.h / 2;
    }
}

TextureManager* SpriteRendererLoader::initialize(SDL_Renderer* renderer) {
    // Only the first call creates the manager; later calls return it whatever renderer they pass.
    if (!textureManager) textureManager = TextureManager::getInstance(renderer);
    return textureManager;
}

void SpriteRendererLoader::cleanup() {
    // Nulling the singleton's pointer lets a later initialize create a fresh manager.
    delete TextureManager::instance;
    TextureManager::instance = nullptr;
    textureManager = nullptr;
}

SpriteRendererParameters SpriteRendererLoader::fromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    if (!textureManager) throw std::runtime_error("TextureManager no inicializado");
    // A missing key and an empty string both fail.
    const std::string texturePath = j.value("texturePath", std::string());
    if (texturePath.empty()) throw std::runtime_error("Ruta de textura no especificada en JSON");
    const std::string path = "resources/" + texturePath;
    SDL_Texture* texture = textureManager->getTexture(path);
    if (!texture) throw std::runtime_error("No se pudo cargar la textura: " + path);

    // The Transform is looked up on the entity getLast returns, so it must already have been
    // built.
    auto* transform = entityManager.getComponent<Transform>(entityManager.getLast());
    if (!transform) throw std::runtime_error("SpriteRenderer requiere un componente Transform");

    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    // The product is taken in double, so it cannot overflow before checkProduct tests it as a
    // length.
    DataField::checkProduct(double{transform->sizeX} * width,
                            "drawn width (sizeX times the picture's " + std::to_string(width) + " px)",
                            DataField::length);
    DataField::checkProduct(double{transform->sizeY} * height,
                            "drawn height (sizeY times the picture's " + std::to_string(height) + " px)",
                            DataField::length);

    // CENTER unless the JSON names another anchor.
    AnchorPoint anchor = CENTER;
    if (j.contains("anchor")) from_json(j.at("anchor"), anchor);
    // 255 when absent; values outside 0-255 are refused next.
    const int alpha = DataField::integer(j, "alpha", 255, DataField::amount);
    if (alpha < 0 || alpha > 255) throw std::runtime_error("Valor de alpha fuera de rango (0-255)");
    return SpriteRendererParameters(texture, anchor, transform, alpha);
}

SpriteRenderer* SpriteRendererLoader::createFromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    return new SpriteRenderer(fromJSON(j, entityManager));
}
