/*
 * Moves the Tumblor: update() reverses its horizontal speed every turnTime (2 s), and frame
 * triggers of the "rotate" animation hide, flip and shift its sprite. Frame 2 puts it back at
 * homeY, the y it started at. Frame 3 then moves it +50 and frame 6 −80, leaving it 30 below homeY
 * on y until the next frame 2, so the offsets never pile up.
 */
#include "enemies/TumblorController.h"

#include "EntityManager.h"
#include "Rigidbody.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"

TumblorController::TumblorController(const TumblorControllerParameters& p) : EnemyComponent(p) {}

void TumblorController::start() {
    collider = entityManager ? entityManager->getComponent<Collider>(entityId) : nullptr;
    if (rigidbody) rigidbody->velocityX = speed;
    if (transform) homeY = transform->posY;
    loadSound(flipSound, "sound_effects/enemies/TumblorFlip.wav");
    if (!animator) return;
    // Read anew on each call, so a renderer set after start() is still found.
    auto sprite = [this]() { return animator->spriteRenderer; };
    animator->addFrameTrigger("rotate", 2, [this, sprite] {
        if (sprite()) sprite()->alpha = 0;
        if (transform) transform->posY = homeY;
    });
    animator->addFrameTrigger("rotate", 3, [this, sprite] {
        if (sprite()) {
            sprite()->alpha = 255;
            sprite()->flip = 2;
        }
        if (transform) transform->posY += 50.0f;
        playSound(flipSound);
    });
    animator->addFrameTrigger("rotate", 6, [this, sprite] {
        if (sprite()) sprite()->flip = 0;
        if (transform) transform->posY -= 80.0f;
    });
}

void TumblorController::update(float dt) {
    turnTimer -= dt;
    if (turnTimer > 0.0f) return;
    // turnTimer restarts at turnTime rather than carrying the overshoot.
    if (rigidbody) rigidbody->velocityX = -rigidbody->velocityX;
    turnTimer = turnTime;
}

TumblorControllerParameters TumblorControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("TumblorController", entityManager, EnemyComponent::TAR)};
}
