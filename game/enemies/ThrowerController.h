#pragma once

#include "Vector2D.h"
#include "enemies/EnemyComponent.h"

class ThrownShotComponent;

// The two stationary throwers: they watch their left side and throw a
// projectile at where the hero stood when they decided to throw.
class ThrowerController : public EnemyComponent {
public:
    struct Style {
        const char* missingIAText;
        const char* prefab;
        int fireFrame;         // frame of "shoot" that throws
        int clearFrame;        // frame of "shoot" that ends the throw; the fire frame clears it when equal
        int aimFrame;          // frame of "shoot" that takes the hero's position again; < 0 none
        bool needsHeightGap;   // refuses a hero within `verticalLimit` of its own height
        ThrownShotComponent* (*shotOf)(EntityManager&, EntityId);
        const char* soundKey;
        const char* soundFile;
    };

    ThrowerController(const EnemyParameters& parameters, Style style);

    void start() override;
    void update(float dt) override;

    void shoot();
    void death();
    void setup_ia();
    void aim();
    void fire();
    bool heroInReach();

    bool canAct = false;
    float range = 200.0f;
    float verticalLimit = 50.0f;
    bool coolingDown = false;
    float cooldownTimer = 0.0f;
    float shotCooldown = 5.0f;
    Vector2D shotTarget;
    Collider::EnterCallback callbackCollisionEnter;

private:
    Style style;
};
