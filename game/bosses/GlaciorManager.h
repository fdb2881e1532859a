/*
 * Declares the ice stage's manager, a StageManager bound to the "glacior" music id and its track,
 * and a loader whose parameters carry only the entity store.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "bosses/StageManager.h"

struct GlaciorManagerParameters {
    EntityManager* entityManager = nullptr;

    GlaciorManagerParameters() = default;
    explicit GlaciorManagerParameters(EntityManager* entityManager_) : entityManager(entityManager_) {}
};

// The ice stage's manager: the ice stage's music.
class GlaciorManager : public StageManager {
public:
    // StageManager::start logs this id as "Glacior", upper-casing only its first letter.
    explicit GlaciorManager(const GlaciorManagerParameters& parameters)
        : StageManager(parameters.entityManager, "GlaciorManager", "glacior", "music/12. Glacior.mp3") {}
};

class GlaciorManagerLoader {
public:
    static GlaciorManagerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
