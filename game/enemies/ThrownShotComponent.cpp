/*
 * Moves a thrown projectile: start() gives it the style's leftward and vertical speed, and
 * update() removes it once out of play and can switch its look after showAfter seconds.
 */
#include "enemies/ThrownShotComponent.h"

#include "Rigidbody.h"
#include "common/OutOfPlay.h"

ThrownShotComponent::ThrownShotComponent(const EnemyParameters& p, Style style_)
    : EnemyComponent(p), speed(style_.speed), style(style_) {}

void ThrownShotComponent::start() {
    if (!rigidbody) return;
    rigidbody->velocityX = -speed;
    rigidbody->velocityY = style.startDown * speed;
}

void ThrownShotComponent::update(float dt) {
    if (entityManager && OutOfPlay::removeIfOut(*entityManager, entityId)) return;
    if (style.showAfter < 0.0f) return;
    flightTimer += dt;
    // Set again on every frame after the threshold.
    if (flightTimer >= style.showAfter) setBool("isShooting", true);
}

void ThrownShotComponent::setDirection(Vector2D point) { aimAt(point.x, point.y, speed); }
