/*
 * Sets up SDL video, PNG loading, a window and an accelerated renderer, undoing the earlier steps
 * if a later one fails. It then hands the renderer to the scene manager and to the sprite and text
 * loaders, and opens audio if a device exists. run drives the frame loop: it works out dt, handles
 * events, updates, renders and resets input state, then calls cleanUp after the loop ends. A
 * caller checks isInitialized before run.
 */
#include "Engine.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>

#include <iostream>

#include "Camera.h"
#include "Debug.h"
#include "InputManager.h"
#include "RenderTextManager.h"
#include "Scene.h"
#include "SpriteRenderer.h"

Engine* Engine::instance = nullptr;

// Arguments matter only on the first call; later calls return the existing engine and ignore them.
Engine* Engine::getInstance(const char* title, int width, int height) {
    if (!instance) instance = new Engine(title, width, height);
    return instance;
}

Engine::Engine(const char* title, int width, int height) { init(title, width, height); }

void Engine::fail(const std::string& step) {
    std::cerr << "Engine initialisation failed: " << step << ": " << SDL_GetError() << std::endl;
}

void Engine::init(const char* title, int width, int height) {
    // Each failure path below releases what was already created, in reverse order, and leaves
    // initialized false.
    initialized = false;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fail("SDL_Init");
        return;
    }
    // IMG_Init returns the flags it managed to set up, so success is an exact match with the PNG
    // flag.
    if (IMG_Init(IMG_INIT_PNG) != IMG_INIT_PNG) {
        fail("IMG_Init");
        SDL_Quit();
        return;
    }
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) {
        fail("SDL_CreateWindow");
        IMG_Quit();
        SDL_Quit();
        return;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        fail("SDL_CreateRenderer");
        SDL_DestroyWindow(window);
        window = nullptr;
        IMG_Quit();
        SDL_Quit();
        return;
    }
    // Reached only with a live renderer; the scene manager and both loaders keep this renderer for
    // drawing.
    sceneManager.setRenderer(renderer);
    SpriteRendererLoader::initialize(renderer);
    RenderTextManager::getInstance()->initialize(renderer);
    openAudio();
    initialized = true;
    SDL_Log("Engine initialized successfully.");
}

// Without a sound device the game still plays, silent: the audio manager then
// loads and plays nothing and says nothing more about it.
void Engine::openAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        // Opens the mixer at 44100 Hz, signed 16-bit little-endian, stereo, with a 256-sample
        // buffer and 16 mixing channels. If the mixer fails, the audio subsystem is shut down
        // again before the warning.
        if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 256) == 0) {
            Mix_AllocateChannels(16);
            return;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::cerr << "Warning: no sound device (" << SDL_GetError()
              << "); the game runs without sound." << std::endl;
}

void Engine::start() {
    // The mutex is held across every scene's start call.
    std::lock_guard<std::mutex> lock(sceneManager.getMutex());
    for (const auto& [name, scene] : sceneManager.getScenes()) scene->start();
}

float Engine::frameDeltaTime(std::uint32_t now, std::uint32_t frameClock, std::uint32_t eventTime) {
    // Example: now 1050, frameClock 1000, eventTime 5 gives 45 ms, that is 0.045 s. Across a wrap
    // of the counter, frameClock 4294967290 and now 10 still give 16 ms.
    const auto elapsed = static_cast<std::int32_t>(now - frameClock - eventTime);
    return static_cast<float>(elapsed) / 1000.0f;
}

void Engine::run() {
    std::uint32_t frameClock = SDL_GetTicks();
    int frameCount = 0;
    std::uint32_t fpsClock = SDL_GetTicks();
    // Zero, so the first frame's dt subtracts no event time.
    eventTime = 0;

    start();
    Debug::Log("Engine is running.");

    while (running) {
        const std::uint32_t now = SDL_GetTicks();
        // eventTime comes from the previous frame's handleEvents, so that stretch is left out of
        // this frame's dt.
        const float dt = frameDeltaTime(now, frameClock, static_cast<std::uint32_t>(eventTime));
        frameClock = now;
        handleEvents();
        // A window close ends the frame here: an update would still build the
        // scenes requested before it, which the player has no more use for.
        if (!running) break;
        update(dt);
        render();
        // Reset only after update and render have both seen the input state set by this frame's
        // events.
        InputManager::resetInputState();

        ++frameCount;
        // A signed difference, so the once-per-second FPS line survives a wrap of the tick
        // counter.
        if (static_cast<std::int32_t>(now - fpsClock) >= 1000) {
            Debug::Log("FPS: " + std::to_string(frameCount));
            frameCount = 0;
            fpsClock = now;
        }
    }
    cleanUp();
}

void Engine::handleEvents() {
    const std::uint32_t t0 = SDL_GetTicks();
    // Saved before polling, so this frame's events are compared against the state at the end of
    // the last frame.
    InputManager::updatePreviousState();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        InputManager::handleEvents(event);
        if (event.type == SDL_QUIT) {
            running = false;
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_RESIZED) {
            const int width = event.window.data1;
            const int height = event.window.data2;
            Camera* camera = nullptr;
            {
                std::lock_guard<std::mutex> lock(sceneManager.getMutex());
                for (const auto& [name, scene] : sceneManager.getScenes()) {
                    EntityManager& store = scene->getEntityManager();
                    if (store.getEntities().empty()) continue;
                    camera = nullptr;
                    for (EntityId id : store.getEntities()) {
                        if ((camera = store.getComponent<Camera>(id))) break;
                    }
                }
            }
            if (camera) camera->updateScaling(width, height);
        }
    }
    InputManager::handleKeyboard();
    // Time spent in this call, which the next frame subtracts from its dt.
    eventTime = static_cast<std::int32_t>(SDL_GetTicks() - t0);
}

void Engine::update(float dt) { sceneManager.update(dt); }

void Engine::render() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    sceneManager.render();
    SDL_RenderPresent(renderer);
}

void Engine::cleanUp() {
    // Pending loads are dropped before the renderer is destroyed. Afterwards the scene manager is
    // left holding null instead of the destroyed renderer.
    sceneManager.dropPendingLoads();
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    sceneManager.setRenderer(nullptr);
    SDL_DestroyWindow(window);
    window = nullptr;
    SDL_Quit();
}
