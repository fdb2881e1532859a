/*
 * Runs both throwers from one class, with Style supplying the prefab, sound, frame numbers and
 * projectile lookup. A ClassicIAComponent switches between Idle and Shoot. shoot() locks the
 * thrower, starts the cooldown and starts the "shoot" animation, whose frame triggers aim, throw
 * via fire() and clear "isShooting", which lets the state machine return to Idle.
 */
#include "enemies/ThrowerController.h"

#include "Debug.h"
#include "EntityManager.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "enemies/ThrownShotComponent.h"

ThrowerController::ThrowerController(const EnemyParameters& p, Style style_) : EnemyComponent(p), style(style_) {
    callbackCollisionEnter = [this](Collider* other, CollisionResult) { takeShot(other, Log::L1); };
}

void ThrowerController::start() {
    installCollisionEnter(callbackCollisionEnter);
    requireIA(style.missingIAText);
    loadSound(style.soundKey, style.soundFile);
    if (animator) {
        animator->addFrameTrigger("shoot", style.fireFrame, [this] { fire(); });
        // When both frames coincide, fire() clears the flag itself, so no second trigger is
        // needed.
        if (style.clearFrame != style.fireFrame)
            animator->addFrameTrigger("shoot", style.clearFrame, [this] { setBool("isShooting", false); });
        if (style.aimFrame >= 0) animator->addFrameTrigger("shoot", style.aimFrame, [this] { aim(); });
    }
    setup_ia();
}

void ThrowerController::update(float dt) {
    findPlayer();
    if (!coolingDown) return;
    cooldownTimer += dt;
    if (cooldownTimer >= shotCooldown) {
        coolingDown = false;
        cooldownTimer = 0.0f;
    }
}

void ThrowerController::aim() {
    if (Transform* hero = findPlayer()) shotTarget = Vector2D(hero->posX, hero->posY);
}

void ThrowerController::shoot() {
    // canAct stays false until the Idle action runs, so one pass through Shoot throws once however
    // many frames the state lasts.
    canAct = false;
    coolingDown = true;
    setBool("isShooting", true);
    aim();
}

void ThrowerController::fire() {
    // The throw ends here even when the projectile cannot be placed, so the
    // state machine never waits for a flag nothing clears.
    if (style.clearFrame == style.fireFrame) setBool("isShooting", false);
    if (!entityManager || !transform) return;
    playSound(style.soundKey);
    // Spawned 20 to the left of its own x and 13 off its own y.
    const EntityId id = spawnAt(style.prefab, *entityManager, transform->posX - 20.0f, transform->posY - 13.0f);
    if (!entityManager->getComponent<Transform>(id)) return;
    ThrownShotComponent* shot = style.shotOf(*entityManager, id);
    if (!shot) return;
    // start() sets the shot's default velocity first; setDirection() then replaces it with the aim
    // at shotTarget.
    shot->start();
    shot->setDirection(shotTarget);
}

bool ThrowerController::heroInReach() {
    Transform* hero = findPlayer();
    // While cooling down (5 s), the hero is never in reach.
    if (!hero || !transform || coolingDown) return false;
    const float dx = transform->posX - hero->posX;
    const float dy = transform->posY - hero->posY;
    // With needsHeightGap: own y 100 and hero y 70 give dy 30, within 50, so the throw is refused;
    // hero y 30 gives dy 70, so it is allowed.
    if (style.needsHeightGap && dy >= -verticalLimit && dy <= verticalLimit) return false;
    // Only a hero at or left of its own x counts, up to range (200).
    return dx >= 0.0f && dx <= range;
}

void ThrowerController::death() {
    Debug::Log("MUERTE");
    canAct = false;
    deathRoutine();
}

void ThrowerController::setup_ia() {
    ia->setInitialState("Idle");
    ia->registerAction("Idle", [this](EntityManager*, float) { canAct = true; });
    ia->registerAction("Shoot", [this](EntityManager*, float) {
        if (canAct) shoot();
    });
    ia->registerAction("Death", [this](EntityManager*, float) { death(); });
    ia->registerCondition("Idle", "Shoot", [this](EntityManager*, float) { return heroInReach(); });
    // Leaves Shoot once the flag is cleared, either by the clear frame or by fire().
    ia->registerCondition("Shoot", "Idle", [this](EntityManager*, float) { return !getBool("isShooting"); });
    for (const char* from : {"Idle", "Shoot"})
        ia->registerCondition(from, "Death", [this](EntityManager*, float) { return isDead(); });
}
