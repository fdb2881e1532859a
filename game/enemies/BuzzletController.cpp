/*
 * Runs the flyer through named states Idle, Attack, Fly, Laugh, Bye and Die, whose actions and
 * transition conditions setup_ia registers; update only advances the timers that the conditions
 * read. Collisions mark a touch by the player and apply shot damage. Flags link the states: home
 * sets attacking, a touch moves Attack to Fly, and rise sets laughing when its climb ends. laugh
 * sets attacking again after laughTime, and leaving or a second touch sends Attack to Bye.
 */
#include "enemies/BuzzletController.h"

#include <cmath>

#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"

BuzzletController::BuzzletController(const BuzzletControllerParameters& p) : EnemyComponent(p) {
    callbackCollisionEnter = [this](Collider* other, CollisionResult) { onCollision(other); };
}

void BuzzletController::start() {
    installCollisionEnter(callbackCollisionEnter);
    ia = entityManager ? entityManager->getComponent<ClassicIAComponent>(entityId) : nullptr;
    loadSound(laughSound, "sound_effects/enemies/BuzzletLaugh.wav");
    // Without a state machine it only hovers where it was placed.
    if (ia) setup_ia();
}

void BuzzletController::update(float dt) {
    findPlayer();
    // attackTimer runs only while attacking and is reset only on expiry, so the 7 s limit counts
    // all homing phases together.
    if (attacking) attackTimer += dt;
    if (laughing) laughTimer += dt;
}

void BuzzletController::onCollision(Collider* other) {
    if (other && other->getTag() == "Player") touched = true;
    takeShot(other, Log::None);
}

void BuzzletController::home(float dt) {
    setBool("isLaugh", false);
    attacking = true;
    // The hero is looked up every frame; with no hero or no transform the flyer does not move, but
    // the attack timer still runs.
    if (Transform* hero = findPlayer(); hero && transform) {
        const float dx = hero->posX - transform->posX;
        const float dy = hero->posY - transform->posY;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Moves along the normalised direction times speed. A hero 30 to the right and 40 below is
        // 50 away, so at dt 0.1 the flyer moves 4.2 right and 5.6 down. Zero distance is skipped
        // to avoid dividing by zero.
        if (length > 0.0f) {
            transform->posX += homingSpeed * dx / length * dt;
            transform->posY += homingSpeed * dy / length * dt;
        }
    }
    if (attackTimer >= attackTime) {
        attackTimer = 0.0f;
        attacking = false;
        leaving = true;
    }
}

void BuzzletController::rise(float dt) {
    // Climbs (y decreasing) at riseSpeed until risen reaches riseDistance, about 1.43 s at 70 and
    // 100; risen is then reset for the next touch.
    if (transform) transform->posY -= riseSpeed * dt;
    risen += riseSpeed * dt;
    if (risen >= riseDistance) {
        risen = 0.0f;
        laughing = true;
        playSound(laughSound);
    }
}

void BuzzletController::laugh() {
    setBool("isLaugh", true);
    // laughTimer accumulates in update while laughing; the attacking flag set here is what the
    // Laugh to Attack condition waits for.
    if (laughTimer >= laughTime) {
        laughTimer = 0.0f;
        laughing = false;
        attacking = true;
    }
}

void BuzzletController::setup_ia() {
    ia->setInitialState("Idle");
    ia->registerAction("Idle", [this](EntityManager*, float) {
        if (!rigidbody) return;
        rigidbody->velocityX = 0.0f;
        rigidbody->velocityY = 0.0f;
    });
    ia->registerAction("Attack", [this](EntityManager*, float dt) { home(dt); });
    ia->registerAction("Fly", [this](EntityManager*, float dt) { rise(dt); });
    ia->registerAction("Laugh", [this](EntityManager*, float) { laugh(); });
    ia->registerAction("Bye", [this](EntityManager*, float) {
        if (rigidbody) rigidbody->velocityY = -100.0f;
    });
    ia->registerAction("Die", [this](EntityManager*, float) { death(); });
    ia->registerCondition("Idle", "Attack", [this](EntityManager*, float) {
        Transform* hero = findPlayer();
        if (!hero || !transform) return false;
        const float dx = hero->posX - transform->posX;
        const float dy = hero->posY - transform->posY;
        // Straight-line distance, so the hero counts as near within 600 in any direction.
        return std::sqrt(dx * dx + dy * dy) <= range;
    });
    ia->registerCondition("Attack", "Fly", [this](EntityManager*, float) {
        if (!touched) return false;
        // Consumes the touch so one contact counts once, and clearing attacking pauses the attack
        // timer during Fly and Laugh.
        ++touchCount;
        touched = false;
        attacking = false;
        return true;
    });
    ia->registerCondition("Attack", "Bye", [this](EntityManager*, float) {
        // touchCount grows only on Attack to Fly, so after the second touch the flyer leaves once
        // it is back in Attack.
        if (!leaving && touchCount < 2) return false;
        leaving = false;
        return true;
    });
    ia->registerCondition("Fly", "Laugh", [this](EntityManager*, float) { return laughing; });
    ia->registerCondition("Laugh", "Attack", [this](EntityManager*, float) { return attacking; });
    // Shots hurt it while it hovers too: it dies there as in every other state.
    for (const char* from : {"Idle", "Attack", "Fly", "Laugh", "Bye"})
        ia->registerCondition(from, "Die", [this](EntityManager*, float) { return isDead(); });
}

BuzzletControllerParameters BuzzletControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("BuzzletController", entityManager, EnemyComponent::TARH)};
}
