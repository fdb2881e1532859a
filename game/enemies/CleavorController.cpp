/*
 * Drives the builder through Charge, Idle, Attack and Death, with actions and conditions from
 * setup_ia. Charge asks the base for blocks and waits until both are placed. Idle waits for
 * mayAttack or, after chargeDelay seconds with a short stack, charges again. Attack starts the
 * attack animation, whose frame triggers throw the bottom block on frame 3 and end the attack on
 * frame 7. start places the base before registering states, so the initial Charge already finds
 * it.
 */
#include "enemies/CleavorController.h"

#include "EntityManager.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "enemies/BaseComponent.h"

CleavorController::CleavorController(const CleavorControllerParameters& p) : EnemyComponent(p) {
    callbackCollisionEnter = [this](Collider* other, CollisionResult) { takeShot(other, Log::L3); };
}

void CleavorController::start() {
    instanciarBase();
    collider = installCollisionEnter(callbackCollisionEnter);
    requireIA("Cleavor requires a ClassicIAComponent component");
    loadSound(throwSound, "sound_effects/enemies/CleavorThrow.wav");
    if (animator) {
        animator->addFrameTrigger("attack", 3, [this] {
            if (!base || !base->hayBloques()) return;
            playSound(throwSound);
            base->attack();
        });
        animator->addFrameTrigger("attack", 7, [this] { attackDone = true; });
        animator->addFrameTrigger("attack", 8, [this] { setBool("isAttacking", false); });
    }
    setup_ia();
}

void CleavorController::instanciarBase() {
    if (!entityManager) return;
    // The base is respawned when it was never made or when its entity is gone from the manager.
    if (!base || !entityManager->hasEntity(baseEntity)) {
        baseEntity = spawnAt(basePrefab, *entityManager, 0.0f, 0.0f);
        base = entityManager->getComponent<BaseComponent>(baseEntity);
    }
    auto* placed = entityManager->getComponent<Transform>(baseEntity);
    if (!placed || !transform) return;
    // A builder at (500, 200) puts the base at (422, 230), whose levels then become 189 and 148.
    placed->posX = transform->posX - 78.0f;
    placed->posY = transform->posY + 30.0f;
    // Its levels follow its new place while it holds no block.
    if (base && !base->hayBloques()) base->start();
}

void CleavorController::update(float dt) {
    findPlayer();
    // Charge time accrues only while the stack lacks a block; attack time accrues only on turns
    // that need no full stack.
    if (base && !base->bloquesLenos()) chargeTimer += dt;
    if (!needsFullStack) attackTimer += dt;
}

void CleavorController::charge() {
    canAct = false;
    if (!base) return;
    // Two calls fill an empty stack; with one block left, the second call returns early because
    // the stack is already full.
    base->crearBloque();
    base->crearBloque();
}

void CleavorController::attack() {
    canAct = false;
    attackDone = false;
    setBool("isAttacking", true);
    // Alternates the attack kinds: after a full-stack attack, the next one may come through the
    // cooldown path with the single block left.
    needsFullStack = !needsFullStack;
}

bool CleavorController::stackStalled() const { return base && !base->bloquesLenos() && !base->blocksMoving(); }

bool CleavorController::mayAttack() {
    if (!base) return false;
    Transform* hero = findPlayer();
    // dx is the builder's x minus the hero's, so a hero to the right gives a negative dx that also
    // passes the range test; with no hero, dx is 0.
    const float dx = hero && transform ? transform->posX - hero->posX : 0.0f;
    if (dx <= range && base->bloquesColocados()) return true;
    // attackTimer is reset only when this path is taken.
    if (!needsFullStack && base->hayBloques() && attackTimer >= attackCooldown) {
        attackTimer = 0.0f;
        return true;
    }
    return false;
}

void CleavorController::setup_ia() {
    ia->setInitialState("Charge");
    ia->registerAction("Idle", [this](EntityManager*, float) {
        canAct = true;
        setBool("isAttacking", false);
        setBool("isLaughing", false);
    });
    ia->registerAction("Charge", [this](EntityManager*, float) {
        // canAct limits charging to once per stay in Charge, except when stackStalled calls for
        // another round.
        if (canAct || stackStalled()) charge();
    });
    ia->registerAction("Attack", [this](EntityManager*, float) {
        if (canAct) attack();
    });
    ia->registerAction("Death", [this](EntityManager*, float) { death(); });
    ia->registerCondition("Charge", "Idle", [this](EntityManager*, float) { return base && base->bloquesColocados(); });
    ia->registerCondition("Idle", "Attack", [this](EntityManager*, float) { return mayAttack(); });
    ia->registerCondition("Attack", "Idle", [this](EntityManager*, float) { return attackDone; });
    ia->registerCondition("Idle", "Charge", [this](EntityManager*, float) {
        if (chargeTimer < chargeDelay) return false;
        chargeTimer = 0.0f;
        return true;
    });
    for (const char* from : {"Idle", "Attack", "Charge"})
        ia->registerCondition(from, "Death", [this](EntityManager*, float) { return isDead(); });
}

CleavorControllerParameters CleavorControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("CleavorController", entityManager, EnemyComponent::TARH)};
}
