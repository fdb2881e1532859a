#include "physics/CollisionSystem.h"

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
        for (const std::int32_t candidate : staticCandidates) {
            const BVH::Item& item = staticBVH->item(candidate);
            // Terrain deleted since the scene started is still in the tree:
            // use it only while its entity still holds that very collider.
            if (entities.getComponent<Collider>(item.entity) != item.collider) continue;
            if (item.collider == a.collider) continue;
            testPair(a, item.collider, entities.getComponent<Rigidbody>(item.entity), item.collider->transform, dt);
        }
        for (const std::int32_t candidate : dynamicCandidates) {
            const Body& b = bodies[dynamicBVH.item(candidate).payload];
            if (b.collider == a.collider) continue;
            testPair(a, b.collider, b.rigidbody, b.transform, dt);
        }
        a.collider->endContactPass(entities, dt);
    }
}

void CollisionSystem::testPair(const Body& a, Collider* b, Rigidbody* rb, Transform* tb, float dt) {
    // Read afresh per candidate: an earlier push may have stopped this body.
    const Vector2D va(a.rigidbody->velocityX, a.rigidbody->velocityY);
    const Vector2D vb = rb ? Vector2D(rb->velocityX, rb->velocityY) : Vector2D();
    const CollisionResult result = a.collider->checkCollision(b, va, vb, dt);
    if (result.colliding) ResolveCollision(a.collider, a.rigidbody, a.transform, b, rb, tb, result);
}

void CollisionSystem::ResolveCollision(Collider* a, Rigidbody* ra, Transform* ta, Collider* b, Rigidbody* rb,
                                       Transform*, const CollisionResult& result) {
    if (!a || !b || a->isTrigger || b->isTrigger || !ra || !rb || !ta || !result.colliding) return;
    const Vector2D& n = result.normal;
    // No direction to push along (coinciding centres): leave the body alone
    // rather than stopping it dead.
    if (n.x == 0.0f && n.y == 0.0f) return;
    const float normalSpeed = n.x * (ra->velocityX - rb->velocityX) + n.y * (ra->velocityY - rb->velocityY);
    if (normalSpeed > 0.0f) return;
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
