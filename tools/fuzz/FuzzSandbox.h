#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "InputManager.h"
#include "SceneSnapshot.h"
#include "support/DataSandbox.h"

// What every fuzz target shares: one scratch working directory laid out like
// the shipped game (created on the first input, kept for the run), SDL's dummy
// drivers, and the engine's chatter sent away from the fuzzer's own output.
namespace fuzz {

inline DataSandbox& sandbox() {
    static const bool quiet = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::fflush(stdout);
        return std::freopen("/dev/null", "w", stdout) != nullptr;
    }();
    static DataSandbox box;  // removed at exit
    (void)quiet;
    return box;
}

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Plays a scene that loaded for a few frames of varying length, drawn, then
// lets it go: numbers that load must also be safe to move and draw.
inline void play(SceneSnapshot& renderer, Scene* scene) {
    SceneManager& scenes = renderer.scenes();
    scenes.adoptScene("fuzz", scene);
    try {
        for (const float dt : {1.0f / 60.0f, 0.1f, 1.0f / 240.0f}) {
            scenes.update(dt);
            renderer.render();
            InputManager::resetInputState();
        }
    } catch (const std::exception&) {
        // a clear error from a component is an answer too
    }
    scenes.removeScene("fuzz");
    for (int i = 0; i < 2; ++i) {  // unregistered, then destroyed
        try {
            scenes.update(0.0f);
        } catch (const std::exception&) {
        }
    }
}

// A broken promise of a loader: stop at once, so the fuzzer keeps the input.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
