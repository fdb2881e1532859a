/*
 * Drives the crawler through Idle, Attack and Death. The Idle to Attack condition starts an attack
 * itself through beginAttack, update counts the cooldown and the delay before the shot, and the
 * shot's end returns the crawler to Idle. The collision callback detects landing on terrain, and
 * the crawl animation's frame triggers move the crawler one step.
 */
#include "enemies/CrawlixController.h"

#include "EntityManager.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "enemies/CrawlixBullet.h"

CrawlixController::CrawlixController(const CrawlixControllerParameters& p) : EnemyComponent(p) {
    callbackCollisionEnter = [this](Collider* other, CollisionResult) { onCollision(other); };
}

void CrawlixController::start() {
    requireIA("CrawlixController requires a ClassicIAComponent component");
    setup_ia();
    loadSound(shotSound, "sound_effects/enemies/CrawlixShot.wav");
    collider = installCollisionEnter(callbackCollisionEnter);
    if (!animator) return;
    animator->addFrameTrigger("crawl", 2, [this] { setBool("isCrawling", false); });
    // Frame 1 steps 20 toward the facing side, left when flip() is 0; frame 2 ends the crawl, so
    // each crawl is a single step.
    animator->addFrameTrigger("crawl", 1, [this] {
        if (transform) transform->posX += flip() == 0 ? -20.0f : 20.0f;
    });
}

void CrawlixController::update(float dt) {
    findPlayer();
    if (!canAttack) {
        // The first attack waits the initial 4 s; each later one waits 6 s, counted from the
        // previous attack's start.
        attackTimer -= dt;
        if (attackTimer <= 0.0f) {
            canAttack = true;
            attackTimer = 6.0f;
        }
    }
    if (attacking) {
        shotTimer += dt;
        // The bullet leaves shotDelay seconds after the attack begins, and clearing attacking lets
        // Attack return to Idle.
        if (shotTimer >= shotDelay) {
            shotTimer = 0.0f;
            attacking = false;
            shootBullet();
            setBool("isAttacking", false);
        }
    }
}

void CrawlixController::shootBullet() {
    if (!entityManager || !transform) return;
    playSound(shotSound);
    const EntityId id = spawnAt(bulletPrefab, *entityManager, transform->posX, transform->posY - 14.0f);
    auto* placed = entityManager->getComponent<Transform>(id);
    if (!placed) return;
    placed->posY = transform->posY - 14.0f;
    auto* bullet = entityManager->getComponent<CrawlixBullet>(id);
    if (!bullet) return;
    bullet->start();
    const bool right = flip() != 0;
    // A crawler at (300, 400) facing right fires from (320, 386) at +250.
    placed->posX = transform->posX + (right ? 20.0f : -20.0f);
    bullet->setVelocity(right);
}

bool CrawlixController::beginAttack() {
    if (!canAttack || !faceHeroWithin(range)) return false;
    attacking = true;
    canAttack = false;
    setBool("isAttacking", true);
    return true;
}

void CrawlixController::onCollision(Collider* other) {
    takeShot(other, Log::None);
    // Shot damage applies to any contact. Only the first terrain contact marks the landing,
    // because isLanded then stays set.
    if (!other || other->getTag() != "Terrain" || getBool("isLanded")) return;
    setBool("isLanded", true);
    setBool("isCrawling", true);
    if (collider) collider->scaleY = 37.0f;
}

void CrawlixController::setup_ia() {
    ia->setInitialState("Idle");
    ia->registerAction("Idle", [](EntityManager*, float) {});
    ia->registerAction("Attack", [](EntityManager*, float) {});
    ia->registerAction("Death", [this](EntityManager*, float) { death(); });
    // The check has side effects: when it passes, it has already started the attack and its
    // cooldown.
    ia->registerCondition("Idle", "Attack", [this](EntityManager*, float) { return beginAttack(); });
    ia->registerCondition("Attack", "Idle", [this](EntityManager*, float) { return !attacking; });
    for (const char* from : {"Idle", "Attack"})
        ia->registerCondition(from, "Death", [this](EntityManager*, float) { return isDead(); });
}

CrawlixControllerParameters CrawlixControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("CrawlixController", entityManager, EnemyComponent::TARH)};
}
