/*
 * Loads BMP and PNG files into textures of one SDL renderer and caches them by path, packs lists
 * of pictures into single atlas textures cached by the joined list, and records which created
 * textures are fully opaque. getInstance with a renderer must run before the no-argument
 * getInstance, which throws otherwise. Both loaders reject calls from any thread but the one that
 * created the manager. Every texture passes through fromSurface, which consumes its surface and
 * notes opacity; the destructor destroys all cached textures and clears the instance.
 */
#include "TextureManager.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <stdexcept>

#include "Debug.h"

TextureManager* TextureManager::instance = nullptr;

TextureManager* TextureManager::getInstance(SDL_Renderer* renderer) {
    // Only the first renderer counts: later calls return the existing manager whatever renderer
    // they pass.
    if (!instance) instance = new TextureManager(renderer);
    return instance;
}

TextureManager* TextureManager::getInstance() {
    if (!instance) throw std::runtime_error("TextureManager no inicializado");
    return instance;
}

// owner records the creating thread, which getTexture and getAtlas compare against before touching
// the renderer.
TextureManager::TextureManager(SDL_Renderer* r) : renderer(r), owner(std::this_thread::get_id()) {}

TextureManager::~TextureManager() {
    for (auto& [path, texture] : textures) SDL_DestroyTexture(texture);
    for (auto& [key, atlas] : atlases) SDL_DestroyTexture(atlas.texture);
    // Cleared only when it points here, so getInstance() afterwards throws instead of returning a
    // destroyed manager.
    if (instance == this) instance = nullptr;
}

SDL_Texture* TextureManager::getTexture(const std::string& path) {
    if (std::this_thread::get_id() != owner)
        throw std::runtime_error("Textures can only be created on the renderer's thread: " + path);

    auto it = textures.find(path);
    if (it != textures.end()) return it->second;

    // The extension test is case-sensitive: "a.png" loads while "a.PNG" gives null; a path without
    // a dot is compared whole.
    const auto dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
    if (extension != "bmp" && extension != "png") return nullptr;
    // A load that throws leaves nothing cached, and rejected extensions are not cached either, so
    // a later call tries the file again.
    SDL_Texture* texture = fromSurface(loadSurface(path));
    textures.emplace(path, texture);
    return texture;
}

SDL_Surface* TextureManager::loadSurface(const std::string& path) {
    // Only a lowercase ".bmp" suffix uses SDL's own BMP reader, which closes the stream itself
    // (freesrc 1); every other path goes to SDL_image.
    const bool bmp = path.size() >= 4 && path.compare(path.size() - 4, 4, ".bmp") == 0;
    SDL_Surface* surface = bmp ? SDL_LoadBMP_RW(SDL_RWFromFile(path.c_str(), "rb"), 1) : IMG_Load(path.c_str());
    if (!surface) {
        const std::string message = std::string("Error al cargar textura: ") + SDL_GetError();
        Debug::Log(message);
        throw std::runtime_error(message);
    }
    return surface;
}

SDL_Texture* TextureManager::getAtlas(const std::vector<std::string>& paths, std::vector<SDL_Rect>& cells) {
    cells.clear();
    if (paths.empty()) return nullptr;
    if (std::this_thread::get_id() != owner)
        throw std::runtime_error("Textures can only be created on the renderer's thread: " + paths.front());
    std::string key;
    // The key keeps order, so the same paths listed in another order build a separate atlas.
    for (const std::string& path : paths) key += path + "\n";
    if (auto it = atlases.find(key); it != atlases.end()) {
        // A cache hit hands back the cells recorded when the atlas was built.
        cells = it->second.cells;
        return it->second.texture;
    }

    std::vector<SDL_Surface*> pictures;
    auto release = [&pictures] {
        for (SDL_Surface* picture : pictures) SDL_FreeSurface(picture);
    };
    // Shelves of at most kRow pixels, one free pixel round every picture.
    constexpr int kRow = 1024;
    // x and y start at 1 for the border pixel; shelf is the tallest picture on the current row and
    // width the furthest row end seen.
    int x = 1, y = 1, shelf = 0, width = 1;
    try {
        for (const std::string& path : paths) {
            SDL_Surface* picture = loadSurface(path);
            pictures.push_back(picture);
            // Wraps when the picture plus its gap would pass kRow, but never on an empty row, so a
            // picture wider than 1022 sits alone and widens the sheet past kRow. With widths 600
            // and 500 and heights 100 and 50, the first goes at (1,1) and the second wraps to
            // (1,102).
            if (x > 1 && x + picture->w + 1 > kRow) {
                x = 1;
                y += shelf + 1;
                shelf = 0;
            }
            cells.push_back({x, y, picture->w, picture->h});
            x += picture->w + 1;
            width = std::max(width, x);
            shelf = std::max(shelf, picture->h);
        }
    } catch (...) {
        release();
        cells.clear();
        throw;
    }
    // Height is the last shelf's bottom plus the border: in the example above 102 + 50 + 1 = 153,
    // with width 602.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, y + shelf + 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        release();
        cells.clear();
        throw std::runtime_error(std::string("Error al crear textura: ") + SDL_GetError());
    }
    // Starts fully transparent so the gaps between cells draw nothing.
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Copied as they are, alpha included; colour-keyed pixels stay clear.
        SDL_SetSurfaceBlendMode(pictures[i], SDL_BLENDMODE_NONE);
        SDL_Rect place = cells[i];
        SDL_BlitSurface(pictures[i], nullptr, sheet, &place);
    }
    // Picture surfaces are freed once copied; the sheet itself is freed by fromSurface.
    release();
    SDL_Texture* texture = fromSurface(sheet);
    atlases.emplace(key, Atlas{texture, cells});
    return texture;
}

namespace {

// Every pixel fully opaque: no colour key, and either no alpha channel or an
// alpha of 255 throughout.
bool fullyOpaque(SDL_Surface* surface) {
    // A colour key counts as transparent without checking whether any pixel uses it.
    if (SDL_HasColorKey(surface)) return false;
    // Formats with neither alpha nor palette cannot hold transparency; paletted ones are converted
    // because their colours may carry alpha.
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !surface->format->palette) return true;
    // Converted to RGBA32 so alpha is always the fourth byte of each pixel, read row by row
    // through the pitch.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    // A failed lock counts as not opaque.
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
    // Checked before the texture is made because the surface is freed right after.
    const bool solid = fullyOpaque(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    // The surface is freed whether or not the texture was made, so callers hand it over and never
    // free it.
    SDL_FreeSurface(surface);
    if (!texture) {
        const std::string error = SDL_GetError();
        Debug::Log("Error al crear textura: " + error);
        throw std::runtime_error("Error al cargar textura: " + error);
    }
    // Recorded by texture pointer, which isOpaque looks up.
    if (solid) opaque.insert(texture);
    return texture;
}
