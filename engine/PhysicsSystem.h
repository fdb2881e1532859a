#pragma once

class EntityManager;

// One explicit Euler step for every entity with a Transform and a Rigidbody.
class PhysicsSystem {
public:
    void update(EntityManager& entities, float dt);
};
