#pragma once

#include <nlohmann/json.hpp>

#include "enemies/ThrownShotComponent.h"

struct EmberwadeBulletParameters : EnemyParameters {};

// The fire thrower's fireball: 180 px/s at the point it is aimed at; it
// flares up ("isShooting") 0.3 s into its flight.
class EmberwadeBulletComponent : public ThrownShotComponent {
public:
    explicit EmberwadeBulletComponent(const EmberwadeBulletParameters& parameters)
        : ThrownShotComponent(parameters, Style{180.0f, 1.0f, 0.3f}) {}
};

class EmberwadeBulletComponentLoader {
public:
    static EmberwadeBulletComponent fromJSON(const nlohmann::json&, EntityManager& entityManager) {
        return EmberwadeBulletComponent(EmberwadeBulletParameters{
            EnemyComponent::siblings("EmberwadeBulletComponent", entityManager, EnemyComponent::TAR)});
    }
};
