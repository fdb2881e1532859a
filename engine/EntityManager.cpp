#include "EntityManager.h"

#include <algorithm>

#include "Debug.h"

void ComponentTable::set(std::type_index type, std::shared_ptr<Component> component) {
    for (auto& entry : entries) {
        if (sameType(entry.first, type)) {
            entry.second = std::move(component);
            return;
        }
    }
    entries.emplace_back(type, std::move(component));
}

bool ComponentTable::contains(const Component* component) const {
    return std::any_of(entries.begin(), entries.end(),
                       [component](const Entry& e) { return e.second.get() == component; });
}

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

void ComponentList::drop(EntityId entity) {
    auto it = std::lower_bound(entries.begin(), entries.end(), entity,
                               [](const Entry& e, EntityId id) { return e.entity < id; });
    if (it == entries.end() || it->entity != entity) return;
    ++changes;
    entries.erase(it);
}

EntityManager::EntityManager(const std::string& name) : sceneName(name) {}

EntityId EntityManager::createEntity() {
    const EntityId id = nextEntityId++;
    lastEntity = id;
    entities.insert(id);
    // Components given to this id before it existed join the lists now.
    if (!strays.empty() && strays.erase(id) != 0) {
        if (const ComponentTable* table = findTable(id))
            for (const auto& [type, component] : *table)
                if (component) lists[type.name()].put(id, component.get());
    }
    Debug::Log("Entity created: " + std::to_string(id));
    return id;
}

void EntityManager::addComponent(EntityId id, std::type_index type, std::shared_ptr<Component> component) {
    Component* raw = component.get();
    components[id].set(type, std::move(component));
    if (raw) raw->entityId = id;
    if (!hasEntity(id)) {
        strays.insert(id);
        return;
    }
    ComponentList& list = lists[type.name()];
    if (raw) {
        list.put(id, raw);
    } else {
        list.drop(id);
    }
}

void EntityManager::addComponent(EntityId id, std::type_index type, Component* component) {
    addComponent(id, type, std::shared_ptr<Component>(component));
}

void EntityManager::processDeletion() {
    // Move the set out first: a component destroyed here may mark more entities.
    std::set<EntityId> pending;
    pending.swap(pendingDeletion);
    for (EntityId id : pending) {
        if (entities.count(id) == 0) continue;
        auto node = components.extract(id);  // destroyed at the end of this iteration
        if (!node.empty())
            for (const auto& [type, component] : node.mapped()) lists[type.name()].drop(id);
        entities.erase(id);
        if (entities.empty()) {
            lastEntity = 0;
        } else if (lastEntity == id) {
            lastEntity = *entities.rbegin();
        }
        Debug::Log("Entity deleted: " + std::to_string(id));
    }
}

bool EntityManager::hasComponentPointer(const Component* component) const {
    if (!component) return false;
    return std::any_of(components.begin(), components.end(),
                       [component](const auto& kv) { return kv.second.contains(component); });
}
