/*
 * Casts rays against an entity store's colliders and draws them for debugging. raycast keeps the
 * nearest hit, testing only the collision system's candidates near the ray when it can and every
 * collider otherwise, in the same order either way so ties fall alike. Full colliders are tested
 * as their box by the slab test, others as their enabled triangles edge by edge. raycastAll
 * returns every box hit sorted by distance.
 */
#include "physics/RaycastManager.h"

#include <algorithm>
#include <cmath>

#include "Camera.h"
#include "Debug.h"
#include "EntityManager.h"
#include "Transform.h"
#include "physics/Collider.h"
#include "physics/CollisionSystem.h"

namespace {

// Below this a direction component or cross product counts as zero, the ray being parallel to the
// slab or segment.
constexpr float kParallel = 1e-6f;

// An empty tag list accepts every collider.
bool tagAccepted(const Collider& collider, const std::vector<std::string>& tags) {
    return tags.empty() || std::find(tags.begin(), tags.end(), collider.tag) != tags.end();
}

// One axis of the slab test; false when the ray misses this slab.
bool clipSlab(float origin, float direction, float low, float high, float& tmin, float& tmax) {
    // A ray parallel to this axis is inside the slab for every t exactly when its origin is, so
    // the interval stays as it is.
    if (std::fabs(direction) < kParallel) return !(origin < low || origin > high);
    // Origin 0, direction 1 and a slab from 10 to 20 give t1 10 and t2 20, narrowing the interval
    // to within [10, 20].
    const float t1 = (low - origin) / direction;
    const float t2 = (high - origin) / direction;
    tmin = std::max(tmin, std::min(t1, t2));
    tmax = std::min(tmax, std::max(t1, t2));
    return !(tmax < tmin);
}

// Tests one collider; a hit strictly nearer than `best` becomes the result.
void testCollider(const Ray& ray, Collider* collider, EntityId id, float maxDistance,
                  const std::vector<std::string>& tags, float& best, std::optional<RaycastHit>& result) {
    if (collider->isTrigger || !tagAccepted(*collider, tags)) return;
    SDL_FPoint point;
    float distance = 0.0f;
    if (collider->isFull()) {
        // The strict comparison keeps the earlier of two equally near hits, which is why
        // candidates come in ascending entity id.
        if (RayCastManager::rayIntersectsRect(ray, collider->box, maxDistance, point, distance) && distance < best) {
            best = distance;
            result.emplace(collider, point, distance, id);
        }
        return;
    }
    // A collider with a side disabled is hit only through its enabled triangles.
    const Collider::TriangleList triangles = collider->rayTriangles();
    for (const Triangle& triangle : triangles.view()) {
        if (RayCastManager::rayIntersectsTriangle(ray, triangle, maxDistance, point, distance) && distance < best) {
            best = distance;
            result.emplace(collider, point, distance, id);
        }
    }
}

// The box swept by the ray up to maxDistance, padded past the up-to-a-pixel
// rounding of the trees' bounds and of the hit point; false when it cannot be
// formed (an endless or invalid ray).
bool sweptArea(const Ray& ray, float maxDistance, Rect& area) {
    const float endX = ray.origin.x + ray.direction.x * maxDistance;
    const float endY = ray.origin.y + ray.direction.y * maxDistance;
    // The negated test also rejects a NaN maxDistance; an infinite one leaves the end non-finite,
    // so such rays take the full walk.
    if (!std::isfinite(endX) || !std::isfinite(endY) || !(maxDistance >= 0.0f)) return false;
    constexpr float pad = 2.0f;
    const float left = std::min(ray.origin.x, endX) - pad, top = std::min(ray.origin.y, endY) - pad;
    // Origin (10, 20), direction (1, 0) and maxDistance 100 give end (110, 20) and the area x 8, y
    // 18, w 104, h 4.
    area = Rect(left, top, std::max(ray.origin.x, endX) + pad - left, std::max(ray.origin.y, endY) + pad - top);
    return true;
}

}  // namespace

std::optional<RaycastHit> RayCastManager::raycast(const Ray& ray, EntityManager* entities, float maxDistance,
                                                  const std::vector<std::string>& tags) {
    std::optional<RaycastHit> result;
    if (!entities) return result;
    float best = maxDistance;
    Rect area;
    if (CollisionSystem* system = entities->getCollisionSystem(); system && sweptArea(ray, maxDistance, area)) {
        // Only what lies near the ray, in the same entity order as the full walk.
        for (const auto& [id, collider] : system->rayCandidates(*entities, area))
            testCollider(ray, collider, id, maxDistance, tags, best, result);
        return result;
    }
    for (const auto& [id, component] : entities->list<Collider>())
        testCollider(ray, static_cast<Collider*>(component), id, maxDistance, tags, best, result);
    return result;
}

std::vector<RaycastHit> RayCastManager::raycastAll(const Ray& ray, EntityManager* entities, float maxDistance,
                                                   const std::vector<std::string>& tags) {
    std::vector<RaycastHit> hits;
    if (!entities) return hits;
    for (const auto& [id, component] : entities->list<Collider>()) {
        auto* collider = static_cast<Collider*>(component);
        if (collider->isTrigger || !tagAccepted(*collider, tags)) continue;
        SDL_FPoint point;
        float distance = 0.0f;
        // The whole box is tested even when a side is disabled, unlike raycast.
        if (rayIntersectsRect(ray, collider->box, maxDistance, point, distance))
            hits.emplace_back(collider, point, distance, id);
    }
    // std::sort is not stable: equally distant hits come in no set order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool RayCastManager::rayIntersectsRect(const Ray& ray, const Rect& rect, float maxDistance, SDL_FPoint& point,
                                       float& distance) {
    // tmin starts at 0, so a ray starting inside the box hits at distance 0, at its origin.
    float tmin = 0.0f;
    float tmax = maxDistance;
    if (!clipSlab(ray.origin.x, ray.direction.x, rect.x, rect.x + rect.w, tmin, tmax)) return false;
    if (!clipSlab(ray.origin.y, ray.direction.y, rect.y, rect.y + rect.h, tmin, tmax)) return false;
    if (tmin < 0.0f || tmin > maxDistance) return false;
    distance = tmin;
    point = {ray.origin.x + tmin * ray.direction.x, ray.origin.y + tmin * ray.direction.y};
    return true;
}

bool RayCastManager::rayIntersectsSegment(const Ray& ray, const Vector2D& a, const Vector2D& b, float maxDistance,
                                          SDL_FPoint& point, float& distance) {
    const SDL_FPoint d = ray.direction;
    const Vector2D e = b - a;
    const Vector2D w(a.x - ray.origin.x, a.y - ray.origin.y);
    // Solves origin + t·d = a + u·e by 2D cross products, den being d × e. Origin (0, 0), d (1,
    // 0), a (5, -1), b (5, 1): den 2, t 5, u 0.5, a hit at (5, 0).
    const float den = e.y * d.x - e.x * d.y;
    if (std::fabs(den) < kParallel) return false;
    const float t = (e.y * w.x - e.x * w.y) / den;
    const float u = (d.y * w.x - d.x * w.y) / den;
    if (t < 0.0f || t > maxDistance || u < 0.0f || u > 1.0f) return false;
    distance = t;
    point = {ray.origin.x + t * d.x, ray.origin.y + t * d.y};
    return true;
}

bool RayCastManager::rayIntersectsTriangle(const Ray& ray, const Triangle& triangle, float maxDistance,
                                           SDL_FPoint& point, float& distance) {
    // Each hit becomes the limit for the next edges, so a ray starting inside the triangle reports
    // where it leaves it, not its origin.
    float limit = maxDistance;
    bool hit = false;
    const std::pair<Vector2D, Vector2D> edges[] = {{triangle.a, triangle.b}, {triangle.b, triangle.c},
                                                   {triangle.c, triangle.a}};
    for (const auto& [from, to] : edges) {
        SDL_FPoint edgePoint;
        float edgeDistance = 0.0f;
        if (!rayIntersectsSegment(ray, from, to, limit, edgePoint, edgeDistance)) continue;
        // Nearest edge wins; at equal distance the later one.
        hit = true;
        limit = edgeDistance;
        point = edgePoint;
        distance = edgeDistance;
    }
    return hit;
}

void RayCastManager::renderRay(SDL_Renderer* renderer, const Ray& ray, const Camera& camera, float length,
                               SDL_Color color) {
    if (!renderer) {
        Debug::Log("RayCastManager: Cannot render ray - SDL_Renderer is null.");
        return;
    }
    if (!camera.target) {
        Debug::Log("RayCastManager: Camera transform is null!");
        return;
    }
    const float cx = camera.target->posX;
    const float cy = camera.target->posY;
    // A zero zoom is swapped for a tiny one so the line is not scaled to a point.
    const float zoom = camera.zoom == 0.0f ? 0.0001f : camera.zoom;
    const float theta = camera.target->rotZ;

    // World to screen: taken relative to the camera target, rotated about it, scaled by zoom, then
    // centred in the window.
    SDL_FPoint start{ray.origin.x - cx, ray.origin.y - cy};
    SDL_FPoint end{ray.origin.x + ray.direction.x * length - cx, ray.origin.y + ray.direction.y * length - cy};
    if (theta != 0.0f) {
        // The angle goes into cos and sin as it is stored.
        const float c = std::cos(-theta);
        const float s = std::sin(-theta);
        for (SDL_FPoint* p : {&start, &end}) *p = {p->x * c + p->y * s, p->y * c - p->x * s};
    }
    const float halfWidth = static_cast<float>(camera.windowWidth) / 2.0f;
    const float halfHeight = static_cast<float>(camera.windowHeight) / 2.0f;
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderDrawLineF(renderer, start.x * zoom + halfWidth, start.y * zoom + halfHeight, end.x * zoom + halfWidth,
                        end.y * zoom + halfHeight);
}
