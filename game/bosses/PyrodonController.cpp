/*
 * Drives the scripted fire boss through its ClassicIAComponent. Idle's action runs decide(), which
 * after a random interval sets at most one attack flag; Idle's conditions then turn a chosen,
 * armed attack into a state change and begin it. Attack states return to Idle once canAct is set
 * again, by the idle frame trigger or the throw animations' end frames, and any state moves to
 * Death when isDead holds. update only tracks the hero and the intro.
 */
#include "bosses/PyrodonController.h"

#include <cmath>

#include "Debug.h"
#include "RandomSource.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"
#include "animation/AnimatorComponent.h"

PyrodonController::PyrodonController(const PyrodonControllerParameters& p)
    : PyrodonBody(p, false), rng(RandomSource::nextSeed()) {}

void PyrodonController::start() {
    startCollider();
    requireIA("PyrodonController requires a ClassicIAComponent component");
    setupia();
    startMusic();
    if (!animator) return;
    animator->addFrameTrigger("jump", 0, [this] {
        jumpStarted = true;
        // canAct stays false through the jump until the idle loop's frame 0 finds no attack bool
        // set.
        canAct = false;
    });
    // The idle loop comes round to frame 0 again and again; while an attack
    // just chosen waits for its animation, that is not the attack's end.
    animator->addFrameTrigger("idle", 0, [this] {
        if (!getBool("isJumping") && !getBool("isShootingLava") && !getBool("isShootingFire")) canAct = true;
    });
    animator->addFrameTrigger("shootLava", 5, [this] { crearLava(); });
    animator->addFrameTrigger("shootLava", 7, [this] {
        canAct = true;
        setBool("isShootingLava", false);
    });
    animator->addFrameTrigger("shootFire", 2, [this] { crearFuego(); });
    animator->addFrameTrigger("shootFire", 4, [this] {
        canAct = true;
        setBool("isShootingFire", false);
    });
    animator->addFrameTrigger("start", 4, [this] {
        starting = true;
        // A replayed intro disarms the boss until the intro's end or decide's next interval arms
        // it again.
        armed = false;
    });
}

void PyrodonController::update(float dt) {
    findPlayer();
    updateIntro(dt);
}

void PyrodonController::decide(float dt) {
    if (starting) return;
    // The first decision waits one full interval counted from zero: at 0.5 s in 0.016 s steps, 32
    // updates.
    if (decisionTimer < decisionInterval) {
        decisionTimer += dt;
        return;
    }
    decisionTimer = 0.0f;
    // Arms the boss each interval, even when no hero is found or no attack is chosen.
    armed = true;
    Transform* hero = findPlayer();
    if (!hero) return;
    const float distance = std::fabs(hero->posX - transform->posX);
    // A hero 500 or more away means nothing is chosen this interval.
    if (distance >= farRange) return;
    const bool near = distance < nearRange;
    const float jump = near ? nearJumpChance : midJumpChance;
    const float lava = near ? nearLavaChance : midLavaChance;
    const float fire = near ? nearFireChance : midFireChance;
    // One roll picks by cumulative bands. Near the hero (0.5, 0.2, 0.3), a roll of 0.6 lies in
    // [0.5, 0.7) and chooses lava.
    const float u = distribution(rng);
    if (u < jump)
        wantsJump = true;
    else if (u < jump + lava)
        wantsLava = true;
    else if (u < jump + (fire + lava))
        wantsFire = true;
}

bool PyrodonController::attackFrom(bool wanted, const char* text, void (PyrodonController::*begin)(float dx)) {
    Debug::Log(text);
    if (!armed || !wanted) return false;
    float dx = 0.0f;
    // The state still changes with no hero to face; the attack is then not begun.
    if (faceHero(dx)) (this->*begin)(dx);
    return true;
}

bool PyrodonController::backToIdle(bool& wanted, const char* text) {
    Debug::Log(text);
    // canAct false means the attack's animation is still running, so the state is kept.
    if (!canAct) return false;
    armed = false;
    wanted = false;
    decisionTimer = 0.0f;
    // The next wait is a fresh random 0.5 to 1.5 s.
    decisionInterval = distribution(rng) + 0.5f;
    return true;
}

void PyrodonController::beginJump(float dx) {
    jumpVelocityX = dx;
    jump();
}

void PyrodonController::beginLava(float) {
    setBool("isShootingLava", true);
    // The shootLava frame 7 trigger restores canAct.
    canAct = false;
}

void PyrodonController::beginFire(float) {
    setBool("isShootingFire", true);
    canAct = false;
}

void PyrodonController::setupia() {
    ia->setInitialState("Idle");
    ia->registerAction("Idle", [this](EntityManager*, float dt) {
        Debug::Log("Idle");
        decide(dt);
    });
    ia->registerAction("Jump", [this](EntityManager*, float) {
        Debug::Log("Jump");
        // The ground ray runs on each frame of the jump; landing clears isJumping, which lets the
        // idle loop restore canAct.
        manageIsFalling();
    });
    ia->registerAction("ShootLava", [](EntityManager*, float) { Debug::Log("ShootLava"); });
    ia->registerAction("ShootFire", [](EntityManager*, float) { Debug::Log("ShootFire"); });
    ia->registerAction("Death", [this](EntityManager*, float) {
        Debug::Log("Death");
        death();
    });

    using Begin = void (PyrodonController::*)(float);
    ia->registerCondition("Idle", "Jump", [this](EntityManager*, float) {
        return attackFrom(wantsJump, "Idle -> Jump", static_cast<Begin>(&PyrodonController::beginJump));
    });
    ia->registerCondition("Idle", "ShootLava", [this](EntityManager*, float) {
        return attackFrom(wantsLava, "Idle -> ShootLava", static_cast<Begin>(&PyrodonController::beginLava));
    });
    ia->registerCondition("Idle", "ShootFire", [this](EntityManager*, float) {
        return attackFrom(wantsFire, "Idle -> ShootFire", static_cast<Begin>(&PyrodonController::beginFire));
    });
    ia->registerCondition("Jump", "Idle", [this](EntityManager*, float) { return backToIdle(wantsJump, "Jump -> Idle"); });
    ia->registerCondition("ShootFire", "Idle",
                          [this](EntityManager*, float) { return backToIdle(wantsFire, "ShootFire -> Idle"); });
    ia->registerCondition("ShootLava", "Idle",
                          [this](EntityManager*, float) { return backToIdle(wantsLava, "ShootLava -> Idle"); });
    for (const char* state : {"Idle", "Jump", "ShootLava", "ShootFire"})
        ia->registerCondition(state, "Death", [this](EntityManager*, float) { return isDead(); });
}

PyrodonControllerParameters PyrodonControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return PyrodonControllerParameters{
        EnemyComponent::siblings("PyrodonController", entityManager, EnemyComponent::TARH)};
}
