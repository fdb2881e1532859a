#pragma once

#include <cstdint>
#include <string>

#include "SceneManager.h"

struct SDL_Window;
struct SDL_Renderer;

// Owns the window, the renderer and the scene manager, and runs the frame loop.
class Engine {
public:
    static Engine* getInstance(const char* title, int width, int height);

    void init(const char* title, int width, int height);
    bool isInitialized() const { return initialized; }
    void start();
    void run();
    void handleEvents();
    void update(float dt);
    void render();
    void cleanUp();
    void close() { running = false; }

    SDL_Renderer* getRenderer() { return renderer; }
    SceneManager* getSceneManager() { return &sceneManager; }

    // dt of a frame from the tick counter, in seconds (unsigned millisecond
    // arithmetic, taken as signed, as the tick counter wraps).
    static float frameDeltaTime(std::uint32_t now, std::uint32_t frameClock, std::uint32_t eventTime);

private:
    Engine(const char* title, int width, int height);
    void fail(const std::string& step);
    void openAudio();

    bool running = true;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SceneManager sceneManager;
    std::int32_t eventTime = 0;
    bool initialized = false;

    static Engine* instance;
};
