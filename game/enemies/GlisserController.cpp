/*
 * Drives the Glisser through a ClassicIAComponent state machine. It waits in Idle until the hero
 * is within activationDistance, rises in Start until riseHeight above where it began, then dashes
 * in Turbo for turboDuration before dropping its boots. After that it homes in Fly and goes to
 * Turn when the hero gets behind. The turn runs in two animation phases; frame-2 triggers end each
 * phase, and both phases share turnCounter. The second phase flips the sprite and raises turnDone,
 * which the Turn-to-Fly edge consumes; setDirection sets the dash side, which is left until it is
 * called.
 */
#include "enemies/GlisserController.h"

#include <cmath>
#include <stdexcept>

#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "common/OutOfPlay.h"
#include "enemies/GlisserBootsController.h"

GlisserController::GlisserController(const GlisserControllerParameters& p) : EnemyComponent(p) {
    // The callback keeps `this`, so the component has to stay at its address once start has given
    // a copy to the collider.
    callbackCollisionEnter = [this](Collider* other, CollisionResult) { onCollision(other); };
}

void GlisserController::start() {
    collider = entityManager ? entityManager->getComponent<Collider>(entityId) : nullptr;
    if (!collider) throw std::runtime_error("GlisserController requires a Collider component");
    requireIA("Glisser requires a ClassicIAComponent component");
    if (animator) {
        // Each trigger counts turnCounter down, so a phase ends only after frame 2 has come round
        // enough times.
        animator->addFrameTrigger("turn2", 2, [this] { secondTurnPhase(); });
        animator->addFrameTrigger("turn1", 2, [this] { firstTurnPhase(); });
    }
    collider->onCollisionEnter = callbackCollisionEnter;
    loadSound(turboSound, "sound_effects/enemies/GlisserTurbo.wav");
    setup_ia();
    if (transform) startY = transform->posY;
}

void GlisserController::update(float) {
    // A flyer sent out just as the hero left play (into the suit, say) drifts
    // on unwoken: it goes with the shared clean-up like any other spawned piece.
    if (entityManager && OutOfPlay::removeIfOut(*entityManager, entityId)) return;
    findPlayer();
}

void GlisserController::setDirection(bool right) {
    facingRight = right;
    setFlip(right ? 1 : 0);
}

void GlisserController::heroOffset(float& dx, float& dy) {
    dx = dy = 0.0f;
    Transform* hero = findPlayer();
    if (!hero || !transform) return;
    dx = hero->posX - transform->posX;
    dy = hero->posY - transform->posY;
}

void GlisserController::fly(float dt) {
    float dx, dy;
    heroOffset(dx, dy);
    // With no hero the offset is (0, 0), so this test passes but the zero length below leaves the
    // body in place.
    if (dx < -flyRange || dx > flyRange || !transform) return;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Normalised so the speed does not grow with distance: dx 30, dy 40 gives length 50 and
    // direction (0.6, 0.8); at dt 0.1 it moves 6 px across and 0.2 × 100 × 0.8 × 0.1 = 1.6 px
    // down.
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
    }
    // The vertical approach is a fifth as fast: it glides in rather than dives.
    transform->posX += flySpeed * dx * dt;
    transform->posY += 0.2f * flySpeed * dy * dt;
}

void GlisserController::attack() {
    if (!entityManager || !transform) return;
    const EntityId id = spawnAt("glisserboots", *entityManager, transform->posX, transform->posY + bootsBelow);
    // The boots are started here at once, which sets their fall speed.
    if (!entityManager->getComponent<Transform>(id)) return;
    if (auto* boots = entityManager->getComponent<GlisserBootsController>(id)) boots->start();
}

void GlisserController::firstTurnPhase() {
    // turnCounter begins at 2, so the first phase of the first turn ends on the second pass of
    // frame 2; after that each phase is reset to need 3 passes.
    if (--turnCounter > 0) return;
    setBool("isTurning", false);
    setBool("isTurning2", true);
    turnCounter = 3;
}

void GlisserController::secondTurnPhase() {
    if (--turnCounter > 0) return;
    setFlip(flip() == 1 ? 0 : 1);
    setBool("isTurning", false);
    setBool("isFlying", true);
    turnDone = true;
    setBool("isTurning2", false);
    turnCounter = 3;
}

void GlisserController::setup_ia() {
    ia->setInitialState("Idle");
    ia->registerAction("Idle", [](EntityManager*, float) {});
    ia->registerAction("Start", [this](EntityManager*, float) {
        if (rigidbody) rigidbody->velocityY = -riseSpeed;
    });
    ia->registerAction("Turbo", [this](EntityManager*, float) {
        if (rigidbody) rigidbody->velocityX = facingRight ? turboSpeed : -turboSpeed;
    });
    ia->registerAction("Fly", [this](EntityManager*, float dt) { fly(dt); });
    ia->registerAction("Turn", [this](EntityManager*, float dt) {
        setBool("isTurn", true);
        fly(dt);
    });
    ia->registerAction("Death", [this](EntityManager*, float) { death(); });

    ia->registerCondition("Idle", "Start", [this](EntityManager*, float) {
        float dx, dy;
        heroOffset(dx, dy);
        return findPlayer() && std::sqrt(dx * dx + dy * dy) <= activationDistance;
    });
    ia->registerCondition("Start", "Turbo", [this](EntityManager*, float) {
        // The rise is measured upward: startY 300 and posY 195 give 105 ≥ 100, so the climb stops
        // and the dash begins.
        if (!transform || startY - transform->posY < riseHeight) return false;
        if (rigidbody) rigidbody->velocityY = 0.0f;
        turboActive = true;
        // The dash look; the end of the dash clears it.
        setBool("isTurbo", true);
        playSound(turboSound);
        return true;
    });
    ia->registerCondition("Turbo", "Fly", [this](EntityManager*, float dt) {
        if (!turboActive) return false;
        // turboTimer adds up the ticks spent in Turbo; at 2 s the boots drop once and the body
        // halts before flying.
        turboTimer += dt;
        if (turboTimer < turboDuration) return false;
        turboActive = false;
        turboTimer = 0.0f;
        attack();
        if (rigidbody) rigidbody->velocityX = rigidbody->velocityY = 0.0f;
        setBool("isTurbo", false);
        setBool("isFlying", true);
        return true;
    });
    ia->registerCondition("Fly", "Turn", [this](EntityManager*, float) {
        float dx, dy;
        heroOffset(dx, dy);
        // Facing right (flip 1), the hero is behind when 0 to flyRange to the left; facing left,
        // when 0 to flyRange to the right.
        const bool behind = flip() == 1 ? (dx >= -flyRange && dx <= 0.0f) : (dx >= 0.0f && dx <= flyRange);
        if (!behind) return false;
        setBool("isTurning", true);
        setBool("isFlying", false);
        return true;
    });
    ia->registerCondition("Turn", "Fly", [this](EntityManager*, float) {
        // Cleared here so the next turn waits for its own second phase.
        if (!turnDone) return false;
        turnDone = false;
        return true;
    });
    // Every state but Idle leads to Death once isDead reports true.
    for (const char* from : {"Start", "Turbo", "Fly", "Turn"})
        ia->registerCondition(from, "Death", [this](EntityManager*, float) { return isDead(); });
}

GlisserControllerParameters GlisserControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("GlisserController", entityManager, EnemyComponent::TARH)};
}
