#pragma once

#include <string>
#include <utility>

#include "Component.h"

class EntityManager;

// Shared base of the AI brains: what kind of brain it is and the scene store
// handed to every callback.
class IAComponent : public Component {
public:
    explicit IAComponent(std::string kind_) : kind(std::move(kind_)) {}

    std::string kind;
    EntityManager* entityManager = nullptr;  // not owned
};
