#pragma once

#include <nlohmann/json.hpp>

#include "enemies/ThrowerController.h"

struct EmberwadeControllerParameters : EnemyParameters {};

// The fire thrower: a fireball at a hero on its left at any height, thrown
// at frame 5 at where the hero stood when it decided to throw.
class EmberwadeController : public ThrowerController {
public:
    explicit EmberwadeController(const EmberwadeControllerParameters& parameters);
};

class EmberwadeControllerLoader {
public:
    static EmberwadeControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
