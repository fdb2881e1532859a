/*
 * Declares a health component and the loader of its one parameter, the maximum. The component
 * starts alive at full health; takeDamage lowers currentHealth and, at zero or below, pins it to 0
 * and marks it dead, after which takeDamage and heal do nothing.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "Component.h"

class EntityManager;

struct HealthComponentParameters {
    float maxHealth = 100.0f;
};

class HealthComponent : public Component {
public:
    explicit HealthComponent(const HealthComponentParameters& p)
        : maxHealth(p.maxHealth), currentHealth(p.maxHealth) {}

    void takeDamage(float amount, float reduction);
    void heal(float amount);
    bool isDead() const { return !alive; }
    float getCurrentHealth() const { return currentHealth; }
    float getMaxHealth() const { return maxHealth; }

    float maxHealth;
    float currentHealth;
    bool alive = true;
};

class HealthComponentLoader {
public:
    static HealthComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
