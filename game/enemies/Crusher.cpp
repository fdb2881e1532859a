/*
 * Moves a crusher through hang, fall, wait and rise. While hanging, it casts two downward rays
 * beside itself for enemies or the player and, after dropDelay, falls at fallSpeed. A ground probe
 * below stops it and starts the wait, after which it climbs back to the height recorded in start.
 */
#include "enemies/Crusher.h"

#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "physics/RaycastManager.h"

namespace {

const std::vector<std::string> kSensed = {"Enemy", "Player"};
const std::vector<std::string> kGround = {"Terrain"};
constexpr SDL_FPoint kDown{0.0f, 1.0f};

}  // namespace

Crusher::Crusher(const CrusherParameters& p) : EnemyComponent(p) {}

void Crusher::start() {
    loadSound(slamSound, "sound_effects/enemies/CrusherSlam.wav");
    if (transform) homeY = transform->posY;
}

void Crusher::update(float dt) {
    if (!transform || !rigidbody) return;
    if (waiting) {
        if (waitTimer > 0.0f) waitTimer -= dt;
        // After waitTime the crusher starts rising; the timer is refilled for the next wait.
        if (waitTimer <= 0.0f) {
            rising = true;
            waiting = false;
            waitTimer = waitTime;
        }
    } else if (rising) {
        transform->posY -= riseSpeed * dt;
        // Clamps to homeY so the climb never ends above its starting height.
        if (transform->posY <= homeY) {
            transform->posY = homeY;
            rising = false;
        }
    } else {
        hangOrFall(dt);
    }
}

void Crusher::hangOrFall(float dt) {
    if (triggered) {
        if (dropDelay > 0.0f) dropDelay -= dt;
        if (dropDelay <= 0.0f) {
            rigidbody->velocityY = fallSpeed;
            triggered = false;
        }
    }
    const float x = transform->posX;
    const float y = transform->posY;
    // A hit on either ray within sensorReach triggers the crusher; the fall starts on a later
    // frame, once dropDelay has counted down.
    const bool seen = RayCastManager::raycast(Ray({x + sensorOffset, y}, kDown), entityManager, sensorReach, kSensed) ||
                      RayCastManager::raycast(Ray({x - sensorOffset, y}, kDown), entityManager, sensorReach, kSensed);
    if (seen) triggered = true;
    if (RayCastManager::raycast(Ray({x, y + probeOffset}, kDown), entityManager, probeReach, kGround)) {
        // The slam plays only when the crusher was falling; its velocity is then set to zero.
        if (rigidbody->velocityY > 0.0f) playSound(slamSound);
        waiting = true;
        rigidbody->velocityY = 0.0f;
    }
}

CrusherParameters CrusherLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("Crusher", entityManager, EnemyComponent::TR)};
}
