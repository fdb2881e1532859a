// Prefab files: load, cache, instantiate into a store, and play in a scene.
#include <exception>

#include "EntityManager.h"
#include "FuzzSandbox.h"
#include "PrefabManager.h"
#include "SceneLoader.h"
#include "SceneSnapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::sandbox().put("resources/prefabs/fuzz.prefab", fuzz::text(data, size));
    static SceneSnapshot renderer;
    try {
        EntityManager store("fuzz");
        PrefabManager* prefabs = PrefabManager::getInstance();
        prefabs->loadPrefab("fuzz");
        prefabs->instantiatePrefab("fuzz", store);
        // What instantiates is placed in a scene and played.
        fuzz::sandbox().put("resources/scenes/fuzzprefab.scene",
                            R"({"name": "fuzzprefab", "entities": [{"components": {"Transform": {}, "Camera": {}}},
                                                                   {"prefab": "fuzz"}]})");
        fuzz::play(renderer, SceneLoader::getInstance()->loadScene("resources/scenes/fuzzprefab.scene"));
    } catch (const std::exception&) {
    }
    return 0;
}
