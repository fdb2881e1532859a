/*
 * Stores components three ways. Each entity has a ComponentTable in addition order. Each class has
 * a ComponentList in ascending entity id. Two walk lists, one for each phase, hold the entities
 * that may have a component with work to do. createEntity, addComponent and processDeletion keep
 * the three in step. Components given to an id that is not yet live wait as strays and join the
 * lists and walks when createEntity reaches that id. Deletion only marks an id until
 * processDeletion. While a busy walk runs, replaced components are parked in retired so the walk's
 * raw pointers stay valid.
 */
#include "EntityManager.h"

#include <algorithm>

#include "Debug.h"

// Replacing in place keeps the slot of the class's first addition, so the order of the entity's
// components does not change. Example: an entity with A then B, given a new A, is still walked A
// then B.
void ComponentTable::set(std::type_index type, std::shared_ptr<Component> component) {
    for (auto& entry : entries) {
        if (sameType(entry.first, type)) {
            entry.second = std::move(component);
            return;
        }
    }
    entries.emplace_back(type, std::move(component));
}

// Compares the stored pointers one by one.
bool ComponentTable::contains(const Component* component) const {
    return std::any_of(entries.begin(), entries.end(),
                       [component](const Entry& e) { return e.second.get() == component; });
}

// Replacing a pointer also counts as a change, so cached views notice it. Example: with ids 2, 5,
// 9, put(5) replaces in place and put(7) inserts between 5 and 9.
void ComponentList::put(EntityId entity, Component* component) {
    ++changes;
    // New entities have the largest ids, so this is nearly always an append.
    if (entries.empty() || entries.back().entity < entity) {
        entries.push_back({entity, component});
        return;
    }
    auto it = std::lower_bound(entries.begin(), entries.end(), entity,
                               [](const Entry& e, EntityId id) { return e.entity < id; });
    if (it != entries.end() && it->entity == entity) {
        it->component = component;
    } else {
        entries.insert(it, {entity, component});
    }
}

// Dropping an entity that is not in the list leaves the version unchanged.
void ComponentList::drop(EntityId entity) {
    auto it = std::lower_bound(entries.begin(), entries.end(), entity,
                               [](const Entry& e, EntityId id) { return e.entity < id; });
    if (it == entries.end() || it->entity != entity) return;
    ++changes;
    entries.erase(it);
}

EntityManager::EntityManager(const std::string& name) : sceneName(name) {}

EntityId EntityManager::createEntity() {
    // Ids come from a counter starting at 0 and are never handed out twice; lastEntity is always
    // the newest id.
    const EntityId id = nextEntityId++;
    lastEntity = id;
    entities.insert(id);
    // Components given to this id before it existed join the lists now.
    if (!strays.empty() && strays.erase(id) != 0) {
        if (auto it = components.find(id); it != components.end()) {
            for (const auto& [type, component] : it->second)
                if (component) lists[type.name()].put(id, component.get());
            joinWalks(id, it->second);
        }
    }
    Debug::Log("Entity created: " + std::to_string(id));
    return id;
}

void EntityManager::addComponent(EntityId id, std::type_index type, std::shared_ptr<Component> component) {
    Component* raw = component.get();
    ComponentTable& table = components[id];
    // While a walk is active, the component being replaced is kept alive in retired until the walk
    // ends.
    if (walks[0].active || walks[1].active)
        if (auto old = table.getShared(type)) retired.push_back(std::move(old));
    table.set(type, std::move(component));
    // A null component is stored in the table under its type, but it is not given an id.
    if (raw) raw->entityId = id;
    if (!hasEntity(id)) {
        // A stray's component goes into its table only; lists and walks wait for createEntity.
        strays.insert(id);
        return;
    }
    if (raw) joinWalks(id, table);
    ComponentList& list = lists[type.name()];
    if (raw) {
        list.put(id, raw);
    } else {
        // A null component removes the entity from that class's list.
        list.drop(id);
    }
}

void EntityManager::addComponent(EntityId id, std::type_index type, Component* component) {
    // The shared_ptr takes ownership of the raw pointer.
    addComponent(id, type, std::shared_ptr<Component>(component));
}

void EntityManager::processDeletion() {
    // Move the set out first: a component destroyed here may mark more entities.
    std::set<EntityId> pending;
    pending.swap(pendingDeletion);
    for (EntityId id : pending) {
        // Ids that are not live, such as ones marked twice, are skipped.
        if (entities.count(id) == 0) continue;
        // The extracted node keeps the table alive while the lists and walks are cleaned. The
        // components are destroyed only when the node goes out of scope.
        auto node = components.extract(id);  // destroyed at the end of this iteration
        if (!node.empty())
            for (const auto& [type, component] : node.mapped()) lists[type.name()].drop(id);
        leaveWalks(id);
        entities.erase(id);
        // Example: with entities {3, 7}, deleting 7 makes lastEntity 3; deleting the only entity
        // makes it 0.
        if (entities.empty()) {
            lastEntity = 0;
        } else if (lastEntity == id) {
            lastEntity = *entities.rbegin();
        }
        Debug::Log("Entity deleted: " + std::to_string(id));
    }
}

// A linear scan over every entity's table.
bool EntityManager::hasComponentPointer(const Component* component) const {
    if (!component) return false;
    return std::any_of(components.begin(), components.end(),
                       [component](const auto& kv) { return kv.second.contains(component); });
}

// Example: two busy components leave only null and idle false, and return true. No busy component
// sets idle and returns false.
bool EntityManager::noteBusy(Walker& walker, Component::Phase phase) {
    std::size_t busy = 0;
    for (const auto& [type, component] : *walker.table) {
        if (!component || component->idleIn(phase)) continue;
        if (++busy == 1) {
            walker.only = component.get();
            walker.onlyType = type;
        }
    }
    // only is kept only when exactly one component is busy; otherwise the next walk asks every
    // component.
    if (busy != 1) walker.only = nullptr;
    walker.idle = busy == 0;
    return busy != 0;
}

void EntityManager::joinWalks(EntityId id, ComponentTable& table) {
    for (Walk& walk : walks) {
        auto& entries = walk.entries;
        // New entities have the largest ids, so this is nearly always an append.
        if (entries.empty() || entries.back().id < id) {
            entries.push_back({id, &table});
            continue;
        }
        auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const Walker& w, EntityId key) { return w.id < key; });
        // The entity is already in the walk, so clearing these flags makes the next walk ask all
        // of its components again.
        if (it != entries.end() && it->id == id) {
            // Its new component has not been asked yet.
            it->idle = false;
            it->only = nullptr;
            continue;
        }
        const auto at = static_cast<std::size_t>(it - entries.begin());
        entries.insert(it, {id, &table});
        // Joined behind a running walk: the walk keeps its place, and, as in
        // forEachComponent, an entity before the current one waits for the next walk.
        if (walk.active && at <= walk.cursor) ++walk.cursor;
    }
}

void EntityManager::dropIdle(Walk& walk) {
    // Called only after a walk ends, since erasing shifts the entries the cursor indexes.
    std::erase_if(walk.entries, [](const Walker& w) { return w.idle; });
}

void EntityManager::leaveWalks(EntityId id) {
    for (Walk& walk : walks) {
        auto it = std::lower_bound(walk.entries.begin(), walk.entries.end(), id,
                                   [](const Walker& w, EntityId key) { return w.id < key; });
        // An entity that is in neither walk changes nothing.
        if (it != walk.entries.end() && it->id == id) walk.entries.erase(it);
    }
}
