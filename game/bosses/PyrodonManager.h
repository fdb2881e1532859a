/*
 * Declares the fire stage's manager, a StageManager bound to the "Pyrodon" music id and its track,
 * and the loader that hands it the entity store.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "bosses/StageManager.h"

struct PyrodonManagerParameters {
    EntityManager* entityManager = nullptr;

    PyrodonManagerParameters() = default;
    explicit PyrodonManagerParameters(EntityManager* entityManager_) : entityManager(entityManager_) {}
};

// The fire stage's manager: the fire stage's music.
class PyrodonManager : public StageManager {
public:
    // The id is logged as "Pyrodon" unchanged, since StageManager only upper-cases the first
    // letter.
    explicit PyrodonManager(const PyrodonManagerParameters& parameters)
        : StageManager(parameters.entityManager, "PyrodonManager", "Pyrodon", "music/13. Pyrodon.mp3") {}
};

class PyrodonManagerLoader {
public:
    static PyrodonManagerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
