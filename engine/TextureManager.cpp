#include "TextureManager.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <stdexcept>

#include "Debug.h"

TextureManager* TextureManager::instance = nullptr;

TextureManager* TextureManager::getInstance(SDL_Renderer* renderer) {
    if (!instance) instance = new TextureManager(renderer);
    return instance;
}

TextureManager* TextureManager::getInstance() {
    if (!instance) throw std::runtime_error("TextureManager no inicializado");
    return instance;
}

TextureManager::TextureManager(SDL_Renderer* r) : renderer(r), owner(std::this_thread::get_id()) {}

TextureManager::~TextureManager() {
    for (auto& [path, texture] : textures) SDL_DestroyTexture(texture);
    if (instance == this) instance = nullptr;
}

SDL_Texture* TextureManager::getTexture(const std::string& path) {
    if (std::this_thread::get_id() != owner)
        throw std::runtime_error("Textures can only be created on the renderer's thread: " + path);

    auto it = textures.find(path);
    if (it != textures.end()) return it->second;

    const auto dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
    SDL_Texture* texture = nullptr;
    if (extension == "bmp") {
        texture = loadBMP(path);
    } else if (extension == "png") {
        texture = loadPNG(path);
    } else {
        return nullptr;
    }
    textures.emplace(path, texture);
    return texture;
}

SDL_Texture* TextureManager::loadBMP(const std::string& path) {
    SDL_Surface* surface = SDL_LoadBMP_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!surface) {
        const std::string message = std::string("Error al cargar textura: ") + SDL_GetError();
        Debug::Log(message);
        throw std::runtime_error(message);
    }
    return fromSurface(surface);
}

SDL_Texture* TextureManager::loadPNG(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        const std::string message = std::string("Error al cargar textura: ") + SDL_GetError();
        Debug::Log(message);
        throw std::runtime_error(message);
    }
    return fromSurface(surface);
}

namespace {

// Every pixel fully opaque: no colour key, and either no alpha channel or an
// alpha of 255 throughout.
bool fullyOpaque(SDL_Surface* surface) {
    if (SDL_HasColorKey(surface)) return false;
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !surface->format->palette) return true;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool opaque = SDL_LockSurface(rgba) == 0;
    for (int y = 0; opaque && y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return opaque;
}

}  // namespace

SDL_Texture* TextureManager::fromSurface(SDL_Surface* surface) {
    const bool solid = fullyOpaque(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        const std::string error = SDL_GetError();
        Debug::Log("Error al crear textura: " + error);
        throw std::runtime_error("Error al cargar textura: " + error);
    }
    if (solid) opaque.insert(texture);
    return texture;
}
