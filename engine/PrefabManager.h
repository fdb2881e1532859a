#pragma once

#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;

// Reads each prefab file once and builds entities from the cached document.
class PrefabManager {
public:
    static PrefabManager* getInstance();

    bool hasPrefab(const std::string& name) const { return prefabs.count(name) != 0; }
    void loadPrefab(const std::string& name);
    EntityId instantiatePrefab(const std::string& name, EntityManager& entityManager);
    EntityId createEntityFromPrefab(const nlohmann::ordered_json& document, EntityManager& entityManager);

    // hasPrefab/loadPrefab/instantiatePrefab in one call: the spawning idiom.
    EntityId spawn(const std::string& name, EntityManager& entityManager);

    static std::string prefabPath(const std::string& name) { return "resources/prefabs/" + name + ".prefab"; }

private:
    PrefabManager() = default;
    std::unordered_map<std::string, nlohmann::ordered_json> prefabs;
};
