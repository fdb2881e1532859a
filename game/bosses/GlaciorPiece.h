#pragma once

#include <stdexcept>
#include <string>

#include "EntityManager.h"

class AnimatorComponent;
class HealthComponent;
class Rigidbody;
class Transform;

// The sibling pointers every piece the ice boss spawns is built from, taken
// from the entity being built.
struct GlaciorPieceParameters {
    Transform* transform = nullptr;
    EntityManager* entityManager = nullptr;
    AnimatorComponent* animator = nullptr;
    Rigidbody* rigidbody = nullptr;

    GlaciorPieceParameters() = default;
    GlaciorPieceParameters(Transform* transform_, EntityManager* entityManager_, AnimatorComponent* animator_,
                           Rigidbody* rigidbody_)
        : transform(transform_), entityManager(entityManager_), animator(animator_), rigidbody(rigidbody_) {}

    // Transform, AnimatorComponent and Rigidbody of the last entity created;
    // throws "<owner> requires a <type> component" for the first one missing.
    static GlaciorPieceParameters take(const std::string& owner, EntityManager& entityManager);
};

// The sibling of type T on the entity being built, or the loader's error.
template <class T>
T* requireSibling(EntityManager& entityManager, const std::string& owner, const char* typeName) {
    T* found = entityManager.getComponent<T>(entityManager.getLast());
    if (!found) throw std::runtime_error(owner + " requires a " + typeName + " component");
    return found;
}
