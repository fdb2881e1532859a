#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

class FlailorBall;

struct FlailorControllerParameters : EnemyParameters {};

// The ball-and-chain enemy: when the hero comes within reach on either side it
// charges, then throws its ball and five links toward the hero at graded
// speeds so that they string out into a chain, and gathers them in when the
// ball comes back. Shots hurt it only while the chain is out.
class FlailorController : public EnemyComponent {
public:
    static constexpr const char* ballPrefab = "flailorBall";
    static constexpr const char* swingSound = "flailorSwing";
    static constexpr int kPieces = 6;

    explicit FlailorController(const FlailorControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setup_ia();
    // Spawns the six pieces on the first start; later starts put the ones at
    // rest back at the Flailor (and replace any that were removed).
    void instanciarArma();
    void atacar();
    void death();
    // Piece i (0 the ball, 1 to 5 the links), or null when it is missing.
    FlailorBall* ball(int i) const;

    Collider* collider = nullptr;
    std::vector<EntityId> balls;
    bool vulnerable = false;
    float range = 200.0f;
    float readyDelay = 2.0f;
    float readyTimer = 0.0f;
    bool ready = false;
    float ballSpeed = 200.0f;
    float speedStep = 200.0f / 6.0f;
    std::function<void()> collect;
    Collider::EnterCallback callbackCollisionEnter;

private:
    bool heroInReach();
};

class FlailorControllerLoader {
public:
    static FlailorControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
