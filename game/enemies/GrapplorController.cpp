/*
 * Runs the claw from its own update through flags that are checked in order: descending, then
 * clawing, then rising, else patrolling, so one phase runs per tick. On a timer, the patrol casts
 * rays straight down. A sighting saves the patrol's velocity and turn timer. The drop follows,
 * then the snap (ended on frame 3 of "atacar"), then the climb, which restores both at homeY.
 */
#include "enemies/GrapplorController.h"

#include "Debug.h"
#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "physics/RaycastManager.h"

GrapplorController::GrapplorController(const GrapplorControllerParameters& p) : EnemyComponent(p) {
    callbackCollisionEnter = [this](Collider* other, CollisionResult) { takeShot(other, Log::L4); };
}

void GrapplorController::start() {
    collider = installCollisionEnter(callbackCollisionEnter);
    if (rigidbody) rigidbody->velocityX = patrolSpeed;
    if (transform) homeY = transform->posY;
    loadSound(snapSound, "sound_effects/enemies/GrapplorSnap.wav");
    if (animator)
        animator->addFrameTrigger("atacar", 3, [this] {
            // Frame 3 ends the snap; rays stay off until the patrol's ray timer turns them back
            // on.
            clawing = false;
            rising = true;
            Debug::Log("SUBIR");
            setBool("isAttacking", false);
            canRay = false;
            playSound(snapSound);
        });
}

void GrapplorController::update(float dt) {
    if (!transform || !rigidbody) return;
    if (descending) {
        descend();
    } else if (clawing) {
        // The snap animation's frame 3 sends it back up.
    } else if (rising) {
        rise(dt);
    } else {
        patrol(dt);
    }
}

void GrapplorController::descend() {
    rigidbody->velocityX = 0.0f;
    setBool("isDown", true);
    rigidbody->velocityY = dropSpeed;
    // Keeps falling until 200 below homeY, since Y grows downward.
    if (transform->posY - homeY < dropDistance) return;
    canRay = false;
    Debug::Log("Bajar");
    descending = false;
    clawing = true;
    setBool("isDown", false);
    setBool("isAttacking", true);
    rigidbody->velocityY = 0.0f;
}

void GrapplorController::rise(float dt) {
    rigidbody->velocityX = 0.0f;
    // The climb moves the transform directly: at 100 px/s and dt 0.1 it gains 10 px a tick, so a
    // 200 px drop takes 20 ticks.
    transform->posY -= climbSpeed * dt;
    if (transform->posY > homeY) return;
    // Snaps to homeY so an overshoot does not leave it above its patrol height, then resumes the
    // saved walk and turn timing.
    transform->posY = homeY;
    rigidbody->velocityY = 0.0f;
    rigidbody->velocityX = savedVelocityX;
    turnTimer = savedTurnTimer;
    rising = false;
}

void GrapplorController::patrol(float dt) {
    lanzarRayos();
    Debug::Log("NO BAJANDO");
    turnTimer -= dt;
    if (turnTimer <= 0.0f) {
        turnTimer = turnTime;
        rigidbody->velocityX = -rigidbody->velocityX;
    }
    rayTimer -= dt;
    if (rayTimer <= 0.0f) {
        // Rays are off at first and after each attack until this timer, which counts only patrol
        // time, next runs out.
        canRay = true;
        rayTimer = rayTime;
    }
    // Only tested here: one shot dead mid-drop dies once back at its patrol height.
    if (isDead()) death();
}

void GrapplorController::lanzarRayos() {
    // A sighting counts only when a drop may start; the rays walk every
    // collider of the scene, so they are not cast for nothing.
    if (descending || clawing || rising || !canRay) return;
    static const std::vector<std::string> hero = {"Player"};
    for (const float side : {rayOffset, -rayOffset}) {
        const Ray ray({transform->posX + side, transform->posY}, {0.0f, 1.0f});
        // Two rays run straight down, 40 px either side of the body and up to 300 px long,
        // matching only "Player"; the first hit starts the drop.
        if (!RayCastManager::raycast(ray, entityManager, rayReach, hero)) continue;
        descending = true;
        savedTurnTimer = turnTimer;
        savedVelocityX = rigidbody->velocityX;
        return;
    }
}

GrapplorControllerParameters GrapplorControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("GrapplorController", entityManager, EnemyComponent::TARH)};
}
