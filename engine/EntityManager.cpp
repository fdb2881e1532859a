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

EntityManager::EntityManager(const std::string& name) : sceneName(name) {}

EntityId EntityManager::createEntity() {
    const EntityId id = nextEntityId++;
    lastEntity = id;
    entities.insert(id);
    Debug::Log("Entity created: " + std::to_string(id));
    return id;
}

void EntityManager::addComponent(EntityId id, std::type_index type, std::shared_ptr<Component> component) {
    Component* raw = component.get();
    components[id].set(type, std::move(component));
    if (raw) raw->entityId = id;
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
