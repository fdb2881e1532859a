/*
 * Declares the bullet component and its loader, which fills parameters from the entity's sibling
 * components. CrawlixController spawns the bullet, calls start, then setVelocity.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "enemies/EnemyComponent.h"

struct CrawlixBulletParameters : EnemyParameters {};

// The crawler's shot: a straight run along the ground at `speed`.
class CrawlixBullet : public EnemyComponent {
public:
    explicit CrawlixBullet(const CrawlixBulletParameters& parameters) : EnemyComponent(parameters) {}

    void start() override;
    void update(float dt) override;
    void setVelocity(bool right);

    Collider* collider = nullptr;
    // The magnitude setVelocity applies in either direction.
    float speed = 250.0f;
};

class CrawlixBulletLoader {
public:
    static CrawlixBulletParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
