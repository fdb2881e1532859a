#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "Component.h"

class SceneManager;

// Components of one entity, keyed by their exact class and kept in the order
// they were added, so start, update and draw order is reproducible.
class ComponentTable {
public:
    using Entry = std::pair<std::type_index, std::shared_ptr<Component>>;

    // The game is one statically linked executable, so each class has a single
    // type_info and its name pointer identifies it: no string compares on the
    // hot lookup path.
    static bool sameType(const std::type_index& a, const std::type_index& b) { return a.name() == b.name(); }

    void set(std::type_index type, std::shared_ptr<Component> component);
    Component* get(std::type_index type) const {
        for (const auto& entry : entries)
            if (sameType(entry.first, type)) return entry.second.get();
        return nullptr;
    }
    std::shared_ptr<Component> getShared(std::type_index type) const {
        for (const auto& entry : entries)
            if (sameType(entry.first, type)) return entry.second;
        return nullptr;
    }
    bool contains(const Component* component) const;

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    const Entry& operator[](std::size_t i) const { return entries[i]; }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<Entry> entries;
};

class EntityManager {
public:
    explicit EntityManager(const std::string& sceneName);

    EntityId createEntity();
    void addComponent(EntityId id, std::type_index type, std::shared_ptr<Component> component);
    void addComponent(EntityId id, std::type_index type, Component* component);

    template <class T>
    T* getComponent(EntityId id) const {
        auto it = components.find(id);
        if (it == components.end()) return nullptr;
        return static_cast<T*>(it->second.get(std::type_index(typeid(T))));
    }

    // Some entity holding T (the lowest id), or 0 and an empty pointer. Callers
    // test the pointer: 0 is also a valid id.
    template <class T>
    EntityId findComponent(std::shared_ptr<T>& out) const {
        const std::type_index key(typeid(T));
        for (const auto& [id, table] : components) {
            if (auto found = table.getShared(key)) {
                out = std::static_pointer_cast<T>(found);
                return id;
            }
        }
        out.reset();
        return 0;
    }

    EntityId getLast() const { return lastEntity; }
    const std::set<EntityId>& getEntities() const { return entities; }
    bool hasEntity(EntityId id) const { return entities.count(id) != 0; }
    ComponentTable& getEntityComponents(EntityId id) { return components[id]; }

    void deleteEntity(EntityId id) { pendingDeletion.insert(id); }
    bool isPendingDeletion(EntityId id) const { return pendingDeletion.count(id) != 0; }
    void processDeletion();

    bool hasComponentPointer(const Component* component) const;

    SceneManager* getSceneManager() const { return sceneManager; }
    void setSceneManager(SceneManager* manager) { sceneManager = manager; }

    // Calls fn(component) for every component of every live entity in ascending
    // id, components in the order they were added. Entities and components
    // created during the walk are reached too.
    template <class Fn>
    void forEachComponent(Fn&& fn) {
        EntityId next = 0;
        bool first = true;
        while (true) {
            auto it = first ? entities.begin() : entities.lower_bound(next);
            first = false;
            if (it == entities.end()) break;
            const EntityId id = *it;
            next = id + 1;
            auto tableIt = components.find(id);
            if (tableIt == components.end()) continue;
            for (std::size_t i = 0; i < tableIt->second.size(); ++i) {
                // Hold a reference: the component may replace or delete itself.
                std::shared_ptr<Component> component = tableIt->second[i].second;
                if (component) fn(tableIt->second[i].first, *component);
                tableIt = components.find(id);
                if (tableIt == components.end()) break;
            }
            if (id == UINT64_MAX) break;
        }
    }

    std::string sceneName;

private:
    std::map<EntityId, ComponentTable> components;
    std::set<EntityId> entities;
    EntityId nextEntityId = 0;
    EntityId lastEntity = 0;
    std::set<EntityId> pendingDeletion;
    SceneManager* sceneManager = nullptr;
};
