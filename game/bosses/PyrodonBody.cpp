/*
 * Carries out the fire boss's actions for either brain. The constructor routes collision entry to
 * takeShot, the start helpers install the collider and the boss music, and updates run the intro
 * countdown, jump physics and ground detection. Attacks go through the rigidbody, animator bools
 * and spawned prefabs. The learning flag decides whether jump, rayCastFall and throwProjectile
 * touch the gate fields; the scripted brain keeps its own gating.
 */
#include "bosses/PyrodonBody.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "Debug.h"
#include "EntityManager.h"
#include "PrefabManager.h"
#include "Rigidbody.h"
#include "SceneManager.h"
#include "Transform.h"
#include "bosses/FireComponent.h"
#include "bosses/LavaComponent.h"
#include "enemies/SmallExplosionComponent.h"
#include "physics/RaycastManager.h"
#include "player/RovanLevelsManager.h"

PyrodonBody::PyrodonBody(const EnemyParameters& p, bool learning_) : EnemyComponent(p), learning(learning_) {
    callbackCollisionEnter = [this](Collider* other, CollisionResult) { takeShot(other, Log::None); };
}

// ---------------------------------------------------------------- start

void PyrodonBody::startCollider() {
    collider = installCollisionEnter(callbackCollisionEnter);
    if (!collider) throw std::runtime_error("PyrodonController requires a Collider component");
    player.setEntityManager(entityManager);
}

void PyrodonBody::startMusic() {
    loadSound(jumpSound, "sound_effects/pyrodon/Jump.wav");
    loadSound(landSound, "sound_effects/pyrodon/Land.wav");
    loadSound(lavaSound, "sound_effects/pyrodon/Lava Throw.wav");
    loadSound(fireSound, "sound_effects/pyrodon/Fire Shot.wav");
    loadSound(flareSound, "sound_effects/pyrodon/Lava Flare.wav");
    AudioManager* audio = AudioManager::getInstance();
    audio->stopMusic(0);
    audio->loadMusic("boss", "music/20. Boss Battle.mp3");
    audio->playMusic("boss", -1, 0);
}

// ---------------------------------------------------------------- update

void PyrodonBody::updateIntro(float dt) {
    if (!starting) return;
    // starting begins true, so the countdown runs from the first update; 3 s in 0.016 s steps
    // takes about 188 updates. startTimer is never refilled, so a later "start" trigger that sets
    // starting again ends the intro on the next update.
    if (startTimer > 0.0f) {
        startTimer -= dt;
        return;
    }
    setBool("isStarting", false);
    starting = false;
    armed = true;
    // Only the learning brain drops a pending re-arm here; armed is already true.
    if (learning) rearmPending = false;
}

bool PyrodonBody::faceHero(float& dx) {
    dx = 0.0f;
    Transform* hero = findPlayer();
    if (!hero || !transform) return false;
    dx = hero->posX - transform->posX;
    // Flip 0 faces left and 1 right (see facingRight); a hero at exactly the same x counts as
    // right.
    setFlip(dx < 0.0f ? 0 : 1);
    return true;
}

// ---------------------------------------------------------------- attacks

void PyrodonBody::jump() {
    // The learning gate closes at take-off: no further jump until rayCastFall lands the boss and
    // the re-arm delay passes.
    if (learning) {
        touchingGround = false;
        rearmPending = false;
        armed = false;
    }
    setBool("isJumping", true);
    // jumpVelocityY is negative, which is upward, as the +y ground ray shows.
    rigidbody->velocityX = jumpVelocityX;
    rigidbody->velocityY = jumpVelocityY;
    playSound(jumpSound);
}

void PyrodonBody::manageIsFalling() {
    if (!jumpStarted) return;
    if (rigidbody->velocityY > 0.0f) {
        setBool("isFalling", true);
        setBool("isJumping", false);
    }
    rayCastFall();
}

void PyrodonBody::rayCastFall() {
    const Ray down({transform->posX, transform->posY}, {0.0f, 1.0f});
    static const std::vector<std::string> terrain = {"Terrain"};
    const bool hit = RayCastManager::raycast(down, entityManager, groundReach, terrain).has_value();
    if (!hit) {
        // Without ground the scripted body does nothing. The learning one marks itself airborne
        // and disarmed, so a boss that leaves the floor without jumping is still gated.
        if (!learning) return;
        jumpStarted = true;
        armed = false;
        Debug::Log("No hay suelo");
        touchingGround = false;
        setBool("isFalling", true);
        return;
    }
    // The ray still reaches the floor for the first frames of a take-off:
    // only a body that has stopped rising is landing.
    if (rigidbody->velocityY < 0.0f) return;
    Debug::Log("Hay suelo");
    // The land sound plays only when coming out of a jump or fall, not on every grounded frame.
    if (getBool("isFalling") || getBool("isJumping")) playSound(landSound);
    setBool("isFalling", false);
    setBool("isJumping", false);
    // The jump's sideways speed ends with it; the floor alone would let the
    // boss slide on until a wall stopped it.
    rigidbody->velocityX = 0.0f;
    if (!learning) return;
    jumpStarted = false;
    rearmPending = true;
    touchingGround = true;
}

template <class Projectile>
void PyrodonBody::throwProjectile(const char* prefab, const char* sound) {
    if (learning) armed = false;
    const EntityId id = PrefabManager::getInstance()->spawn(prefab, *entityManager);
    auto* placed = entityManager->getComponent<Transform>(id);
    auto* body = entityManager->getComponent<Rigidbody>(id);
    // A prefab missing a Transform or Rigidbody is left where it spawned, unplaced and unthrown.
    if (!placed || !body) return;
    const bool right = facingRight();
    // With the boss at x 300 facing left, the projectile appears at x 250 and is thrown at (-400,
    // -200).
    placed->posX = transform->posX + (right ? throwOffsetX : -throwOffsetX);
    placed->posY = transform->posY;
    if (auto* projectile = entityManager->getComponent<Projectile>(id))
        projectile->setVelocity(right ? shotVelocityX : -shotVelocityX, shotVelocityY);
    playSound(sound);
}

void PyrodonBody::crearLava() { throwProjectile<LavaComponent>(lavaPrefab, lavaSound); }

void PyrodonBody::crearFuego() { throwProjectile<FireComponent>(firePrefab, fireSound); }

// ---------------------------------------------------------------- defeat

void PyrodonBody::death() {
    if (defeated) return;
    defeated = true;
    const EntityId id = spawnAt("smallExplosion", *entityManager, transform->posX, transform->posY);
    if (auto* explosion = entityManager->getComponent<SmallExplosionComponent>(id)) explosion->start();
    SceneManager* scenes = entityManager->getSceneManager();
    // The level name comes from the scene manager when there is one, otherwise from the store's
    // own name.
    const std::string level = scenes ? scenes->getSceneNameByEntityManager(entityManager) : entityManager->sceneName;
    RovanLevelsManager::getInstance()->loadLevel("levelSelectorMenu", level, 170.0f);
    entityManager->deleteEntity(entityId);
    AudioManager::getInstance()->stopMusic(0);
}
