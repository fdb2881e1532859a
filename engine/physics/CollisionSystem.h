#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Component.h"
#include "physics/BVH.h"
#include "physics/RayIndex.h"

class Collider;
class EntityManager;
class Rigidbody;
class Transform;
struct CollisionResult;

// Per-scene collision pass: moving bodies (Collider + Rigidbody, not tagged
// "Terrain") are tested against the scene's static terrain and against each
// other, fire their collider callbacks and are pushed out of what they hit.
class CollisionSystem {
public:
    CollisionSystem();
    ~CollisionSystem();
    CollisionSystem(const CollisionSystem&) = delete;
    CollisionSystem& operator=(const CollisionSystem&) = delete;

    void update(EntityManager& entities, float dt);

    // Installs the terrain hierarchy, releasing the previous one.
    void setStaticBVH(std::unique_ptr<BVH> bvh);
    const BVH* getStaticBVH() const { return staticBVH.get(); }
    const BVH& getDynamicBVH() const { return dynamicBVH; }

    // Colliders a ray cast must test near `area`, in ascending entity id.
    const std::vector<RayIndex::Candidate>& rayCandidates(const EntityManager& entities, const Rect& area) {
        return rayIndex.gather(entities, staticBVH.get(), area);
    }

    // Pushes `a` out of `b` along the result's normal; `b` is never moved.
    static void ResolveCollision(Collider* a, Rigidbody* ra, Transform* ta, Collider* b, Rigidbody* rb,
                                 Transform* tb, const CollisionResult& result);

private:
    struct Body {
        Collider* collider;
        Rigidbody* rigidbody;
        Transform* transform;
        EntityId entity;
    };

    void testPair(const Body& a, Collider* b, Rigidbody* rb, Transform* tb, float dt);

    std::unique_ptr<BVH> staticBVH;
    BVH dynamicBVH{2};  // rebuilt every pass into the same storage
    std::vector<Body> bodies;
    std::vector<std::int32_t> staticCandidates;
    std::vector<std::int32_t> dynamicCandidates;
    RayIndex rayIndex;
};
