// Cost of drawing one frame of a level through the render system on a
// software renderer (the accelerated renderer of the game is cheaper).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <memory>
#include <typeindex>

#include "Camera.h"
#include "EntityManager.h"
#include "RenderSystem.h"
#include "SpriteRenderer.h"
#include "Transform.h"

namespace {

struct Level {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* texture = nullptr;
    EntityManager store{"bench"};

    // `count` 32-pixel sprites spread over `width` world pixels.
    Level(int count, float width) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 200, 100, 50, 255));
        texture = SDL_CreateTextureFromSurface(renderer, picture);
        SDL_FreeSurface(picture);

        const EntityId cameraId = store.createEntity();
        auto* target = new Transform(TransformParameters(400, 300, 0, 1, 1, CENTER));
        store.addComponent(cameraId, std::type_index(typeid(Transform)), target);
        store.addComponent(cameraId, std::type_index(typeid(Camera)), new Camera(CameraParameters(target, 1, 800, 600)));
        for (int i = 0; i < count; ++i) {
            const EntityId id = store.createEntity();
            auto* transform = new Transform(TransformParameters(
                static_cast<float>(i) * width / static_cast<float>(count), static_cast<float>(i % 19) * 30.0f, 0, 1, 1, CENTER));
            store.addComponent(id, std::type_index(typeid(Transform)), transform);
            store.addComponent(id, std::type_index(typeid(SpriteRenderer)),
                               new SpriteRenderer(SpriteRendererParameters(texture, CENTER, transform, 255)));
        }
    }
    ~Level() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void drawFrames(benchmark::State& state, float width) {
    const int count = static_cast<int>(state.range(0));
    Level level(count, width);
    RenderSystem system;
    for (auto _ : state) {
        SDL_RenderClear(level.renderer);
        system.render(level.store, level.renderer);
        SDL_RenderFlush(level.renderer);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// A side-scrolling level: 100 screens wide, a few dozen sprites in view.
void BM_LevelFrame(benchmark::State& state) { drawFrames(state, 80000.0f); }
// Worst case: every sprite inside the view.
void BM_AllInView(benchmark::State& state) { drawFrames(state, 800.0f); }

}  // namespace

BENCHMARK(BM_LevelFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllInView)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
