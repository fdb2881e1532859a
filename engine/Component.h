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
    // The base versions do nothing and say so: a class that does not override
    // them is left out of the scene's per-frame walks after its first call, so
    // a level's thousands of plain tiles cost nothing per frame.
    virtual void update(float /*dt*/) { idle |= kIdleUpdate; }
    virtual void render(EntityManager& /*entityManager*/, SDL_Renderer* /*renderer*/) { idle |= kIdleRender; }

    enum Phase : std::uint8_t { kIdleUpdate = 1, kIdleRender = 2 };
    bool idleIn(Phase phase) const { return (idle & phase) != 0; }

    EntityId entityId = 0;

private:
    std::uint8_t idle = 0;
};
