#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "SceneManager.h"

// Runs scenes headless with a software renderer drawing into a memory surface,
// the way the game would: start-up scenes first, fixed delta times, then one
// drawn frame that can be saved as a PNG.
class SceneSnapshot {
public:
    SceneSnapshot(int width = 800, int height = 600);
    ~SceneSnapshot();
    SceneSnapshot(const SceneSnapshot&) = delete;
    SceneSnapshot& operator=(const SceneSnapshot&) = delete;

    // Loads a scene and starts it as the engine does before its first frame.
    void load(const std::string& name);
    void run(int frames, float dt = 1.0f / 60.0f);
    void render();
    bool savePng(const std::string& path) const;

    SceneManager& scenes() { return manager; }
    SDL_Surface* surface() const { return target; }
    SDL_Renderer* renderer() const { return drawer; }

private:
    SDL_Surface* target = nullptr;
    SDL_Renderer* drawer = nullptr;
    bool audioOpen = false;
    SceneManager manager;
};
