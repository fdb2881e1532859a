/*
 * Drives the Mineflit through a ClassicIAComponent state machine. start() hooks up collision,
 * sound and the charge animation trigger, then registers the states; update() only advances the
 * burst and cooldown timers that the state conditions read. The Shoot action calls shoot() every
 * frame it runs: the first call only starts charging, and frame 3 of "charge" sets "isShooting" so
 * that later calls drop mines. crearMina() spawns, launches and counts each mine, and a full count
 * ends the burst.
 */
#include "enemies/MineflitController.h"

#include "Debug.h"
#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "enemies/MineflitMineComponent.h"

MineflitController::MineflitController(const MineflitControllerParameters& p) : EnemyComponent(p) {
    // Every contact goes to takeShot at level L4; whether it hurts depends on what the other
    // collider is.
    callbackCollisionEnter = [this](Collider* other, CollisionResult) { takeShot(other, Log::L4); };
}

void MineflitController::start() {
    installCollisionEnter(callbackCollisionEnter);
    // Checked before setup_ia(), which calls ia directly.
    requireIA("Mineflit requires a ClassicIAComponent component");
    loadSound(dropSound, "sound_effects/enemies/MineflitDrop.wav");
    if (animator)
        animator->addFrameTrigger("charge", 3, [this] {
            setBool("isCharging", false);
            setBool("isShooting", true);
        });
    setup_ia();
}

void MineflitController::update(float dt) {
    findPlayer();
    if (bursting) mineTimer += dt;
    if (coolingDown) cooldownTimer += dt;
    // The timer only runs while coolingDown; reaching shotCooldown (10 s) clears the flag and
    // restarts the count from 0.
    if (cooldownTimer >= shotCooldown) {
        coolingDown = false;
        cooldownTimer = 0.0f;
    }
}

// True when a hero is found and own x minus hero x is at most range; e.g. own x 600, hero x 200,
// flyRange 450 gives 400 ≤ 450, true.
bool MineflitController::heroWithin(float range) {
    Transform* hero = findPlayer();
    return hero && transform && transform->posX - hero->posX <= range;
}

void MineflitController::setup_ia() {
    Debug::Log("Setup IA");
    ia->setInitialState("Idle");
    // Builds an action that holds the horizontal speed at vx each time the state runs; Fly uses
    // -flySpeed, so it only ever moves toward smaller x.
    auto hold = [this](float vx) {
        return [this, vx](EntityManager*, float) {
            if (rigidbody) rigidbody->velocityX = vx;
        };
    };
    ia->registerAction("Idle", hold(0.0f));
    ia->registerAction("Fly", hold(-flySpeed));
    ia->registerAction("Shoot", [this](EntityManager*, float) {
        if (rigidbody) rigidbody->velocityX = 0.0f;
        shoot();
    });
    ia->registerAction("Death", [this](EntityManager*, float) { death(); });
    ia->registerCondition("Idle", "Fly", [this](EntityManager*, float) { return heroWithin(flyRange); });
    ia->registerCondition("Fly", "Shoot",
                          [this](EntityManager*, float) { return heroWithin(shootRange) && !coolingDown; });
    ia->registerCondition("Shoot", "Fly", [this](EntityManager*, float) { return mineCount >= maxMines; });
    // Death can be reached from Fly and Shoot but not from Idle.
    for (const char* from : {"Fly", "Shoot"})
        ia->registerCondition(from, "Death", [this](EntityManager*, float) { return isDead(); });
    Debug::Log("Setup IA Done");
}

void MineflitController::shoot() {
    coolingDown = true;
    setBool("isCharging", true);
    // Only the first burst waits for the charge: nothing clears "isShooting".
    if (!getBool("isShooting")) return;
    bursting = true;
    Transform* hero = findPlayer();
    if (!hero || !transform) return;
    const float side = hero->posX > transform->posX ? 1.0f : -1.0f;
    // The n-th mine flies at n × mineStep toward the hero, so three mines fly at 50, 100 and 150,
    // and after the first they are at least mineInterval (1 s) apart.
    if (mineCount == 0) {
        crearMina(mineStep * side);
    } else if (mineCount < maxMines) {
        if (mineTimer >= mineInterval) {
            crearMina(static_cast<float>(mineCount + 1) * mineStep * side);
            mineTimer = 0.0f;
        }
    } else {
        // One more call after the last mine resets the burst, so the next burst starts from a
        // count of 0.
        bursting = false;
        mineCount = 0;
        mineTimer = 0.0f;
    }
}

void MineflitController::crearMina(float vx) {
    if (entityManager && transform) {
        // Spawned at its own x and mineDrop (20) further along y.
        const EntityId id = spawnAt("mineflitmine", *entityManager, transform->posX, transform->posY + mineDrop);
        if (entityManager->getComponent<Transform>(id)) {
            if (auto* mine = entityManager->getComponent<MineflitMineComponent>(id)) mine->start();
            if (auto* body = entityManager->getComponent<Rigidbody>(id)) body->velocityX = vx;
        }
        playSound(dropSound);
    }
    // Counted even when nothing could be spawned, so a burst still reaches maxMines.
    ++mineCount;
}

// The JSON is ignored; the parameters are the sibling components gathered by
// EnemyComponent::siblings.
MineflitControllerParameters MineflitControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("MineflitController", entityManager, EnemyComponent::TARH)};
}
