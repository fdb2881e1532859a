#include "physics/CollisionSystem.h"

#include <algorithm>

#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "physics/Collider.h"

CollisionSystem::CollisionSystem() = default;
CollisionSystem::~CollisionSystem() = default;

void CollisionSystem::setStaticBVH(std::unique_ptr<BVH> bvh) {
    staticBVH = std::move(bvh);
    rayIndex.invalidate();
}

void CollisionSystem::update(EntityManager& entities, float dt) {
    rayIndex.invalidate();  // boxes and bodies may have moved since the last pass
    bodies.clear();
    for (const auto& [id, component] : entities.list<Collider>()) {
        auto* collider = static_cast<Collider*>(component);
        auto* rigidbody = entities.getComponent<Rigidbody>(id);
        if (!rigidbody || collider->tag == "Terrain") continue;
        // The physics step has just moved the body: test where it is now, not
        // where its box was left by the component pass (a long frame would
        // otherwise carry it deep into terrain before anything sees it).
        collider->updateBoundingBox();
        bodies.push_back(Body{collider, rigidbody, entities.getComponent<Transform>(id), id});
    }

    dynamicBVH.beginBuild();
    for (std::size_t i = 0; i < bodies.size(); ++i)
        dynamicBVH.addItem(bodies[i].collider, bodies[i].collider->box, bodies[i].entity,
                           static_cast<std::uint32_t>(i));
    dynamicBVH.finishBuild();

    for (const std::uint32_t index : dynamicBVH.buildOrder()) {
        const Body& a = bodies[index];
        // Both queries use the box as it is before this body is tested.
        const Rect area = a.collider->box;
        staticCandidates.clear();
        dynamicCandidates.clear();
        if (staticBVH) staticBVH->query(area, staticCandidates);
        dynamicBVH.query(area, dynamicCandidates);

        a.collider->beginContactPass();
        testTerrain(entities, a, dt, true);
        // A push out of one piece can move the body into another tested
        // before it (a floor lifting it into the lip above): settle again,
        // pushing only, while pushes still move it.
        for (int again = 0; again < kTerrainPasses && !(a.collider->box == area); ++again) {
            const Rect settled = a.collider->box;
            staticCandidates.clear();
            staticBVH->query(settled, staticCandidates);
            testTerrain(entities, a, dt, false);
            if (a.collider->box == settled) break;
        }
        for (const std::int32_t candidate : dynamicCandidates) {
            const Body& b = bodies[dynamicBVH.item(candidate).payload];
            if (b.collider == a.collider) continue;
            testPairKeepingOutOfTerrain(entities, a, b, dt);
        }
        a.collider->endContactPass(entities, dt);
    }
}

void CollisionSystem::testPairKeepingOutOfTerrain(const EntityManager& entities, const Body& a, const Body& b,
                                                  float dt) {
    const Vector2D position(a.transform->posX, a.transform->posY);
    const Vector2D velocity(a.rigidbody->velocityX, a.rigidbody->velocityY);
    const Rect box = a.collider->box;
    testPair(a, b.collider, b.rigidbody, b.transform, dt);
    if (a.collider->box == box) return;
    // A body pushed out of another must not be pushed into terrain (the hero
    // squeezed between the boss and the floor or a wall): terrain wins, the
    // push is undone and the other body gets out of the way in its own pass.
    const float after = terrainDepth(entities, a);
    if (after <= kTerrainSlop) return;
    const Rect pushed = a.collider->box;
    a.collider->box = box;
    const float before = terrainDepth(entities, a);
    a.collider->box = pushed;
    if (after <= before + kTerrainSlop) return;
    a.transform->posX = position.x;
    a.transform->posY = position.y;
    a.rigidbody->velocityX = velocity.x;
    a.rigidbody->velocityY = velocity.y;
    a.collider->box = box;
}

float CollisionSystem::terrainDepth(const EntityManager& entities, const Body& a) {
    if (!staticBVH) return 0.0f;
    terrainProbe.clear();
    staticBVH->query(a.collider->box, terrainProbe);
    const Vector2D va(a.rigidbody->velocityX, a.rigidbody->velocityY);
    float deepest = 0.0f;
    for (const std::int32_t candidate : terrainProbe) {
        const BVH::Item& item = staticBVH->item(candidate);
        if (entities.getComponent<Collider>(item.entity) != item.collider || item.collider == a.collider) continue;
        const CollisionResult r = a.collider->measure(item.collider, va, {});
        if (r.colliding && !item.collider->isTrigger) deepest = std::max(deepest, r.penetration);
    }
    return deepest;
}

void CollisionSystem::testTerrain(const EntityManager& entities, const Body& a, float dt, bool report) {
    if (!staticBVH) return;
    for (const std::int32_t candidate : staticCandidates) {
        const BVH::Item& item = staticBVH->item(candidate);
        // Terrain deleted since the scene started is still in the tree:
        // use it only while its entity still holds that very collider.
        if (entities.getComponent<Collider>(item.entity) != item.collider) continue;
        if (item.collider == a.collider) continue;
        testPair(a, item.collider, entities.getComponent<Rigidbody>(item.entity), item.collider->transform, dt,
                 report);
    }
}

void CollisionSystem::testPair(const Body& a, Collider* b, Rigidbody* rb, Transform* tb, float dt, bool report) {
    // Read afresh per candidate: an earlier push may have stopped this body.
    const Vector2D va(a.rigidbody->velocityX, a.rigidbody->velocityY);
    const Vector2D vb = rb ? Vector2D(rb->velocityX, rb->velocityY) : Vector2D();
    const CollisionResult result = report ? a.collider->checkCollision(b, va, vb, dt) : a.collider->measure(b, va, vb);
    if (result.colliding) ResolveCollision(a.collider, a.rigidbody, a.transform, b, rb, tb, result, dt);
}

void CollisionSystem::ResolveCollision(Collider* a, Rigidbody* ra, Transform* ta, Collider* b, Rigidbody* rb,
                                       Transform*, const CollisionResult& result, float dt) {
    if (!a || !b || a->isTrigger || b->isTrigger || !ra || !rb || !ta || !result.colliding) return;
    const Vector2D& n = result.normal;
    // No direction to push along (coinciding centres): leave the body alone
    // rather than stopping it dead.
    if (n.x == 0.0f && n.y == 0.0f) return;
    const float normalSpeed = n.x * (ra->velocityX - rb->velocityX) + n.y * (ra->velocityY - rb->velocityY);
    // Already leaving, and fast enough to be out within this step: its own
    // motion separates them. A body moved deep into the surface by other
    // means (a knock-back, a push) is put out even while drifting away.
    if (normalSpeed > 0.0f && normalSpeed * dt >= result.penetration) return;
    ta->posX += n.x * result.penetration;
    ta->posY += n.y * result.penetration;
    // Stop only the body's own motion into the surface; what runs along it
    // stays, so a jump beside a wall keeps rising and a body sliding on a
    // floor keeps going.
    const float into = n.x * ra->velocityX + n.y * ra->velocityY;
    if (into < 0.0f) {
        ra->velocityX -= n.x * into;
        ra->velocityY -= n.y * into;
    }
    a->updateBoundingBox();
}
