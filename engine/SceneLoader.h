#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "Component.h"
#include "DataFileReader.h"
class EntityManager;
class Scene;

using ComponentFactory = std::function<Component*(const nlohmann::json&, EntityManager&)>;

class ComponentLoader {
public:
    void setLoaderFunction(ComponentFactory function) { loaderFunction = std::move(function); }
    Component* load(const nlohmann::json& object, EntityManager& entityManager) const {
        return loaderFunction(object, entityManager);
    }
    bool valid() const { return static_cast<bool>(loaderFunction); }

private:
    ComponentFactory loaderFunction;
};

// The standard factory: build T from whatever its loader's fromJSON returns
// (a parameters record, or for a few classes the finished component).
template <class T, class Loader>
ComponentFactory makeFactory() {
    return [](const nlohmann::json& object, EntityManager& entityManager) -> Component* {
        return new T(Loader::fromJSON(object, entityManager));
    };
}

// Registry of component keys and reader of scene files.
class SceneLoader {
public:
    static SceneLoader* getInstance();

    template <class T, class P>
    void registerComponentLoader(const std::string& key, ComponentFactory factory) {
        registerKey(key, std::type_index(typeid(T)), std::move(factory));
    }

    Scene* loadScene(const std::string& path);
    // The scene a parsed scene file describes; its errors name `path`, the
    // file to mend.
    Scene* buildScene(const nlohmann::ordered_json& document, const std::string& path);

    // Reads a scene or prefab file within its kind's limits; a file that cannot
    // be opened throws `cannotOpenMessage` + path, a refused one (too large or
    // nested too deep) is logged and thrown with the reason.
    static std::string readDataFile(const std::string& path, DataFileReader::Kind kind,
                                    const std::string& cannotOpenMessage);
    // Parses a scene or prefab file's text, logging and rethrowing a parse
    // error as "JSON <kind> Parse Error: ...".
    static nlohmann::ordered_json parseDocument(const std::string& text, const std::string& kind);

    // Builds the components listed in `components` onto entity `id`, in file order.
    void addComponents(const nlohmann::ordered_json& components, EntityId id, EntityManager& entityManager,
                       const std::string& notFoundMessage, const std::string& addedMessage);

    bool hasKey(const std::string& key) const { return componentLoaders.count(key) != 0; }
    std::type_index typeOf(const std::string& key) const { return componentTypes.at(key); }
    const std::unordered_map<std::string, std::unique_ptr<ComponentLoader>>& getLoaders() const {
        return componentLoaders;
    }
    // Every key registered so far, in call order, repeats included: the order
    // of the registry, which the maps do not keep.
    const std::vector<std::string>& getRegistrations() const { return registrations; }

private:
    SceneLoader();
    // One element of a scene's "entities" list.
    void loadEntity(const nlohmann::ordered_json& element, EntityManager& store);
    void registerKey(const std::string& key, std::type_index type, ComponentFactory factory);

    std::unordered_map<std::string, std::type_index> componentTypes;
    std::unordered_map<std::string, std::unique_ptr<ComponentLoader>> componentLoaders;
    std::vector<std::string> registrations;
};
