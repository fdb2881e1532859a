/*
 * Declares the ice thrower's snowball, a ThrownShotComponent whose Style is fixed, and a loader
 * that builds one from the entity's sibling components.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "enemies/ThrownShotComponent.h"

struct FrostlobBulletParameters : EnemyParameters {};

// The ice thrower's snowball: 200 px/s at the point it is aimed at.
class FrostlobBulletComponent : public ThrownShotComponent {
public:
    explicit FrostlobBulletComponent(const FrostlobBulletParameters& parameters)
        : ThrownShotComponent(parameters, Style{200.0f, 0.0f, -1.0f}) {}
};

class FrostlobBulletComponentLoader {
public:
    // The JSON argument is unnamed and unread, so every snowball comes out alike.
    static FrostlobBulletComponent fromJSON(const nlohmann::json&, EntityManager& entityManager) {
        return FrostlobBulletComponent(FrostlobBulletParameters{
            EnemyComponent::siblings("FrostlobBulletComponent", entityManager, EnemyComponent::TAR)});
    }
};
