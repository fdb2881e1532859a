#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct IglooControllerParameters : EnemyParameters {};

// A stationary spawner: while the hero is within `range` horizontally it sends
// out a Glisser every `spawnInterval` seconds toward the hero's side. Shots do
// nothing to it; only other code hurting its health (the armour suit's punch)
// brings it down, after which it shows its ruin and spawns nothing more.
class IglooController : public EnemyComponent {
public:
    static constexpr const char* spawnSound = "iglooSpawn";
    static constexpr const char* collapseSound = "iglooCollapse";
    // The ruin: sunk so its base stays where the igloo stood, 20 units high.
    static constexpr float ruinDrop = 27.0f;
    static constexpr float ruinScaleY = 20.0f;

    explicit IglooController(const IglooControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    void spawnGlisser(bool right);

    Collider* collider = nullptr;
    bool destroyed = false;
    float spawnOffset = 40.0f;
    float spawnTimer = 0.0f;
    float spawnInterval = 4.0f;
    bool heroInRange = false;
    float launchSpeed = 50.0f;
    float range = 200.0f;
    Collider::EnterCallback onCollisionEnter;

private:
    // A "glisser" prefab without its controller is a data fault: said once.
    bool warnedNoController = false;
};

class IglooControllerLoader {
public:
    static IglooControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
