/*
 * Turns scene files into Scene objects. The single loader registers a JSON key, a component class
 * and a factory for each engine component. loadScene reads the file through DataFileReader, parses
 * it with key order kept, and builds each listed entity either from a prefab, with its position
 * overridden, or from its own components object. Failures are thrown as runtime_error, wrapped
 * with the file path, entity index and component key.
 */
#include "SceneLoader.h"

#include <stdexcept>

#include "Camera.h"
#include "DataField.h"
#include "DataFieldError.h"
#include "Debug.h"
#include "EntityManager.h"
#include "ParallaxLayer.h"
#include "PrefabManager.h"
#include "Rigidbody.h"
#include "Scene.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "UIComponent.h"
#include "ai/ClassicIAComponent.h"
#include "ai/ReinforcementIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "physics/Collider.h"

SceneLoader* SceneLoader::getInstance() {
    // A function-local static is made once, on first call, and lives until the program exits.
    static SceneLoader instance;
    return &instance;
}

SceneLoader::SceneLoader() {
    // Engine keys, in their fixed order.
    registerComponentLoader<Transform, TransformParameters>("Transform", makeFactory<Transform, TransformLoader>());
    registerComponentLoader<Rigidbody, RigidbodyParameters>("Rigidbody", makeFactory<Rigidbody, RigidbodyLoader>());
    registerComponentLoader<Collider, ColliderParameters>("Collider", makeFactory<Collider, ColliderLoader>());
    registerComponentLoader<SpriteRenderer, SpriteRendererParameters>(
        "Sprite", makeFactory<SpriteRenderer, SpriteRendererLoader>());
    registerComponentLoader<Camera, CameraParameters>("Camera", makeFactory<Camera, CameraLoader>());
    registerComponentLoader<AnimatorComponent, AnimatorParameters>(
        "Animator", makeFactory<AnimatorComponent, AnimatorLoader>());
    registerComponentLoader<UIComponent, UIParameters>("UIComponent", makeFactory<UIComponent, UILoader>());
    registerComponentLoader<ClassicIAComponent, ClassicIAParameters>(
        "ClassicIA", makeFactory<ClassicIAComponent, ClassicIALoader>());
    registerComponentLoader<ParallaxLayer, ParallaxLayerParameters>(
        "ParallaxLayer", makeFactory<ParallaxLayer, ParallaxLayerLoader>());
    registerComponentLoader<ReinforcementIAComponent, ReinforcementIAParameters>(
        "ReinforcementIA", makeFactory<ReinforcementIAComponent, ReinforcementIALoader>());
}

// Each key gets its own loader that wraps the factory. A key registered twice keeps its first
// class but takes the later factory, and appears twice in registrations.
void SceneLoader::registerKey(const std::string& key, std::type_index type, ComponentFactory factory) {
    auto loader = std::make_unique<ComponentLoader>();
    loader->setLoaderFunction(
        [factory = std::move(factory)](const nlohmann::json& object, EntityManager& entityManager) {
            return factory(object, entityManager);
        });
    componentTypes.emplace(key, type);  // the first registration's class stays
    componentLoaders[key] = std::move(loader);
    registrations.push_back(key);
}

void SceneLoader::addComponents(const nlohmann::ordered_json& components, EntityId id, EntityManager& entityManager,
                                const std::string& notFoundMessage, const std::string& addedMessage) {
    // items() of an ordered_json walks the keys in file order, so components are added in the
    // order they are written.
    for (const auto& [key, object] : components.items()) {
        auto it = componentLoaders.find(key);
        // An unknown key stops the entity there, and the components added before it stay on it.
        if (it == componentLoaders.end()) throw std::runtime_error(notFoundMessage + key);
        if (!it->second || !it->second->valid()) throw std::runtime_error("Invalid component loader for: " + key);
        // Component objects are read key-sorted; only the file's entity and component order matters.
        const nlohmann::json sorted(object);
        // The shared_ptr takes the factory's raw pointer as soon as load returns, so the component
        // is owned even if addComponent throws.
        std::shared_ptr<Component> component;
        try {
            component.reset(it->second->load(sorted, entityManager));
        } catch (...) {
            DataFieldError::rethrowWithin(key + ": ");
        }
        // at() cannot miss here: registerKey puts every key of componentLoaders into
        // componentTypes too.
        entityManager.addComponent(id, componentTypes.at(key), std::move(component));
        Debug::Log("Component " + key + addedMessage + std::to_string(id));
    }
}

nlohmann::ordered_json SceneLoader::parseDocument(const std::string& text, const std::string& kind) {
    try {
        // Parsing as ordered_json keeps keys in file order, which addComponents relies on for the
        // order of components.
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        const std::string message = "JSON " + kind + " Parse Error: " + e.what();
        Debug::Log(message);
        throw std::runtime_error(message);
    } catch (const std::exception& e) {
        const std::string message = std::string("Unexpected Error: ") + e.what();
        Debug::Log(message);
        throw std::runtime_error(message);
    }
}

std::string SceneLoader::readDataFile(const std::string& path, DataFileReader::Kind kind,
                                      const std::string& cannotOpenMessage) {
    std::string text;
    std::string error;
    // A refused file is logged and its reader's message thrown as it is; a missing or unreadable
    // file is reported only by its path.
    switch (DataFileReader::read(path, kind, text, error)) {
        case DataFileReader::Result::CannotOpen:
        case DataFileReader::Result::Unreadable: throw std::runtime_error(cannotOpenMessage + path);
        case DataFileReader::Result::Refused: Debug::Log(error); throw std::runtime_error(error);
        case DataFileReader::Result::Read: break;
    }
    return text;
}

void SceneLoader::loadEntity(const nlohmann::ordered_json& element, EntityManager& store) {
    // An element with a prefab ignores any components key: only its posX and posY are applied.
    if (element.contains("prefab")) {
        const std::string prefab = element.at("prefab").get<std::string>();
        PrefabManager* prefabs = PrefabManager::getInstance();
        // A prefab file is read only on its first use and comes from PrefabManager's cache after
        // that.
        if (!prefabs->hasPrefab(prefab)) prefabs->loadPrefab(prefab);
        const EntityId id = prefabs->instantiatePrefab(prefab, store);
        // The overrides need a Transform; a prefab without one keeps no position, and the keys are
        // ignored.
        if (auto* transform = store.getComponent<Transform>(id)) {
            if (element.contains("posX"))
                transform->posX = static_cast<float>(DataField::check(element.at("posX"), "posX", DataField::world));
            if (element.contains("posY"))
                transform->posY = static_cast<float>(DataField::check(element.at("posY"), "posY", DataField::world));
        }
    } else {
        // An element without components still makes an entity, which stays empty.
        const EntityId id = store.createEntity();
        if (element.contains("components"))
            addComponents(element.at("components"), id, store, "Component loader not found: ", " added to entity ");
    }
}

Scene* SceneLoader::loadScene(const std::string& path) {
    const std::string text = readDataFile(path, DataFileReader::Kind::Scene, "Failed to open scene file: ");
    return buildScene(parseDocument(text, "Scene"), path);
}

Scene* SceneLoader::buildScene(const nlohmann::ordered_json& document, const std::string& path) {
    // A missing name becomes null, which get<std::string> refuses by throwing, so a scene file
    // without a string name is not loaded.
    auto scene = std::make_unique<Scene>(document.value("name", nlohmann::ordered_json()).get<std::string>());
    EntityManager& store = scene->getEntityManager();
    // A file without entities gives an empty scene, not an error.
    if (!document.contains("entities")) return scene.release();

    std::size_t index = 0;
    // index counts every element, so an error names the entity's place in the array, counting from
    // 0.
    for (const auto& element : document.at("entities")) {
        try {
            loadEntity(element, store);
        } catch (...) {
            DataFieldError::rethrowWithin(path + ": entity " + std::to_string(index) + ": ");
        }
        ++index;
    }
    // The caller takes ownership of the scene.
    return scene.release();
}
