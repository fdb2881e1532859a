/*
 * Turns the hero's three shot tags into damage and applies it to a health component. A null
 * collider or any other tag gives 0, and then apply does nothing.
 */
#include "GlaciorDamage.h"

#include <string>

#include "HealthComponent.h"
#include "physics/Collider.h"

namespace GlaciorDamage {

float forTag(const Collider* other) {
    if (!other) return 0.0f;
    const std::string& tag = other->tag;
    if (tag == "rovanBullet") return 35.0f;
    if (tag == "rovanMediumBullet") return 50.0f;
    if (tag == "rovanStrongBullet") return 100.0f;
    return 0.0f;
}

void apply(const Collider* other, HealthComponent* health) {
    const float amount = forTag(other);
    if (health && amount > 0.0f) health->takeDamage(amount, 0.0f);
}

}  // namespace GlaciorDamage
