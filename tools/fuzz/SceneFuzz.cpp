// Scene files: load through the scene loader with the game's keys registered, and play.
#include <exception>
#include <memory>

#include "FuzzSandbox.h"
#include "Scene.h"
#include "SceneLoader.h"
#include "SceneSnapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::sandbox().put("resources/scenes/fuzz.scene", fuzz::text(data, size));
    static SceneSnapshot renderer;  // textures, fonts and the registered keys
    try {
        std::unique_ptr<Scene> scene(SceneLoader::getInstance()->loadScene("resources/scenes/fuzz.scene"));
        fuzz::play(renderer, scene.release());
    } catch (const std::exception&) {
        // a clear error is what a damaged scene gives
    }
    return 0;
}
