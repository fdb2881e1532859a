/*
 * Drives the learning fire boss. start wires the shared body, its ReinforcementIAComponent and the
 * frame triggers that throw projectiles and re-arm the boss, then registers the Idle actions and
 * the reward. Each update shifts and samples the hero's health for the reward to compare, counts
 * down the re-arm delay and periodically writes the Q-table to disk.
 */
#include "bosses/PyrodonAdvancedIA.h"

#include <stdexcept>
#include <string>

#include "Debug.h"
#include "EntityManager.h"
#include "Transform.h"
#include "ai/ReinforcementIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "player/RovanController.h"

PyrodonAdvancedIA::PyrodonAdvancedIA(const PyrodonAdvancedIAParameters& p) : PyrodonBody(p, true) {}

void PyrodonAdvancedIA::start() {
    startCollider();
    ia = entityManager->getComponent<ReinforcementIAComponent>(entityId);
    if (!ia) throw std::runtime_error("PyrodonController requires a ReinforcementIAComponent component");
    // Both samples start at the hero's current health, so the first reward is -30 rather than a
    // false hit.
    if (RovanController* hero = player.get()) previousHeroHealth = heroHealth = hero->checkHealth();
    setupReinforcementIa();
    startMusic();
    if (!animator) return;
    animator->addFrameTrigger("jump", 0, [this] {
        jumpStarted = true;
        // Take-off disarms the boss until rayCastFall's landing sets rearmPending.
        armed = false;
    });
    animator->addFrameTrigger("shootLava", 5, [this] { crearLava(); });
    animator->addFrameTrigger("shootLava", 7, [this] {
        // The throw's end starts the 0.5 s re-arm countdown kept in update.
        rearmPending = true;
        setBool("isShootingLava", false);
    });
    animator->addFrameTrigger("shootFire", 2, [this] { crearFuego(); });
    animator->addFrameTrigger("shootFire", 4, [this] {
        rearmPending = true;
        setBool("isShootingFire", false);
    });
    animator->addFrameTrigger("start", 4, [this] { starting = true; });
}

void PyrodonAdvancedIA::setupReinforcementIa() {
    ia->registerAction("Idle", "Jump", [this](EntityManager*, float) {
        Debug::Log(armed ? "1" : "0");
        if (!armed || !touchingGround) return;
        Debug::Log("tieneAccionIAavanzada");
        Debug::Log("Jump");
        float dx = 0.0f;
        if (!faceHero(dx)) return;
        jumpVelocityX = dx;
        jump();
    });
    ia->registerAction("Idle", "ShootLava", [this](EntityManager*, float) {
        float dx = 0.0f;
        if (faceHero(dx)) setBool("isShootingLava", true);
    });
    ia->registerAction("Idle", "ShootFire", [this](EntityManager*, float) {
        float dx = 0.0f;
        if (faceHero(dx)) setBool("isShootingFire", true);
    });
    ia->registerAction("Idle", "Stay", [](EntityManager*, float) {});
    ia->registerRewardFunction([this](EntityManager*, const std::string& state, const std::string& action, float) {
        const bool known = action == "Jump" || action == "ShootLava" || action == "ShootFire" || action == "Stay";
        // Any other state or action scores -1.
        return state == "Idle" && known ? repartirPesos() : -1.0f;
    });
}

float PyrodonAdvancedIA::repartirPesos() const { return previousHeroHealth > heroHealth ? hurtReward : missReward; }

void PyrodonAdvancedIA::update(float dt) {
    if (!ia) return;  // not started
    findPlayer();
    updateIntro(dt);
    if (isDead()) death();
    if (jumpStarted) manageIsFalling();
    // The shift comes before the new sample, so repartirPesos compares the last two updates;
    // health 10 then 8 gives +16.
    previousHeroHealth = heroHealth;
    if (RovanController* hero = player.get()) heroHealth = hero->checkHealth();
    if (rearmPending) {
        rearmTimer += dt;
        if (rearmTimer >= rearmDelay) {
            rearmTimer = 0.0f;
            armed = true;
            rearmPending = false;
        }
    }
    saveTimer -= dt;
    // The timer restarts at 3 s rather than carrying the overshoot, so saves come slightly later
    // than every 3 s.
    if (saveTimer <= 0.0f) {
        ia->saveQTable(qTableFile);
        saveTimer = saveInterval;
    }
}

PyrodonAdvancedIAParameters PyrodonAdvancedIALoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return PyrodonAdvancedIAParameters{
        EnemyComponent::siblings("PyrodonController", entityManager, EnemyComponent::TARH)};
}
