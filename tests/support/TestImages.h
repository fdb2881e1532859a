#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "SoftwareCanvas.h"

// Writes a PNG of width by height whose pixel (x, y) is paint(x, y); folders
// are created as needed. Tests make their own pictures with it.
inline void writePng(const std::string& path, int width, int height, const std::function<Rgba(int, int)>& paint) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(std::string("test image: ") + SDL_GetError());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            const Rgba c = paint(x, y);
            row[x] = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
        }
    }
    const int status = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (status != 0) throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}

inline void writePng(const std::string& path, int width, int height, Rgba colour) {
    writePng(path, width, height, [colour](int, int) { return colour; });
}
