/*
 * Starts the game: it takes the engine singleton, stops with status 1 if the engine did not
 * initialize, registers the "Health" component loader, logs to debug.log, adds three scenes and
 * runs the engine loop.
 */
#include "Game.h"

#include <exception>
#include <iostream>

#include "Debug.h"
#include "Engine.h"
#include "HealthComponent.h"
#include "SceneLoader.h"

// The three arguments are ignored; the title and window size are given in run.
Game::Game(const char*, int, int) {}

void Game::registro() {
    SceneLoader* loader = SceneLoader::getInstance();
    // Scene data naming "Health" is built through HealthComponentLoader's parameters into a
    // HealthComponent.
    loader->registerComponentLoader<HealthComponent, HealthComponentParameters>(
        "Health", makeFactory<HealthComponent, HealthComponentLoader>());
}

int Game::run() {
    try {
        try {
            Engine* engine = Engine::getInstance("Rovan", 800, 600);
            if (!engine->isInitialized()) return 1;
            registro();
            Debug::EnableFileLogging("debug.log");
            SceneManager* scenes = engine->getSceneManager();
            scenes->addScene("loading_scene");
            scenes->addScene("mainMenu");
            scenes->addScene("pauseMenu");
            engine->run();
            // Reached only when engine->run returns without throwing.
            Debug::DisableFileLogging();
        } catch (const std::exception& e) {
            Debug::Error(std::string("Unhandled Exception: ") + e.what());
        } catch (...) {
            Debug::Error("Unknown exception caught!");
        }
    } catch (...) {
        // Already reported by Debug::Error: stop with a failure status.
        return 1;
    }
    // Reached also after an exception logged by the inner handlers; only a throw from those
    // handlers themselves reaches the outer catch and returns 1.
    return 0;
}
