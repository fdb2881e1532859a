#include "physics/CollisionSystem.h"

void CollisionSystem::setStaticColliders(const std::vector<Collider*>&) {}
void CollisionSystem::update(EntityManager&, float) {}
