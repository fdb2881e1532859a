#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct DelvonControllerParameters : EnemyParameters {};

// The pick-axe thrower: every 4 s of rest it throws a spinning pick-axe in a
// high arc at a hero within reach on either side, and laughs when one lands.
class DelvonController : public EnemyComponent {
public:
    static constexpr const char* pickAxePrefab = "delvonPickAxe";
    static constexpr const char* throwSound = "delvonThrow";
    static constexpr const char* laughSound = "delvonLaugh";

    explicit DelvonController(const DelvonControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    void setup_ia();
    void generarPickAxe();
    void death() { deathRoutine(); }

    Collider* collider = nullptr;
    bool haDadoGolpe = false;
    float range = 500.0f;
    float laughTimer = 0.0f;
    float laughTime = 1.5f;
    float attackTimer = 0.0f;
    float attackCooldown = 4.0f;
    bool canAttack = false;
    std::function<void()> setHaDadoGolpe;
    Collider::EnterCallback callbackCollisionEnter;

private:
    bool heroInReach();
};

class DelvonControllerLoader {
public:
    static DelvonControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
