// rovan_level_overview: renders a whole level headless as one picture, with
// the terrain colliders outlined, to check that what is drawn is what the
// hero stands on.
//   rovan_level_overview <scene> <out.png> [frames] [scale]
// Run it from the folder that holds resources/. The scene runs `frames`
// updates first (default 60) so that bodies settle; `scale` shrinks the
// picture (default 0.5).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "Camera.h"
#include "EntityManager.h"
#include "ParallaxLayer.h"
#include "RenderSystem.h"
#include "Scene.h"
#include "SceneSnapshot.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "UIComponent.h"
#include "physics/Collider.h"
#include "player/RovanCamera.h"

namespace {

// Starts inverted, with left and top at the float maximum and right and bottom at the lowest
// value, so the first add sets all four sides. With no add it stays inverted.
struct Bounds {
    float left = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest(), bottom = std::numeric_limits<float>::lowest();
    void add(float x0, float y0, float x1, float y1) {
        left = std::min(left, x0), top = std::min(top, y0), right = std::max(right, x1), bottom = std::max(bottom, y1);
    }
};

// Unions the world rectangles of sprites that have a Transform, skipping UI elements and parallax
// layers. Size is texture size times scale. A CENTER anchor makes the position the middle; any
// other anchor makes it the top-left corner. For example, a 64x32 texture at scale 2 centred on
// (100, 50) covers (36, 18) to (164, 82).
Bounds levelBounds(EntityManager& store) {
    Bounds b;
    for (EntityId id : store.getEntities()) {
        auto* sprite = store.getComponent<SpriteRenderer>(id);
        auto* t = store.getComponent<Transform>(id);
        if (!sprite || !t || store.getComponent<UIComponent>(id) || store.getComponent<ParallaxLayer>(id)) continue;
        const float w = sprite->textureWidth * t->sizeX, h = sprite->textureHeight * t->sizeY;
        const float x = t->anchor == CENTER ? t->posX - w / 2 : t->posX;
        const float y = t->anchor == CENTER ? t->posY - h / 2 : t->posY;
        b.add(x, y, x + w, y + h);
    }
    return b;
}

// Outlines terrain boxes (red), the slanted edge of slope pieces (yellow),
// camera trigger sides (green) and the boss point (magenta).
void drawOverlay(SDL_Renderer* r, EntityManager& store, float camX, float camY) {
    // Maps world to screen for an 800x600 view centred on (camX, camY), with no zoom: with camX at
    // 1000, world x 1100 lands on pixel 500.
    auto sx = [&](float x) { return static_cast<int>(std::lround(400.0f + x - camX)); };
    auto sy = [&](float y) { return static_cast<int>(std::lround(300.0f + y - camY)); };
    for (EntityId id : store.getEntities()) {
        auto* c = store.getComponent<Collider>(id);
        if (!c || c->getTag() != "Terrain") continue;
        const Rect b = c->getBoundingBox();
        if (c->isFull()) {
            SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
            const SDL_Rect box{sx(b.x), sy(b.y), static_cast<int>(b.w), static_cast<int>(b.h)};
            SDL_RenderDrawRect(r, &box);
        } else {
            SDL_SetRenderDrawColor(r, 255, 255, 0, 255);
            // When checkRight is set, the slant runs from bottom-left to top-right; otherwise it
            // runs from top-left to bottom-right.
            if (c->checkRight)
                SDL_RenderDrawLine(r, sx(b.x), sy(b.y + b.h), sx(b.x + b.w), sy(b.y));
            else
                SDL_RenderDrawLine(r, sx(b.x), sy(b.y), sx(b.x + b.w), sy(b.y + b.h));
        }
    }
    std::shared_ptr<RovanCamera> camera;
    // Leaves camera null when the store holds no RovanCamera, and then the triggers are skipped.
    store.findComponent(camera);
    if (camera) {
        SDL_SetRenderDrawColor(r, 0, 255, 0, 255);
        for (const CameraTrigger& t : camera->cameraTriggers) {
            // A side equal to unbounded is open and is not drawn. Where the crossing side is open,
            // the drawn sides stretch to the view's edge.
            const float none = CameraTrigger::unbounded;
            const float y0 = t.gY != none ? t.gY : camY - 300, y1 = t.lY != none ? t.lY : camY + 300;
            const float x0 = t.gX != none ? t.gX : camX - 400, x1 = t.lX != none ? t.lX : camX + 400;
            if (t.gX != none) SDL_RenderDrawLine(r, sx(t.gX), sy(y0), sx(t.gX), sy(y1));
            if (t.lX != none) SDL_RenderDrawLine(r, sx(t.lX), sy(y0), sx(t.lX), sy(y1));
            if (t.gY != none) SDL_RenderDrawLine(r, sx(x0), sy(t.gY), sx(x1), sy(t.gY));
            if (t.lY != none) SDL_RenderDrawLine(r, sx(x0), sy(t.lY), sx(x1), sy(t.lY));
        }
    }
    SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
    // A cross 24 pixels wide at a fixed world point.
    SDL_RenderDrawLine(r, sx(4285 - 12), sy(-1301), sx(4285 + 12), sy(-1301));
    SDL_RenderDrawLine(r, sx(4285), sy(-1301 - 12), sx(4285), sy(-1301 + 12));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: rovan_level_overview <scene> <out.png> [frames] [scale]" << std::endl;
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string name = argv[1];
    // atoi and atof give 0 for text that is not a number.
    const int frames = argc > 3 ? std::atoi(argv[3]) : 60;
    const float scale = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 0.5f;
    try {
        SceneSnapshot snapshot;
        snapshot.load(name);
        snapshot.run(frames);
        Scene* scene = snapshot.scenes().getScene(name);
        EntityManager& store = scene->getEntityManager();
        Camera* camera = RenderSystem::findCamera(store);
        // Each tile is taken by moving the camera's target, so a camera without a target cannot be
        // panned.
        if (!camera || !camera->target) throw std::runtime_error("the scene has no camera");
        const Bounds b = levelBounds(store);
        // Whole 800x600 views cover the bounds, rounding up: bounds 2400 wide give 3 columns.
        const int columns = static_cast<int>(std::ceil((b.right - b.left) / 800.0f));
        const int rows = static_cast<int>(std::ceil((b.bottom - b.top) / 600.0f));
        const int tileW = static_cast<int>(800 * scale), tileH = static_cast<int>(600 * scale);
        SDL_Surface* atlas =
            SDL_CreateRGBSurfaceWithFormat(0, columns * tileW, rows * tileH, 32, SDL_PIXELFORMAT_RGBA32);
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                // Tile i is centred 400 + 800i right of the left bound, so the views abut. The
                // overlay uses the same centre.
                const float cx = b.left + 400.0f + 800.0f * static_cast<float>(i);
                const float cy = b.top + 300.0f + 600.0f * static_cast<float>(j);
                camera->target->posX = cx;
                camera->target->posY = cy;
                snapshot.render();
                drawOverlay(snapshot.renderer(), store, cx, cy);
                // Executes the queued draw calls so the overlay lines are in the snapshot surface
                // before it is copied.
                SDL_RenderFlush(snapshot.renderer());
                SDL_Rect dest{i * tileW, j * tileH, tileW, tileH};
                SDL_BlitScaled(snapshot.surface(), nullptr, atlas, &dest);
            }
        // The atlas is freed before the status is checked, so a failed write leaks nothing.
        const int status = IMG_SavePNG(atlas, argv[2]);
        SDL_FreeSurface(atlas);
        if (status != 0) {
            std::cerr << "Could not write " << argv[2] << ": " << IMG_GetError() << std::endl;
            return 1;
        }
        // With these numbers a PNG pixel maps back to the world: at scale 0.5, pixel x 200 is
        // world x left + 400.
        std::cout << "Wrote " << argv[2] << " (" << columns << " x " << rows << " views from (" << b.left << ", "
                  << b.top << "))" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "Overview failed: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
