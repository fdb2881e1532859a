// Prefab files: load, cache and instantiate into a store.
#include <exception>

#include "EntityManager.h"
#include "FuzzSandbox.h"
#include "PrefabManager.h"
#include "SceneSnapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::sandbox().put("resources/prefabs/fuzz.prefab", fuzz::text(data, size));
    static SceneSnapshot renderer;
    try {
        EntityManager store("fuzz");
        PrefabManager* prefabs = PrefabManager::getInstance();
        prefabs->loadPrefab("fuzz");
        prefabs->instantiatePrefab("fuzz", store);
    } catch (const std::exception&) {
    }
    return 0;
}
