/*
 * Sets up a headless snapshot: the constructor makes an RGBA memory surface with a software
 * renderer on it, opens audio when it can, rebinds the sprite and text loaders to that renderer,
 * and gives the scene manager the renderer and a clock that always reads zero. Call load, then
 * run, then render; savePng writes the surface that render drew into.
 */
#include "SceneSnapshot.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>

#include <stdexcept>

#include "Game.h"
#include "InputManager.h"
#include "RenderTextManager.h"
#include "Scene.h"
#include "SceneLoader.h"
#include "SpriteRenderer.h"
#include "TextureManager.h"

SceneSnapshot::SceneSnapshot(int width, int height) {
    target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) throw std::runtime_error(std::string("snapshot surface: ") + SDL_GetError());
    drawer = SDL_CreateSoftwareRenderer(target);
    if (!drawer) {
        // A constructor that throws gets no destructor call, so the surface is freed here.
        SDL_FreeSurface(target);
        throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    }
    // Components load sounds in start(); give them a (possibly silent) device.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 256) == 0) {
        Mix_AllocateChannels(16);
        audioOpen = true;
    }
    if (RenderTextManager::instance) RenderTextManager::instance->cleanup();
    SpriteRendererLoader::cleanup();
    SpriteRendererLoader::initialize(drawer);
    RenderTextManager::getInstance()->initialize(drawer);
    // The static flag limits the registro call to the first instance in the process.
    static bool registered = false;
    if (!registered) {
        Game("snapshot", width, height).registro();
        registered = true;
    }
    manager.setRenderer(drawer);
    // Fixed steps only: wall-clock time spent loading must not shorten them.
    manager.setClock([] { return 0u; });
}

SceneSnapshot::~SceneSnapshot() {
    // Shared loaders are cleaned only if they still use this renderer, since a later instance may
    // have rebound them.
    if (TextureManager::instance && TextureManager::instance->getRenderer() == drawer) {
        if (RenderTextManager::instance) RenderTextManager::instance->cleanup();
        SpriteRendererLoader::cleanup();
    }
    SDL_DestroyRenderer(drawer);
    SDL_FreeSurface(target);
    if (audioOpen) Mix_CloseAudio();
}

void SceneSnapshot::load(const std::string& name) {
    manager.addScene(name);
    if (Scene* scene = manager.getScene(name)) scene->start();
}

void SceneSnapshot::run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        manager.update(dt);
        // Input state is cleared after every step, as between frames.
        InputManager::resetInputState();
    }
}

void SceneSnapshot::render() {
    // Opaque black fills whatever the scene leaves undrawn.
    SDL_SetRenderDrawColor(drawer, 0, 0, 0, 255);
    SDL_RenderClear(drawer);
    manager.render();
    SDL_RenderFlush(drawer);
}

// IMG_SavePNG returns 0 on success.
bool SceneSnapshot::savePng(const std::string& path) const { return IMG_SavePNG(target, path.c_str()) == 0; }
