#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct GlisserBootsControllerParameters : EnemyParameters {};

// The boots a Glisser drops: they fall straight down and, having no end of
// their own, go with the shared out-of-play clean-up once below the view.
class GlisserBootsController : public EnemyComponent {
public:
    static constexpr float fallSpeed = 200.0f;

    explicit GlisserBootsController(const GlisserBootsControllerParameters& parameters)
        : EnemyComponent(parameters) {}

    void start() override;
    void update(float dt) override;
};

class GlisserBootsControllerLoader {
public:
    static GlisserBootsControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
