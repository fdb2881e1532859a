#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;
class RovanCamera;
class RovanController;

struct GlaciorManagerParameters {
    EntityManager* entityManager = nullptr;

    GlaciorManagerParameters() = default;
    explicit GlaciorManagerParameters(EntityManager* entityManager_) : entityManager(entityManager_) {}
};

// The ice stage's manager: checks that the level holds the hero and its
// camera and plays the stage music until the boss replaces it.
class GlaciorManager : public Component {
public:
    explicit GlaciorManager(const GlaciorManagerParameters& parameters);

    void start() override;

    EntityManager* entityManager = nullptr;
    std::shared_ptr<RovanCamera> camera;
};

class GlaciorManagerLoader {
public:
    static GlaciorManagerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
