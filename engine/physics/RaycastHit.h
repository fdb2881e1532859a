/*
 * One ray-cast hit: the collider struck, where the ray met it, how far along the ray, and the
 * struck entity's id.
 */
#pragma once

#include <cstdint>

#include <SDL2/SDL.h>

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;  // not owned
    SDL_FPoint point{0.0f, 0.0f};
    float distance = 0.0f;  // from the ray's origin, in pixels
    std::uint64_t entityId = 0;

    RaycastHit() = default;
    RaycastHit(Collider* collider_, const SDL_FPoint& point_, float distance_, std::uint64_t entityId_)
        : collider(collider_), point(point_), distance(distance_), entityId(entityId_) {}
};
