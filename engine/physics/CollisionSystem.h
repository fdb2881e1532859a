#pragma once

#include <vector>

class Collider;
class EntityManager;

class CollisionSystem {
public:
    void setStaticColliders(const std::vector<Collider*>& colliders);
    void update(EntityManager& entities, float dt);
};
