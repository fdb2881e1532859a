#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct CrawlixControllerParameters : EnemyParameters {};

// A ground crawler: it drops onto the terrain, takes one crawling step, then
// every few seconds turns toward a hero within reach and fires along the ground.
class CrawlixController : public EnemyComponent {
public:
    static constexpr const char* bulletPrefab = "crawlixBullet";
    static constexpr const char* shotSound = "crawlixShot";

    explicit CrawlixController(const CrawlixControllerParameters& parameters);

    void start() override;
    void update(float dt) override;

    void shootBullet();
    void death() { deathRoutine(); }
    void setup_ia();
    bool beginAttack();
    void onCollision(Collider* other);

    Collider* collider = nullptr;
    bool canAttack = false;
    float range = 500.0f;
    float shotTimer = 0.0f;
    float shotDelay = 1.5f;
    bool attacking = false;
    float attackTimer = 4.0f;
    Collider::EnterCallback callbackCollisionEnter;
};

class CrawlixControllerLoader {
public:
    static CrawlixControllerParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
