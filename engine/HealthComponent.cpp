/*
 * Changes a component's health by damage and healing, and reads its maximum from JSON.
 */
#include "HealthComponent.h"

#include <algorithm>

#include "DataField.h"

void HealthComponent::takeDamage(float amount, float reduction) {
    if (!alive) return;
    // reduction is the share of the damage ignored: amount 40 with reduction 0.25 removes 30.
    currentHealth -= (1.0f - reduction) * amount;
    if (!(currentHealth > 0.0f)) {  // also catches NaN
        currentHealth = 0.0f;
        alive = false;
    }
}

void HealthComponent::heal(float amount) {
    if (!alive) return;
    // Healing stops at the maximum: 90 + 20 with maxHealth 100 gives 100.
    currentHealth = std::min(maxHealth, currentHealth + amount);
}

HealthComponentParameters HealthComponentLoader::fromJSON(const nlohmann::json& j, EntityManager&) {
    return HealthComponentParameters{DataField::number(j, "maxHealth", 100.0f, DataField::amount)};
}
