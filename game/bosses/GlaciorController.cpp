/*
 * The scripted ice boss. Start fetches its ClassicIAComponent and registers one action per state
 * plus the transitions between them. "Idle" re-arms `canAct`. Shot and breath run every tick while
 * their state lasts, while dash and jump-or-blizzard are launched once and then left to the body.
 * Any state can go to "Death" once health is gone.
 */
#include "GlaciorController.h"

#include <cmath>
#include <random>
#include <stdexcept>

#include "EntityManager.h"
#include "HealthComponent.h"
#include "RandomSource.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"

// The right shift by one leaves 31 bits, so the cast to int stays non-negative and `% 2` in the
// jump action is 0 or 1.
GlaciorController::GlaciorController(const GlaciorControllerParameters& p)
    : GlaciorBody(p.entityManager, false),
      // Non-negative, as std::rand's were: the parity picks the attack.
      roll([rng = std::mt19937(RandomSource::nextSeed())]() mutable { return static_cast<int>(rng() >> 1); }) {}

// The order follows the body's split start: siblings first, then this brain, then triggers, then
// the state machine, then music. A missing ClassicIAComponent throws before any trigger is added.
void GlaciorController::start() {
    startSiblings();
    ia = entityManager->getComponent<ClassicIAComponent>(entityId);
    if (!ia) throw std::runtime_error("GlaciorController requires a ClassicIAComponent component");
    startTriggers();
    setup_ia();
    startMusic();
}

// Positive dx means the hero is to the left. For example, a boss at x 1000 and a hero at 700 give
// dx 300.
void GlaciorController::heroOffset(float& dx, float& dy) {
    dx = dy = 0.0f;
    if (Transform* hero = player.transform()) {
        dx = transform->posX - hero->posX;
        dy = transform->posY - hero->posY;
    }
}

// With attackRange 400, dx 300 turns the boss left and passes. dx -450 fails and leaves the facing
// as it was.
bool GlaciorController::inReach(bool coolingDown) {
    if (coolingDown) return false;
    float dx, dy;
    heroOffset(dx, dy);
    if (std::fabs(dy) > verticalTolerance) return false;
    if (dx >= 0.0f && dx <= attackRange) {
        facingLeft = true;
        return true;
    }
    if (dx < 0.0f && dx >= -attackRange) {
        facingLeft = false;
        return true;
    }
    return false;
}

// Unlike inReach, this passes at any horizontal distance once the boss is level and not cooling
// down. With jumpRange 600, dx 700 passes but keeps the current facing.
bool GlaciorController::levelWith(bool coolingDown, float range) {
    if (coolingDown) return false;
    float dx, dy;
    heroOffset(dx, dy);
    if (std::fabs(dy) > verticalTolerance) return false;
    if (dx >= 0.0f && dx <= range) facingLeft = true;
    if (dx < 0.0f && dx >= -range) facingLeft = false;
    return true;
}

bool GlaciorController::dead() const { return health->isDead(); }

void GlaciorController::setup_ia() {
    ia->setInitialState("Idle");

    // Only "Idle" sets `canAct`. The dash and jump actions clear it after one call, so each attack
    // starts once per visit to its state.
    ia->registerAction("Idle", [this](EntityManager*, float) { canAct = true; });
    ia->registerAction("Shoot", [this](EntityManager*, float dt) {
        if (canAct) shoot(dt);
    });
    ia->registerAction("Ice", [this](EntityManager*, float dt) {
        if (canAct) iceBreath(dt);
    });
    ia->registerAction("Dash", [this](EntityManager*, float dt) {
        if (!canAct) return;
        manageDash(dt);
        canAct = false;
    });
    // An odd roll gives a blizzard and an even roll gives a plain jump.
    ia->registerAction("JumpOrBlizzard", [this](EntityManager*, float dt) {
        if (!canAct) return;
        if (roll() % 2 != 0)
            manageBlizzard(dt);
        else
            manageJump(dt);
        canAct = false;
    });
    ia->registerAction("Death", [this](EntityManager*, float) { death(); });

    ia->registerCondition("Idle", "Shoot", [this](EntityManager*, float) { return inReach(shotCoolingDown); });
    ia->registerCondition("Idle", "Ice", [this](EntityManager*, float) { return inReach(iceCoolingDown); });
    ia->registerCondition("Idle", "Dash",
                          [this](EntityManager*, float) { return levelWith(dashCoolingDown, dashRange); });
    ia->registerCondition("Idle", "JumpOrBlizzard",
                          [this](EntityManager*, float) { return levelWith(jumpCoolingDown, jumpRange); });
    ia->registerCondition("Shoot", "Idle", [this](EntityManager*, float) { return !getBool("isShooting"); });
    ia->registerCondition("Ice", "Idle", [this](EntityManager*, float) { return !getBool("isIce"); });
    ia->registerCondition("Dash", "Idle", [this](EntityManager*, float) { return dashTimer <= 0.0f; });
    // The jump cooldown starts only on landing, with its timer reset, and this state is held until
    // "isGrounded" is true.
    ia->registerCondition("JumpOrBlizzard", "Idle", [this](EntityManager*, float) {
        if (!getBool("isGrounded")) return false;
        jumpCoolingDown = true;
        jumpCooldownTimer = 0.0f;
        return true;
    });
    // Death is reachable from every state, so a boss killed mid-attack leaves at once.
    for (const char* state : {"Idle", "Shoot", "Ice", "Dash", "JumpOrBlizzard"})
        ia->registerCondition(state, "Death", [this](EntityManager*, float) { return dead(); });
}

GlaciorControllerParameters GlaciorControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return GlaciorControllerParameters(&entityManager);
}
