/*
 * Integrates every Rigidbody that has a Transform over dt: acceleration into velocity, drag
 * damping, velocity into position, then acceleration is cleared for the next step.
 */
#include "PhysicsSystem.h"

#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"

void PhysicsSystem::update(EntityManager& entities, float dt) {
    for (const auto& [id, component] : entities.list<Rigidbody>()) {
        auto* body = static_cast<Rigidbody*>(component);
        auto* transform = entities.getComponent<Transform>(id);
        if (!transform) continue;

        if (!body->kinematic) {
            body->accelerationY += body->mass * body->gravity;
            body->velocityX += body->accelerationX * dt;
            body->velocityY += body->accelerationY * dt;
            // drag 2 and dt 0.016 keep 0.968 of the velocity per step.
            const float damping = 1.0f - body->drag * dt;
            body->velocityX *= damping;
            body->velocityY *= damping;
        }
        // Kinematic bodies still move by their velocity but ignore gravity, acceleration and drag.
        transform->posX += body->velocityX * dt;
        transform->posY += body->velocityY * dt;
        // Cleared for kinematic bodies too; a body skipped for lacking a Transform keeps its
        // acceleration.
        body->accelerationX = 0.0f;
        body->accelerationY = 0.0f;
    }
}
