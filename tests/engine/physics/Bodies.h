/*
 * Builds test entities for the collider tests. Shape describes a box by position, size, four side
 * flags and a tag. Body turns a Shape into an entity that shares a Transform, a Collider and an
 * optional Rigidbody with the store. Events counts the enter, stay and exit callbacks a Collider
 * raises.
 */
#pragma once

#include <memory>
#include <string>

#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "physics/Collider.h"

struct Shape {
    float x, y, w, h;
    bool top = true, left = true, right = true, bottom = true;
    std::string tag = "Untagged";
};

// An entity with a top-left anchored Transform, a Collider and, on request, a Rigidbody.
struct Body {
    EntityId id = 0;
    std::shared_ptr<Transform> transform;
    std::shared_ptr<Collider> collider;
    std::shared_ptr<Rigidbody> rigidbody;

    // The Collider gets scale 1 by 1, no trigger flag, no collision-tag filter, then the Shape's
    // side flags. A Rigidbody is added only when asked for, with the given velocity.
    Body(EntityManager& store, const Shape& s, bool withRigidbody = false, float vx = 0, float vy = 0) {
        id = store.createEntity();
        transform = std::make_shared<Transform>(TransformParameters(s.x, s.y, 0, s.w, s.h, TOP_LEFT));
        collider = std::make_shared<Collider>(
            ColliderParameters(transform.get(), 1, 1, false, s.tag, {}, s.top, s.left, s.right, s.bottom));
        store.addComponent(id, typeid(Transform), transform);
        store.addComponent(id, typeid(Collider), collider);
        if (withRigidbody) {
            rigidbody = std::make_shared<Rigidbody>();
            rigidbody->velocityX = vx;
            rigidbody->velocityY = vy;
            store.addComponent(id, typeid(Rigidbody), rigidbody);
        }
    }
    // Refreshes the bounding box after the move so that the next check sees the new position.
    void moveTo(float x, float y) {
        transform->posX = x;
        transform->posY = y;
        collider->updateBoundingBox();
    }
};

struct Events {
    int enter = 0, stay = 0, exit = 0;
    // The callbacks capture this, so the Events object must outlive the collider it watches.
    void watch(Collider& c) {
        c.onCollisionEnter = [this](Collider*, CollisionResult) { ++enter; };
        c.onCollisionStay = [this](Collider*, CollisionResult) { ++stay; };
        c.onCollisionExit = [this](Collider*) { ++exit; };
    }
};
