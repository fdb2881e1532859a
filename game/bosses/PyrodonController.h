#pragma once

#include <random>

#include <nlohmann/json.hpp>

#include "bosses/PyrodonBody.h"

struct PyrodonControllerParameters : EnemyParameters {};

// The scripted fire boss: the shared body driven by the state machine of its
// own ClassicIAComponent. In "Idle" it waits its decision interval, then rolls
// one attack by the hero's distance (none when the hero is far); the attack's
// state lasts until its animation hands control back.
class PyrodonController : public PyrodonBody {
public:
    explicit PyrodonController(const PyrodonControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setupia();
    // The "Idle" decision step: after the interval, chooses at most one attack.
    void decide(float dt);

    bool canAct = true;
    float nearRange = 200.0f;
    float farRange = nearRange + 300.0f;
    float nearJumpChance = 0.5f, nearLavaChance = 0.2f, nearFireChance = 0.3f;
    float midJumpChance = 0.3f, midLavaChance = 0.2f, midFireChance = 0.5f;
    float decisionInterval = 0.5f;
    float decisionTimer = 0.0f;
    bool wantsJump = false, wantsLava = false, wantsFire = false;
    std::mt19937 rng;
    std::uniform_real_distribution<float> distribution{0.0f, 1.0f};

private:
    // An attack's condition from "Idle": holds when armed and chosen; turns
    // to the hero and runs `begin` when there is one.
    bool attackFrom(bool wanted, const char* text, void (PyrodonController::*begin)(float dx));
    // Back to "Idle" once the attack is over: a fresh interval, nothing chosen.
    bool backToIdle(bool& wanted, const char* text);
    void beginJump(float dx);
    void beginLava(float dx);
    void beginFire(float dx);
};

class PyrodonControllerLoader {
public:
    static PyrodonControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
