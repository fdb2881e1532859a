#pragma once

#include <nlohmann/json.hpp>

#include "enemies/ThrowerController.h"

struct FrostlobControllerParameters : EnemyParameters {};

// The ice thrower: a snowball at a hero on its left who stands clearly
// higher or lower than itself, aimed at frame 2 and thrown at frame 6.
class FrostlobController : public ThrowerController {
public:
    explicit FrostlobController(const FrostlobControllerParameters& parameters);
};

class FrostlobControllerLoader {
public:
    static FrostlobControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
