/*
 * Drives the ice boss body from a Q-learning component. start() runs in order: it resolves the
 * body's siblings, requires the learning component, installs the shared frame triggers, registers
 * the actions and the reward, and starts the music. update() runs the body first. Only when the
 * body did not stop early does it re-arm attacks, check for death, shift the hero-health samples
 * the reward compares, and save the table on a timer.
 */
#include "GlaciorAdvancedIA.h"

#include <stdexcept>

#include "EntityManager.h"
#include "HealthComponent.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "ai/ReinforcementIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "player/RovanController.h"

// Passing learning = true makes the body start with canAct set and report each attack's end
// through rearmPending.
GlaciorAdvancedIA::GlaciorAdvancedIA(const GlaciorAdvancedIAParameters& p) : GlaciorBody(p.entityManager, true) {}

void GlaciorAdvancedIA::start() {
    startSiblings();
    ia = entityManager->getComponent<ReinforcementIAComponent>(entityId);
    if (!ia) throw std::runtime_error("GlaciorController requires a Reinforcement IA component");
    startTriggers();
    setupReinforcementIa();
    startMusic();
}

void GlaciorAdvancedIA::setupReinforcementIa() {
    using Attack = void (GlaciorBody::*)(float);
    const std::pair<const char*, Attack> attacks[] = {{"Jump", &GlaciorBody::manageJump},
                                                      {"Dash", &GlaciorBody::manageDash},
                                                      {"Shoot", &GlaciorBody::shoot},
                                                      {"Ice", &GlaciorBody::iceBreath},
                                                      {"Blizzard", &GlaciorBody::manageBlizzard}};
    for (const auto& [name, attack] : attacks)
        ia->registerAction("Idle", name, [this, attack = attack](EntityManager*, float dt) {
            if (!canAct || !touchingGround) return;
            calcularDireccion();
            (this->*attack)(dt);
        });
    ia->registerAction("Idle", "Stay", [](EntityManager*, float) {});
    // Any of the six actions in Idle earns the same frame reward from repartirPesos; any other
    // state or action scores 0.
    ia->registerRewardFunction([this](EntityManager*, const std::string& state, const std::string& action, float) {
        static const char* const known[] = {"Jump", "Dash", "Shoot", "Ice", "Blizzard", "Stay"};
        if (state != "Idle") return 0.0f;
        for (const char* name : known)
            if (action == name) return repartirPesos();
        return 0.0f;
    });
}

void GlaciorAdvancedIA::calcularDireccion() {
    Transform* hero = player.transform();
    if (!hero) return;
    facingLeft = hero->posX < transform->posX;
    if (animator->spriteRenderer) animator->spriteRenderer->flip = facingLeft ? 0 : 1;
}

float GlaciorAdvancedIA::repartirPesos() const { return heroHealth < previousHeroHealth ? hurtReward : missReward; }

void GlaciorAdvancedIA::update(float dt) {
    if (!updateBody(dt)) return;  // hovering: the gate, reward and save wait

    // The body raises rearmPending when an attack ends; canAct comes back only after rearmDelay
    // seconds of updates that reach this point.
    if (rearmPending) {
        rearmTimer += dt;
        if (rearmTimer >= rearmDelay) {
            rearmPending = false;
            rearmTimer = 0.0f;
            canAct = true;
        }
    }
    if (health->isDead()) death();

    // Shifting before reading keeps the two samples one update apart. Hero health 10 then 8 scores
    // 16, a steady 8 scores -30, and with no hero the value stays put, so every frame scores -30.
    previousHeroHealth = heroHealth;
    if (RovanController* hero = player.get()) heroHealth = hero->checkHealth();

    // The table is written every saveInterval seconds, counted only over updates that were not
    // hovering.
    saveTimer += dt;
    if (saveTimer >= saveInterval) {
        saveTimer = 0.0f;
        ia->saveQTable(qTableFile);
    }
}

GlaciorAdvancedIAParameters GlaciorAdvancedIALoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return GlaciorAdvancedIAParameters(&entityManager);
}
