#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Component.h"

class CollisionSystem;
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
    // Position of the component stored under `type`, or size() when there is none.
    std::size_t indexOf(std::type_index type) const {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (sameType(entries[i].first, type)) return i;
        return entries.size();
    }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    const Entry& operator[](std::size_t i) const { return entries[i]; }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<Entry> entries;
};

// Every component of one class, in ascending entity id, so a system visits
// only what it needs, in the same order as a walk over the ids.
class ComponentList {
public:
    struct Entry {
        EntityId entity;
        Component* component;
    };

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    const Entry& operator[](std::size_t i) const { return entries[i]; }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    // Number of additions and removals so far: a cached view of the list is
    // current while this has not moved.
    std::uint64_t version() const { return changes; }

private:
    friend class EntityManager;
    void put(EntityId entity, Component* component);
    void drop(EntityId entity);

    std::vector<Entry> entries;
    std::uint64_t changes = 0;
};

class EntityManager {
public:
    explicit EntityManager(const std::string& sceneName);
    // The walks hold the address of each entity's table.
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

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
        if (const ComponentList* list = findList(key); list && !list->empty()) {
            const EntityId id = (*list)[0].entity;
            out = std::static_pointer_cast<T>(components.at(id).getShared(key));
            return id;
        }
        for (EntityId id : strays) {
            auto it = components.find(id);
            if (it == components.end()) continue;
            if (auto found = it->second.getShared(key)) {
                out = std::static_pointer_cast<T>(found);
                return id;
            }
        }
        out.reset();
        return 0;
    }

    // Every component stored under exactly T on a live entity, in ascending
    // entity id; entities pending deletion are still listed. Components added
    // to an id that is not live are kept out until that id is created.
    template <class T>
    const ComponentList& list() const {
        static const ComponentList none;
        const ComponentList* found = findList(std::type_index(typeid(T)));
        return found ? *found : none;
    }

    EntityId getLast() const { return lastEntity; }
    const std::set<EntityId>& getEntities() const { return entities; }
    bool hasEntity(EntityId id) const { return entities.count(id) != 0; }
    ComponentTable& getEntityComponents(EntityId id) { return components[id]; }
    // The entity's table, or null; never creates one.
    const ComponentTable* findTable(EntityId id) const {
        auto it = components.find(id);
        return it == components.end() ? nullptr : &it->second;
    }

    void deleteEntity(EntityId id) { pendingDeletion.insert(id); }
    bool isPendingDeletion(EntityId id) const { return pendingDeletion.count(id) != 0; }
    void processDeletion();

    bool hasComponentPointer(const Component* component) const;

    // The collision system of the scene that owns this store, if any; ray casts
    // use its trees.
    CollisionSystem* getCollisionSystem() const { return collisionSystem; }
    void setCollisionSystem(CollisionSystem* system) { collisionSystem = system; }

    SceneManager* getSceneManager() const { return sceneManager; }
    void setSceneManager(SceneManager* manager) { sceneManager = manager; }

    // Calls fn(component) for every component of every live entity in ascending
    // id, components in the order they were added. Entities and components
    // created during the walk are reached too.
    template <class Fn>
    void forEachComponent(Fn&& fn) {
        // Ids are erased only by processDeletion, never during a walk, and new
        // ids sort after every existing one, so a set iterator stays valid and
        // reaches entities created on the way.
        for (auto it = entities.begin(); it != entities.end(); ++it) {
            auto tableIt = components.find(*it);
            if (tableIt == components.end()) continue;
            // Elements of the hash map keep their address when it grows.
            const ComponentTable& table = tableIt->second;
            for (std::size_t i = 0; i < table.size(); ++i) {
                // Hold a reference: the component may replace itself.
                std::shared_ptr<Component> component = table[i].second;
                if (component) fn(table[i].first, *component);
            }
        }
    }

    // The per-frame walk: like forEachComponent, but leaves out components that
    // have said they are idle in `phase` (see Component), and entities with no
    // other, so its cost follows the components that do something each frame.
    template <class Fn>
    void forEachBusyComponent(Component::Phase phase, Fn&& fn) {
        Walk& walk = walks[walkIndex(phase)];
        walk.active = true;
        bool anyIdle = false;
        for (walk.cursor = 0; walk.cursor < walk.entries.size(); ++walk.cursor) {
            // Elements of the hash map keep their address until processDeletion.
            ComponentTable& table = *walk.entries[walk.cursor].table;
            std::size_t next = 0;
            if (Component* only = walk.entries[walk.cursor].only) {
                // Most entities do something in one component only: straight to it.
                const std::type_index type = walk.entries[walk.cursor].onlyType;
                fn(type, *only);
                // An entity joining during the call may move the entries; the cursor follows its own.
                Walker& after = walk.entries[walk.cursor];
                if (after.only == only) {
                    if (only->idleIn(phase)) {
                        after.idle = true;
                        anyIdle = true;
                    }
                    continue;
                }
                // It was given a component during the call: go on after this one, as a full walk would.
                next = table.indexOf(type) + 1;
            }
            for (std::size_t i = next; i < table.size(); ++i) {
                // A component replaced during the walk is kept alive until it
                // ends (see addComponent), so no reference is taken per call.
                Component* component = table[i].second.get();
                if (!component || component->idleIn(phase)) continue;
                fn(table[i].first, *component);
            }
            if (!noteBusy(walk.entries[walk.cursor], phase)) anyIdle = true;
        }
        walk.active = false;
        if (anyIdle) dropIdle(walk);
        retired.clear();
    }

    std::string sceneName;

private:
    struct Walker {
        EntityId id;
        ComponentTable* table;
        bool idle = false;
        // The entity's one busy component, once a walk has found there is only one.
        Component* only = nullptr;
        std::type_index onlyType = typeid(Component);
    };
    // Live entities that may hold a busy component, in ascending id.
    struct Walk {
        std::vector<Walker> entries;
        std::size_t cursor = 0;
        bool active = false;
    };
    static std::size_t walkIndex(Component::Phase phase) { return phase == Component::kIdleUpdate ? 0 : 1; }
    // Looks at the walker's components after its turn: true while some are busy.
    static bool noteBusy(Walker& walker, Component::Phase phase);
    void joinWalks(EntityId id, ComponentTable& table);
    static void dropIdle(Walk& walk);
    void leaveWalks(EntityId id);

    // type_info names are unique per class in this executable (see ComponentTable).
    struct TypeHash {
        std::size_t operator()(const char* name) const { return std::hash<const void*>()(name); }
    };
    const ComponentList* findList(const std::type_index& type) const {
        auto it = lists.find(type.name());
        return it == lists.end() ? nullptr : &it->second;
    }

    std::unordered_map<EntityId, ComponentTable> components;
    std::unordered_map<const char*, ComponentList, TypeHash> lists;
    std::set<EntityId> strays;  // ids holding components without being live
    std::set<EntityId> entities;
    EntityId nextEntityId = 0;
    EntityId lastEntity = 0;
    std::set<EntityId> pendingDeletion;
    Walk walks[2];
    std::vector<std::shared_ptr<Component>> retired;  // replaced during a busy walk
    SceneManager* sceneManager = nullptr;
    CollisionSystem* collisionSystem = nullptr;
};
