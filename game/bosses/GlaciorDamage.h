#pragma once

class Collider;
class HealthComponent;

// What the hero's three shots take from the ice boss and its sculptures.
namespace GlaciorDamage {

// Damage for a shot tag: 35, 50 or 100; 0 for any other tag.
float forTag(const Collider* other);
// Applies forTag(other) to `health` (nothing when either is missing).
void apply(const Collider* other, HealthComponent* health);

}  // namespace GlaciorDamage
