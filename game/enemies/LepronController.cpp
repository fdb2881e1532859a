/*
 * Runs the hopping enemy through a ClassicIAComponent. From Idle it jumps toward a far hero,
 * shoots a hero within range on its facing side, or hops toward the hero while the shot cools
 * down. Animation frame triggers do the timed work: the launch of the jump, the spawn of the
 * bullet and the end of a shot. canAct lets each action run once per visit and only Idle re-arms
 * it; canJump is re-armed only on landing; update clears coolingDown after shotCooldown.
 */
#include "enemies/LepronController.h"

#include "Debug.h"
#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "enemies/LepronBulletComponent.h"

LepronController::LepronController(const LepronControllerParameters& p) : EnemyComponent(p) {
    callbackCollisionEnter = [this](Collider* other, CollisionResult) { takeShot(other, Log::L1); };
}

void LepronController::start() {
    installCollisionEnter(callbackCollisionEnter);
    requireIA("LepronController requires a ClassicIAComponent component");
    loadSound(shotSound, "sound_effects/enemies/LepronShot.wav");
    if (animator) {
        animator->addFrameTrigger("shoot", 2, [this] { fire(); });
        // Clearing isShooting on frame 3 is what lets Shoot return to Idle.
        animator->addFrameTrigger("shoot", 3, [this] { setBool("isShooting", false); });
        animator->addFrameTrigger("startingJump", 2, [this] { launch(); });
    }
    setup_ia();
}

void LepronController::update(float dt) {
    findPlayer();
    if (!coolingDown) return;
    cooldownTimer += dt;
    if (cooldownTimer >= shotCooldown) {
        cooldownTimer = 0.0f;
        coolingDown = false;
    }
}

float LepronController::heroDx() {
    Transform* hero = findPlayer();
    return hero && transform ? hero->posX - transform->posX : 0.0f;
}

void LepronController::jumpRight() {
    canJump = false;
    canAct = false;
    facingRight = true;
    setBool("startingJump", true);
    setFlip(1);
}

void LepronController::jumpLeft() {
    canJump = false;
    canAct = false;
    facingRight = false;
    setBool("startingJump", true);
    setFlip(0);
}

void LepronController::shoot() {
    coolingDown = true;
    canAct = false;
    setBool("isShooting", true);
}

void LepronController::launch() {
    setBool("startingJump", false);
    setBool("isJumping", true);
    if (!rigidbody) return;
    // Negative Y is up, so the jump goes up and toward the facing side.
    rigidbody->velocityX = facingRight ? jumpSpeedX : -jumpSpeedX;
    rigidbody->velocityY = -jumpSpeedY;
}

void LepronController::fire() {
    if (!entityManager || !transform) return;
    const float x = transform->posX + (facingRight ? 36.0f : -36.0f);
    playSound(shotSound);
    const EntityId id = spawnAt(bulletPrefab, *entityManager, x, transform->posY - 29.0f);
    auto* bullet = entityManager->getComponent<LepronBulletComponent>(id);
    if (!bullet || !entityManager->getComponent<Transform>(id)) return;
    // The direction follows facingRight, which only the jumps set; the flip they set with it is
    // what the Shoot edge checks.
    if (facingRight) bullet->speed = -bullet->speed;
    bullet->start();
}

bool LepronController::landed() {
    if (!rigidbody) return false;
    // Landing takes two steps. Falling begins on the first tick that moves down while isJumping.
    // Then the first tick at rest while falling stops the slide, re-arms canJump and returns true,
    // once.
    if (rigidbody->velocityY > 0.0f && getBool("isJumping")) {
        setBool("isFalling", true);
        setBool("isJumping", false);
        return false;
    }
    if (rigidbody->velocityY == 0.0f && getBool("isFalling")) {
        setBool("isFalling", false);
        rigidbody->velocityX = 0.0f;
        canJump = true;
        return true;
    }
    return false;
}

void LepronController::death() {
    Debug::Log("MUERTE");
    canAct = false;
    deathRoutine();
}

void LepronController::setup_ia() {
    ia->setInitialState("Idle");
    // Idle re-arms canAct, so each action state runs its jump or shot only on its first tick.
    ia->registerAction("Idle", [this](EntityManager*, float) { canAct = true; });
    ia->registerAction("JumpRight", [this](EntityManager*, float) {
        if (canAct) jumpRight();
    });
    ia->registerAction("JumpLeft", [this](EntityManager*, float) {
        if (canAct) jumpLeft();
    });
    ia->registerAction("Shoot", [this](EntityManager*, float) {
        if (canAct) shoot();
    });
    ia->registerAction("Death", [this](EntityManager*, float) { death(); });

    ia->registerCondition("Idle", "JumpRight", [this](EntityManager*, float) {
        const float dx = heroDx();
        // With range R, this fires when the hero is R or more to the right, or at any distance to
        // the right while a cooldown blocks shooting; a dx of 0 during cooldown goes to JumpLeft
        // instead.
        return canJump && (dx >= range || (dx > 0.0f && coolingDown));
    });
    ia->registerCondition("Idle", "JumpLeft", [this](EntityManager*, float) {
        const float dx = heroDx();
        return canJump && (dx <= -range || (dx <= 0.0f && coolingDown));
    });
    ia->registerCondition("Idle", "Shoot", [this](EntityManager*, float) {
        if (!findPlayer() || coolingDown) return false;
        const float dx = heroDx();
        // Shoots only when the hero is on the side the sprite faces: flip 0 faces left, flip 1
        // faces right.
        return (dx > -range && dx < 0.0f && flip() == 0) || (dx > 0.0f && dx < range && flip() == 1);
    });
    ia->registerCondition("JumpRight", "Idle", [this](EntityManager*, float) { return landed(); });
    ia->registerCondition("JumpLeft", "Idle", [this](EntityManager*, float) { return landed(); });
    ia->registerCondition("Shoot", "Idle", [this](EntityManager*, float) { return !getBool("isShooting"); });
    for (const char* from : {"Idle", "JumpRight", "JumpLeft", "Shoot"})
        ia->registerCondition(from, "Death", [this](EntityManager*, float) { return isDead(); });
}

LepronControllerParameters LepronControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("LepronController", entityManager, EnemyComponent::TARH)};
}
