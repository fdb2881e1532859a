/*
 * Draws an entity's sprite as a background tiled sideways and scrolled by the camera's x position
 * times speed. start fetches the entity's SpriteRenderer and measures a tile; draw lays tiles
 * across the camera's window, each stretched to the window height, and render calls it for the
 * whole output with no covers. When covers are given and the texture stretches by whole numbers,
 * visibleParts splits each tile into texel-aligned rectangles the covers leave visible, sweeping
 * horizontal bands between cover edges and merging bands that leave the same columns open.
 */
#include "ParallaxLayer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Camera.h"
#include "DataField.h"
#include "Debug.h"
#include "EntityManager.h"
#include "Pixel.h"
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
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    // With covers empty, the cutting path in draw is never taken from here.
    draw(entities, renderer, SDL_Rect{0, 0, outW, outH}, {});
}

void ParallaxLayer::draw(EntityManager& entities, SDL_Renderer* renderer, const SDL_Rect& shown,
                         const std::vector<SDL_Rect>& covers) {
    if (!sprite || !sprite->texture) return;
    const Camera* camera = RenderSystem::findCamera(entities);
    if (!camera) return;
    // Both still 0 means no tile was measured yet, so it is measured before placing tiles.
    if (tileWidth == 0 && tileHeight == 0) measureTile();
    if (tileWidth <= 0) return;

    const float tile = static_cast<float>(tileWidth);
    float offset = std::fmod(camera->getPosX() * speed, tile);
    // fmod keeps the sign of the camera term: camera x -300, speed 0.5 and tile 1600 give -150,
    // moved to 1450 so offset lies in [0, tile).
    if (offset < 0.0f) offset += tile;
    if (!std::isfinite(offset)) return;
    // Window 800 and tile 1600 give ceil(0.5) + 2 = 3 tiles; the two extra cover the pieces
    // shifted in at either edge.
    const int count = static_cast<int>(std::ceil(static_cast<float>(camera->windowWidth) / tile) + 2.0f);

    const SDL_Rect source{0, 0, tileWidth, tileHeight};
    const int halfX = camera->letterboxX / 2;
    const int y = camera->letterboxY / 2;
    // Only tiles that reach the view: the letterbox bars cover the rest.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const int visibleLeft = camera->letterboxX > 0 ? halfX : 0;
    const int visibleRight = camera->letterboxX > 0 ? outW - halfX : outW;

    // The copy takes the part of the source inside the texture onto the whole
    // destination. Only a whole-number stretch of an opaque picture, unflipped,
    // can be cut into parts that show the same texels and overlap harmlessly.
    const int sourceW = std::min(tileWidth, sprite->textureWidth),
              sourceH = std::min(tileHeight, sprite->textureHeight);
    // Example: a 500 x 150 texture drawn as 1500 x 600 gives cells of 3 x 4 pixels and allows
    // cutting; a 400-wide texture gives 1400, not a multiple of 400, so its tiles are drawn whole.
    const bool cut = RenderSystem::shortcutsOn() && !covers.empty() && sprite->flip == SDL_FLIP_NONE &&
                     RenderSystem::drawsSolid(sprite->texture, true) && sourceW > 0 && sourceH > 0 &&
                     tileWidth % sourceW == 0 && camera->windowHeight % sourceH == 0;
    RenderSystem::withoutNeedlessBlending(sprite->texture, [&] {
        for (int i = 0; i < count; ++i) {
            // With offset 1450 and halfX 0 the tiles start at x -1450, 150 and 1750.
            const SDL_Rect dest{Pixel::from(static_cast<float>(halfX) + (tile * static_cast<float>(i) - offset)),
                                y, tileWidth, camera->windowHeight};
            // The tile at 1750 lies right of an 800-wide output and is skipped.
            if (RenderSystem::shortcutsOn() && (dest.x >= visibleRight || dest.x + dest.w <= visibleLeft)) continue;
            if (!cut) {
                SDL_RenderCopyEx(renderer, sprite->texture, &source, &dest, 0.0, nullptr,
                                 static_cast<SDL_RendererFlip>(sprite->flip));
                continue;
            }
            const int cellW = tileWidth / sourceW, cellH = camera->windowHeight / sourceH;
            visibleParts(dest, shown, cellW, cellH, covers, parts);
            for (const SDL_Rect& part : parts) {
                // Parts lie on the cell grid from the tile's corner, and the tile's far edges are
                // on it too, so these divisions are exact and each part reads whole texels.
                const SDL_Rect texels{(part.x - dest.x) / cellW, (part.y - dest.y) / cellH, part.w / cellW,
                                      part.h / cellH};
                SDL_RenderCopyEx(renderer, sprite->texture, &texels, &part, 0.0, nullptr, SDL_FLIP_NONE);
            }
        }
    });
}

namespace {

// [from, to) on the grid of `cell` from `origin`: outwards or inwards.
int gridDown(int v, int origin, int cell) {
    const int d = v - origin;
    // Rounds v down onto the grid through origin, flooring also below it: origin 0, cell 3 maps 7
    // to 6 and -1 to -3; gridUp maps 7 to gridDown(9) = 9.
    return origin + (d >= 0 ? d / cell : -((-d + cell - 1) / cell)) * cell;
}
int gridUp(int v, int origin, int cell) { return gridDown(v + cell - 1, origin, cell); }

}  // namespace

void ParallaxLayer::visibleParts(const SDL_Rect& tile, const SDL_Rect& shown, int cellW, int cellH,
                                 const std::vector<SDL_Rect>& covers, std::vector<SDL_Rect>& parts) {
    parts.clear();
    SDL_Rect area;
    if (!SDL_IntersectRect(&tile, &shown, &area)) return;
    const int left = area.x, right = area.x + area.w, top = area.y, bottom = area.y + area.h;

    // Scratch kept between frames for its storage.
    thread_local std::vector<int> edges;
    // thread_local gives each thread its own scratch, so calls from different threads do not share
    // it.
    thread_local std::vector<std::pair<int, int>> covered, open, previous;

    // Bands between every top and bottom edge: inside one, the same covers
    // reach from its top to its bottom.
    edges.assign({top, bottom});
    for (const SDL_Rect& c : covers) {
        if (c.y > top && c.y < bottom) edges.push_back(c.y);
        if (c.y + c.h > top && c.y + c.h < bottom) edges.push_back(c.y + c.h);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    previous.clear();
    std::size_t openFrom = 0;  // parts from here on are still growing downwards
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const int y0 = edges[e], y1 = edges[e + 1];
        covered.clear();
        for (const SDL_Rect& c : covers)
            if (c.y <= y0 && c.y + c.h >= y1 && c.x < right && c.x + c.w > left)
                covered.emplace_back(std::max(c.x, left), std::min(c.x + c.w, right));
        std::sort(covered.begin(), covered.end());
        // What stays visible, widened to whole cells.
        open.clear();
        int x = left;
        for (const auto& [from, to] : covered) {
            // Sorted by start, the gaps between merged covers stay open: area 0 to 100 with covers
            // (10, 30) and (20, 50) leaves (0, 10) and (50, 100).
            if (from > x) open.emplace_back(x, from);
            x = std::max(x, to);
        }
        if (x < right) open.emplace_back(x, right);
        for (auto& [from, to] : open) {
            from = std::max(gridDown(from, tile.x, cellW), tile.x);
            // With cellW 3 from tile.x 0, (0, 10) widens to (0, 12); clamping to the tile keeps
            // every part inside it.
            to = std::min(gridUp(to, tile.x, cellW), tile.x + tile.w);
        }
        const int rowTop = std::max(gridDown(y0, tile.y, cellH), tile.y);
        const int rowBottom = std::min(gridUp(y1, tile.y, cellH), tile.y + tile.h);
        // A band that leaves the same columns open lengthens the parts above it.
        if (open == previous && openFrom < parts.size()) {
            for (std::size_t k = openFrom; k < parts.size(); ++k) parts[k].h = rowBottom - parts[k].y;
            continue;
        }
        openFrom = parts.size();
        for (const auto& [from, to] : open) parts.push_back(SDL_Rect{from, rowTop, to - from, rowBottom - rowTop});
        previous = open;
    }
}

ParallaxLayerParameters ParallaxLayerLoader::fromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    // Missing x and speed default to 0 and 0.5; the manager pointer lets start look up the sprite.
    return ParallaxLayerParameters(&entityManager, DataField::number(j, "x", 0.0f, DataField::world),
                                   DataField::number(j, "speed", 0.5f, DataField::factor));
}

ParallaxLayer* ParallaxLayerLoader::createFromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    // The component is made with new and returned raw; the caller takes ownership.
    return new ParallaxLayer(fromJSON(j, entityManager));
}
