/*
 * Loads prefab documents by name, keeps them, and builds entities from them. spawn loads a name on
 * first use and then instantiates it: a new entity is made, the document's components list goes to
 * the scene loader, and start runs on each component afterwards. Errors while building are passed
 * on with the prefab's path added.
 */
#include "PrefabManager.h"

#include <stdexcept>

#include "DataFieldError.h"
#include "Debug.h"
#include "EntityManager.h"
#include "SceneLoader.h"

PrefabManager* PrefabManager::getInstance() {
    static PrefabManager instance;
    return &instance;
}

void PrefabManager::loadPrefab(const std::string& name) {
    const std::string path = prefabPath(name);
    const std::string text =
        SceneLoader::readDataFile(path, DataFileReader::Kind::Prefab, "Failed to open prefab file: ");
    nlohmann::ordered_json document = SceneLoader::parseDocument(text, "Prefab");
    // Loading a name again replaces the kept document.
    prefabs[name] = std::move(document);
    Debug::Log("Loaded prefab: " + name + " from " + path);
}

EntityId PrefabManager::instantiatePrefab(const std::string& name, EntityManager& entityManager) {
    auto it = prefabs.find(name);
    // instantiatePrefab does not load; spawn loads a missing name first.
    if (it == prefabs.end()) throw std::runtime_error("Prefab not found: " + name);
    try {
        return createEntityFromPrefab(it->second, entityManager);
    } catch (...) {
        DataFieldError::rethrowWithin(prefabPath(name) + ": ");
    }
}

EntityId PrefabManager::createEntityFromPrefab(const nlohmann::ordered_json& document, EntityManager& entityManager) {
    const EntityId id = entityManager.createEntity();
    // A document that is not an object or has no components gives an entity without components,
    // still returned.
    if (document.is_object() && document.contains("components")) {
        SceneLoader::getInstance()->addComponents(document.at("components"), id, entityManager,
                                                  "Component loader not found in prefab: ",
                                                  " added to prefab entity ");
    }
    ComponentTable& table = entityManager.getEntityComponents(id);
    // start runs only after all components are added, so one can find its siblings, as
    // ParallaxLayer::start finds the SpriteRenderer.
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::shared_ptr<Component> component = table[i].second;
        if (component) component->start();
    }
    return id;
}

EntityId PrefabManager::spawn(const std::string& name, EntityManager& entityManager) {
    if (!hasPrefab(name)) loadPrefab(name);
    return instantiatePrefab(name, entityManager);
}
