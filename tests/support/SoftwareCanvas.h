#pragma once

#include <SDL2/SDL.h>

#include <ostream>
#include <stdexcept>

#include "RenderTextManager.h"
#include "SpriteRenderer.h"
#include "TextureManager.h"

// An RGBA colour read back from a canvas.
struct Rgba {
    Uint8 r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// A software renderer drawing into a memory surface (800 by 600 unless told
// otherwise), so tests can draw headless and read pixels back.
//
// Textures belong to one renderer, and the engine's texture manager is bound to
// the first renderer it is given: bindTextures() rebinds the texture and text
// managers to this canvas (dropping earlier textures and fonts), and the
// canvas unbinds them again before its renderer goes.
class SoftwareCanvas {
public:
    explicit SoftwareCanvas(int width = 800, int height = 600) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) throw std::runtime_error(std::string("canvas surface: ") + SDL_GetError());
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) {
            SDL_FreeSurface(surface);
            throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
        }
    }
    ~SoftwareCanvas() {
        if (TextureManager::instance && TextureManager::instance->getRenderer() == renderer) unbind();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // Makes the texture manager (and the bitmap-text manager) draw here.
    void bindTextures() {
        if (TextureManager::instance && TextureManager::instance->getRenderer() == renderer) return;
        unbind();
        SpriteRendererLoader::initialize(renderer);
        RenderTextManager::getInstance()->initialize(renderer);
    }

    void clear(Rgba c) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer);
    }

    Rgba pixel(int x, int y) {
        SDL_RenderFlush(renderer);
        return rawPixel(x, y);
    }

    // Smallest rectangle holding every pixel of colour c ({0,0,0,0} if none).
    SDL_Rect boundsOf(Rgba c) {
        SDL_RenderFlush(renderer);
        int minX = surface->w, minY = surface->h, maxX = -1, maxY = -1;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (rawPixel(x, y) == c) {
                    if (x < minX) minX = x;
                    if (x > maxX) maxX = x;
                    if (y < minY) minY = y;
                    if (y > maxY) maxY = y;
                }
        if (maxX < 0) return SDL_Rect{0, 0, 0, 0};
        return SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
    }

    int width() const { return surface->w; }
    int height() const { return surface->h; }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

private:
    Rgba rawPixel(int x, int y) const {
        Rgba c;
        if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return c;
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
        SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

    static void unbind() {
        if (RenderTextManager::instance) RenderTextManager::instance->cleanup();
        SpriteRendererLoader::cleanup();
    }
};

inline bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

inline std::ostream& operator<<(std::ostream& out, const SDL_Rect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
