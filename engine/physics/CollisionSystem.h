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
                                 Transform* tb, const CollisionResult& result, float dt);

private:
    struct Body {
        Collider* collider;
        Rigidbody* rigidbody;
        Transform* transform;
        EntityId entity;
    };

    // `report` false: push only, the contact having been reported this pass.
    void testPair(const Body& a, Collider* b, Rigidbody* rb, Transform* tb, float dt, bool report = true);
    // Tests `a` against the live terrain in staticCandidates.
    void testTerrain(const EntityManager& entities, const Body& a, float dt, bool report);
    // testPair between two moving bodies, undoing a push that drives `a` deeper into terrain.
    void testPairKeepingOutOfTerrain(const EntityManager& entities, const Body& a, const Body& b, float dt);
    // Deepest penetration of `a`'s box into live terrain.
    float terrainDepth(const EntityManager& entities, const Body& a);

    static constexpr int kTerrainPasses = 2;    // extra push-only passes against terrain
    static constexpr float kTerrainSlop = 0.5f;  // resting contact overlaps the floor by a fraction of a pixel

    std::unique_ptr<BVH> staticBVH;
    BVH dynamicBVH{2};  // rebuilt every pass into the same storage
    std::vector<Body> bodies;
    std::vector<std::int32_t> staticCandidates;
    std::vector<std::int32_t> dynamicCandidates;
    std::vector<std::int32_t> terrainProbe;
    RayIndex rayIndex;
};
