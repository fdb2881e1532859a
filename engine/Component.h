#pragma once

#include <cstdint>

struct SDL_Renderer;
class EntityManager;

using EntityId = std::uint64_t;

// Base of every behaviour. Components are owned by their EntityManager and
// may be started several times (prefab instantiation, re-placement, scene start).
class Component {
public:
    virtual ~Component() = default;
    virtual void start() {}
    virtual void update(float /*dt*/) {}
    virtual void render(EntityManager& /*entityManager*/, SDL_Renderer* /*renderer*/) {}

    EntityId entityId = 0;
};
