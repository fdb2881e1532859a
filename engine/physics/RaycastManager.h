#pragma once

#include <optional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "Vector2D.h"
#include "physics/Ray.h"
#include "physics/RaycastHit.h"
#include "physics/Rect.h"
#include "physics/Triangle.h"

class Camera;
class EntityManager;

// Nearest-collider queries along a ray. Each query walks every entity of the
// store: callers keep rays short and cast a few per frame.
class RayCastManager {
public:
    // Nearest non-trigger collider closer than maxDistance whose tag is listed
    // (any tag when `tags` is empty); empty when nothing is hit.
    static std::optional<RaycastHit> raycast(const Ray& ray, EntityManager* entities, float maxDistance,
                                             const std::vector<std::string>& tags = {});
    // Every box hit within maxDistance, nearest first.
    static std::vector<RaycastHit> raycastAll(const Ray& ray, EntityManager* entities, float maxDistance,
                                              const std::vector<std::string>& tags = {});

    static bool rayIntersectsRect(const Ray& ray, const Rect& rect, float maxDistance, SDL_FPoint& point,
                                  float& distance);
    static bool rayIntersectsSegment(const Ray& ray, const Vector2D& a, const Vector2D& b, float maxDistance,
                                     SDL_FPoint& point, float& distance);
    static bool rayIntersectsTriangle(const Ray& ray, const Triangle& triangle, float maxDistance,
                                      SDL_FPoint& point, float& distance);

    // Debug drawing of the ray's first `length` pixels through `camera`.
    static void renderRay(SDL_Renderer* renderer, const Ray& ray, const Camera& camera, float length,
                          SDL_Color color);
};
