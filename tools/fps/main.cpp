// rovan_fps: frames per second of one scene in the real window and renderer,
// or of an empty loop that only clears and presents, for bench/fps.sh.
//   rovan_fps empty <seconds>
//   rovan_fps <scene> <seconds>     (mainMenu, optionsMenu, levels/frostling, ...)
// A scene run starts as the game does (the fader, the title and the pause
// screen), and for any scene but the title then asks for it the way the fader
// does: the title removed, the scene loaded on a worker. Results go to
// standard error as "RESULT key value" lines (the engine logs on standard
// output): fps, and for scenes startup_ms (start of the program to the first
// title frame) and, for other scenes, load_ms (request to its first frame).
// Run it from a folder that holds resources/ and logs/.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Debug.h"
#include "Engine.h"
#include "Game.h"
#include "InputManager.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point programStart = Clock::now();

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void result(const std::string& key, double value) { std::cerr << "RESULT " << key << " " << value << std::endl; }

// The same window and renderer as the engine's, drawing nothing.
int emptyLoop(double seconds) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Rovan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::cerr << "empty loop: " << SDL_GetError() << std::endl;
        return 1;
    }
    long frames = 0;
    const Clock::time_point start = Clock::now();
    while (msSince(start) < seconds * 1000.0) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        ++frames;
    }
    result("fps", static_cast<double>(frames) * 1000.0 / msSince(start));
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// One frame as Engine::run makes it.
void frame(Engine& engine, Uint32& frameClock) {
    const Uint32 now = SDL_GetTicks();
    const float dt = Engine::frameDeltaTime(now, frameClock, 0);
    frameClock = now;
    engine.handleEvents();
    engine.update(dt);
    engine.render();
    InputManager::resetInputState();
}

int sceneLoop(const std::string& scene, double seconds) {
    Engine* engine = Engine::getInstance("Rovan", 800, 600);
    if (!engine->isInitialized()) return 1;
    Game("Rovan", 800, 600).registro();
    Debug::EnableFileLogging("debug.log");
    SceneManager* scenes = engine->getSceneManager();
    scenes->addScene("loading_scene");
    scenes->addScene("mainMenu");
    scenes->addScene("pauseMenu");
    engine->start();
    Uint32 frameClock = SDL_GetTicks();
    frame(*engine, frameClock);
    result("startup_ms", msSince(programStart));

    if (scene != "mainMenu") {
        scenes->removeScene("mainMenu");
        scenes->loadSceneAsync(scene);
        const Clock::time_point asked = Clock::now();
        // Registered before an update: that update starts it and the frame shows it.
        for (bool shown = false; !shown;) {
            shown = scenes->isSceneLoaded(scene);
            frame(*engine, frameClock);
            if (msSince(asked) > 60000.0) {
                std::cerr << scene << " did not load within a minute" << std::endl;
                return 1;
            }
        }
        result("load_ms", msSince(asked));
    }

    const Clock::time_point warm = Clock::now();
    while (msSince(warm) < 500.0) frame(*engine, frameClock);
    long frames = 0;
    const Clock::time_point start = Clock::now();
    while (msSince(start) < seconds * 1000.0) {
        frame(*engine, frameClock);
        ++frames;
    }
    result("fps", static_cast<double>(frames) * 1000.0 / msSince(start));
    std::cout.flush();
    // The engine's singletons are not torn down: end here, as the game does after a failure.
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: rovan_fps empty|<scene> <seconds>" << std::endl;
        return 2;
    }
    const std::string what = argv[1];
    const double seconds = std::atof(argv[2]);
    try {
        return what == "empty" ? emptyLoop(seconds) : sceneLoop(what, seconds);
    } catch (const std::exception& e) {
        std::cerr << "rovan_fps: " << e.what() << std::endl;
        return 1;
    }
}
