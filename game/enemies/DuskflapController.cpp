/*
 * Runs the ceiling flyer with an optional state machine. Idle waits for beginSwoop, Attack moves
 * the body straight at the hero each frame, and once the hero is touched Bye climbs until an
 * upward ray finds Terrain. update drives that ray while flyingUp and counts rest time while
 * resting. The collision callback only sets touchedPlayer and shotHit, which the conditions read.
 */
#include "enemies/DuskflapController.h"

#include <cmath>

#include "Debug.h"
#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"
#include "physics/RaycastManager.h"

DuskflapController::DuskflapController(const DuskflapControllerParameters& p) : EnemyComponent(p) {
    callbackCollisionEnter = [this](Collider* other, CollisionResult) { onCollision(other); };
}

void DuskflapController::start() {
    ia = entityManager ? entityManager->getComponent<ClassicIAComponent>(entityId) : nullptr;
    // Without a Collider neither touchedPlayer nor shotHit is ever set, so it never turns back or
    // dies.
    installCollisionEnter(callbackCollisionEnter);
    loadSound(swoopSound, "sound_effects/enemies/DuskflapSwoop.wav");
    // Without a state machine it only hangs where it was placed.
    if (ia) setup_ia();
}

void DuskflapController::update(float dt) {
    findPlayer();
    if (flyingUp) lookForCeiling();
    if (resting) restTimer += dt;
}

void DuskflapController::lookForCeiling() {
    if (!transform) return;
    // The ray starts at the body's centre and points up (negative y); only Terrain within
    // ceilingReach counts.
    const Ray ray({transform->posX, transform->posY}, {0.0f, -1.0f});
    Debug::Log("Ray origin: " + std::to_string(ray.origin.x) + ", " + std::to_string(ray.origin.y));
    Debug::Log("Centro de la entidad: " + std::to_string(transform->posX) + ", " + std::to_string(transform->posY));
    const bool hit = RayCastManager::raycast(ray, entityManager, ceilingReach, {"Terrain"}).has_value();
    Debug::Log(std::string("Ray hit: ") + (hit ? "1" : "0"));
    if (!hit) return;
    Debug::Log("Hay techo");
    hanging = true;
    flyingUp = false;
    // Clearing touchedPlayer keeps the next Attack from turning straight back to Bye; resting
    // starts the rest count for the next swoop.
    touchedPlayer = false;
    resting = true;
}

void DuskflapController::onCollision(Collider* other) {
    if (!other) return;
    const std::string& tag = other->getTag();
    if (tag == "Player") touchedPlayer = true;
    if (shotDamage(tag) > 0.0f) shotHit = true;
}

bool DuskflapController::beginSwoop() {
    Transform* hero = findPlayer();
    // restTimer starts equal to restTime, so the first swoop needs no rest; later ones need
    // restTime seconds of hanging.
    if (!hero || !transform || restTimer < restTime) return false;
    const float dx = hero->posX - transform->posX;
    const float dy = hero->posY - transform->posY;
    // Reach is straight-line distance: a hero 180 px across and 240 px down is exactly 300 away
    // and still counts.
    if (std::sqrt(dx * dx + dy * dy) > range) return false;
    restTimer = 0.0f;
    resting = false;
    playSound(swoopSound);
    return true;
}

void DuskflapController::swoop(float dt) {
    setBool("isFlying", true);
    Transform* hero = findPlayer();
    if (!hero || !transform) return;
    const float dx = hero->posX - transform->posX;
    const float dy = hero->posY - transform->posY;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f)) return;
    // The Transform is moved directly at speed px/s: with the hero 30 across and 40 down and dt
    // 0.1, the body moves 5.4 and 7.2.
    transform->posX += speed * dx / length * dt;
    transform->posY += speed * dy / length * dt;
}

void DuskflapController::setup_ia() {
    ia->setInitialState("Idle");
    ia->registerAction("Idle", [this](EntityManager*, float) {
        setBool("isFlying", false);
        // Clearing hanging on every Idle frame makes the next Bye wait for a fresh ceiling hit.
        hanging = false;
    });
    ia->registerAction("Attack", [this](EntityManager*, float dt) { swoop(dt); });
    ia->registerAction("Bye", [this](EntityManager*, float) {
        setBool("isFlying", true);
        if (rigidbody) rigidbody->velocityY = -climbSpeed;
        flyingUp = true;
    });
    ia->registerAction("Die", [this](EntityManager*, float) { death(); });
    ia->registerCondition("Idle", "Attack", [this](EntityManager*, float) { return beginSwoop(); });
    ia->registerCondition("Attack", "Bye", [this](EntityManager*, float) { return touchedPlayer; });
    ia->registerCondition("Bye", "Idle", [this](EntityManager*, float) {
        if (!hanging) return false;
        if (rigidbody) rigidbody->velocityY = 0.0f;
        return true;
    });
    // Bye has no Die transition: a shot taken while climbing kills only once it hangs again in
    // Idle, since shotHit stays set.
    for (const char* from : {"Idle", "Attack"})
        ia->registerCondition(from, "Die", [this](EntityManager*, float) { return shotHit; });
}

DuskflapControllerParameters DuskflapControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("DuskflapController", entityManager, EnemyComponent::TAR)};
}
