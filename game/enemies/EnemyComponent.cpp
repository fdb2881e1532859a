/*
 * Implements the shared enemy helpers. Loaders call siblings to collect the new entity's
 * components, and each enemy's start uses installCollisionEnter and requireIA, which read
 * entityId. Collision handlers feed takeShot, state-machine code calls findPlayer, faceHeroWithin
 * and aimAt, and deathRoutine ends an enemy. Most helpers do nothing or report false when an
 * animator, rigidbody or health is missing.
 */
#include "enemies/EnemyComponent.h"

#include <cmath>
#include <stdexcept>

#include "AudioManager.h"
#include "Debug.h"
#include "EntityManager.h"
#include "HealthComponent.h"
#include "PrefabManager.h"
#include "Rigidbody.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "enemies/SmallExplosionComponent.h"
#include "player/DropController.h"

EnemyComponent::EnemyComponent(const EnemyParameters& p)
    : transform(p.transform), entityManager(p.entityManager), animator(p.animator), rigidbody(p.rigidbody),
      health(p.health), player(p.entityManager) {}

EnemyParameters EnemyComponent::siblings(const std::string& owner, EntityManager& store, unsigned needs,
                                         SiblingWording wording) {
    const EntityId id = store.getLast();
    EnemyParameters p;
    p.entityManager = &store;
    auto require = [&](unsigned need, auto* found, const std::string& sibling) {
        if ((needs & need) && !found) throw std::runtime_error(owner + " requires " + sibling + " component");
        // A sibling that was not asked for stays null even when present: with needs TR an existing
        // AnimatorComponent is not handed over.
        return (needs & need) ? found : nullptr;
    };
    // Tested T, A, R, H in turn, so the message names the first missing one, e.g.
    // "DuskflapController requires a Rigidbody component".
    p.transform = require(T, store.getComponent<Transform>(id), "a Transform");
    p.animator = require(A, store.getComponent<AnimatorComponent>(id), wording.animator);
    p.rigidbody = require(R, store.getComponent<Rigidbody>(id), "a Rigidbody");
    p.health = require(H, store.getComponent<HealthComponent>(id), wording.health);
    return p;
}

float EnemyComponent::shotDamage(const std::string& tag) {
    if (tag == "rovanBullet") return 35.0f;
    if (tag == "rovanMediumBullet") return 50.0f;
    if (tag == "rovanStrongBullet") return 100.0f;
    return 0.0f;
}

EntityId EnemyComponent::spawnAt(const std::string& prefab, EntityManager& store, float x, float y) {
    const EntityId id = PrefabManager::getInstance()->spawn(prefab, store);
    if (auto* placed = store.getComponent<Transform>(id)) {
        placed->posX = x;
        placed->posY = y;
    }
    return id;
}

Transform* EnemyComponent::findPlayer() {
    // The link is rebound to the current store on every call before the hero is read.
    player.setEntityManager(entityManager);
    return player.transform();
}

bool EnemyComponent::faceHeroWithin(float range) {
    Transform* hero = findPlayer();
    if (!hero || !transform) return false;
    const float dx = hero->posX - transform->posX;
    // Both bounds are strict: with range 500, a hero 200 px to the left sets flip 0, while dx of 0
    // or exactly 500 returns false.
    if (dx > -range && dx < 0.0f) {
        setFlip(0);
    } else if (dx > 0.0f && dx < range) {
        setFlip(1);
    } else {
        return false;
    }
    return true;
}

Collider* EnemyComponent::installCollisionEnter(const Collider::EnterCallback& callback) {
    auto* collider = entityManager ? entityManager->getComponent<Collider>(entityId) : nullptr;
    // Assignment replaces any earlier enter callback on that collider.
    if (collider) collider->onCollisionEnter = callback;
    return collider;
}

ClassicIAComponent* EnemyComponent::requireIA(const char* missingText) {
    ia = entityManager ? entityManager->getComponent<ClassicIAComponent>(entityId) : nullptr;
    if (!ia) throw std::runtime_error(missingText);
    return ia;
}

void EnemyComponent::takeShot(const Collider* other, Log log) {
    // A null collider gives an empty tag, which shotDamage scores 0, so only the log lines run.
    const std::string tag = other ? other->getTag() : std::string();
    if (log == Log::L1) Debug::Log("Colision con " + tag);
    const float damage = shotDamage(tag);
    // Without a HealthComponent the damage is dropped and the logs show 0.
    if (damage > 0.0f && health) health->takeDamage(damage, 0.0f);
    const std::string life = std::to_string(health ? health->getCurrentHealth() : 0.0f);
    switch (log) {
        case Log::L1:
            Debug::Log("Vida" + life);
            if (isDead()) Debug::Log("MUERTE");
            break;
        case Log::L2:
            Debug::Log("Vida" + life);
            break;
        case Log::L3:
            Debug::Log("Collision with " + tag);
            Debug::Log("Health: " + life);
            if (isDead()) Debug::Log("Dead");
            break;
        case Log::L4:
            Debug::Log("Vida: " + life);
            if (isDead()) Debug::Log("Muerto");
            break;
        case Log::None:
            break;
    }
}

void EnemyComponent::aimAt(float pointX, float pointY, float speed, float signX) {
    if (!transform || !rigidbody) return;
    const float dx = pointX - transform->posX;
    const float dy = pointY - transform->posY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero or NaN length fails this test, leaving the velocity as it was.
    if (!(length > 0.0f)) return;
    // Example: from (0, 0) toward (30, 40) at speed 100 gives velocity (60, 80); signX -1 makes it
    // (-60, 80).
    rigidbody->velocityX = signX * speed * dx / length;
    rigidbody->velocityY = speed * dy / length;
}

std::function<void()> EnemyComponent::whileAlive(std::function<void()> call) const {
    // Captures the store pointer and entity id by value and never this, so the closure can be
    // called after this component is gone.
    return [store = entityManager, owner = entityId, call = std::move(call)] {
        if (store && store->hasEntity(owner) && call) call();
    };
}

void EnemyComponent::deathRoutine() {
    if (!entityManager) return;
    // With no Transform both effects appear at (0, 0).
    const float x = transform ? transform->posX : 0.0f;
    const float y = transform ? transform->posY : 0.0f;
    const EntityId explosion = spawnAt("smallExplosion", *entityManager, x, y);
    // Each effect is started only when its prefab carries the expected component.
    if (auto* effect = entityManager->getComponent<SmallExplosionComponent>(explosion)) effect->start();
    const EntityId drop = spawnAt("drop", *entityManager, x, y);
    if (auto* pickUp = entityManager->getComponent<DropController>(drop)) pickUp->start();
    // Entities this enemy spawned are not removed here; FlailorController::death deletes its
    // pieces after calling this.
    entityManager->deleteEntity(entityId);
}

void EnemyComponent::loadSound(const char* key, const char* file) { AudioManager::getInstance()->loadSound(key, file); }

void EnemyComponent::playSound(const char* key) { AudioManager::getInstance()->playSound(key, 0, -1); }

// An enemy without a HealthComponent never counts as dead.
bool EnemyComponent::isDead() const { return health && health->isDead(); }

int EnemyComponent::flip() const { return animator && animator->spriteRenderer ? animator->spriteRenderer->flip : 0; }

void EnemyComponent::setFlip(int value) {
    if (animator && animator->spriteRenderer) animator->spriteRenderer->flip = value;
}

void EnemyComponent::setBool(const std::string& name, bool value) {
    if (animator) animator->setBool(name, value);
}

// A missing animator reads as false.
bool EnemyComponent::getBool(const std::string& name) const { return animator && animator->getBool(name); }
