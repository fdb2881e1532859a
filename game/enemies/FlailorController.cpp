/*
 * Runs the flail enemy, which owns kPieces FlailorBall entities spawned at its position in start:
 * piece 0 is the ball and the rest are chain links. Idle builds up readiness, and a hero in reach
 * starts the "charge" animation, whose frame 3 throws every piece at the hero and opens the
 * Flailor to shots. When the ball returns it calls collect; the "collect" animation hides the
 * pieces at frame 0 and ends at frame 2, after which Attack falls back to Idle.
 */
#include "enemies/FlailorController.h"

#include <cmath>
#include <stdexcept>

#include "EntityManager.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "enemies/FlailorBall.h"

FlailorController::FlailorController(const FlailorControllerParameters& p) : EnemyComponent(p) {
    collect = [this] {
        setBool("isAttacking", false);
        // The Flailor can be shot only from the throw until the ball comes back.
        vulnerable = false;
        setBool("isCollecting", true);
    };
    callbackCollisionEnter = [this](Collider* other, CollisionResult) {
        if (vulnerable) takeShot(other, Log::None);
    };
}

void FlailorController::start() {
    collider = installCollisionEnter(callbackCollisionEnter);
    if (!collider) throw std::runtime_error("FlailorController requires a Collider component");
    requireIA("FlailorController requires a ClassicIAComponent component");
    loadSound(swingSound, "sound_effects/enemies/FlailorSwing.wav");
    animator->addFrameTrigger("charge", 3, [this] {
        setBool("isCharging", false);
        setBool("isAttacking", true);
        atacar();
        vulnerable = true;
        ready = false;
    });
    animator->addFrameTrigger("collect", 0, [this] {
        // Frame 0 of "collect" pulls every piece back onto the body, stops it, hides it and
        // deactivates it.
        for (int i = 0; i < kPieces; ++i) {
            FlailorBall* piece = ball(i);
            if (!piece) continue;
            piece->setPosition(transform->posX, transform->posY);
            piece->setVelocity(0.0f, 0.0f);
            piece->desaparecer();
        }
    });
    // isCollecting is the last flag that the Attack to Idle condition waits for.
    animator->addFrameTrigger("collect", 2, [this] { setBool("isCollecting", false); });
    setup_ia();
    instanciarArma();
}

void FlailorController::update(float) { findPlayer(); }

FlailorBall* FlailorController::ball(int i) const {
    // Returns null for an index outside balls or for an entity without a FlailorBall.
    if (i < 0 || i >= static_cast<int>(balls.size())) return nullptr;
    return entityManager->getComponent<FlailorBall>(balls[static_cast<std::size_t>(i)]);
}

void FlailorController::instanciarArma() {
    for (int i = 0; i < kPieces; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // A start used to spawn a fresh set each time, leaving the old pieces
        // behind with live colliders: spawn once, replace only what is gone.
        if (slot == balls.size() || !entityManager->hasEntity(balls[slot])) {
            const EntityId id = spawnAt(ballPrefab, *entityManager, transform->posX, transform->posY);
            if (slot == balls.size())
                balls.push_back(id);
            else
                balls[slot] = id;
        }
        FlailorBall* piece = ball(i);
        if (!piece) continue;  // not a piece: nothing to drive
        // A piece out on a throw comes back by itself and reports as usual.
        if (!piece->active) {
            piece->setPosition(transform->posX, transform->posY);
            piece->setVelocity(0.0f, 0.0f);
            piece->desaparecer();
        }
        // The callback is installed again on every call, replacing the previous one; whileAlive
        // keeps a ball that outlives the Flailor from calling into it.
        if (i == 0)
            piece->setCallback(whileAlive([this] { collect(); }));
        else
            piece->setChain();
    }
}

void FlailorController::atacar() {
    float dx = 0.0f, dy = 0.0f;
    // A hero gone since the charge began leaves no direction: the pieces
    // appear beside the Flailor, as for a hero standing on it.
    if (Transform* hero = findPlayer()) {
        dx = hero->posX - transform->posX;
        dy = hero->posY - transform->posY;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Unit direction: a hero 90 px right and 120 px up (dy -120) gives (0.6, -0.8).
        if (length > 0.0f) {
            dx /= length;
            dy /= length;
        }
    }
    // The pieces appear 30 px out on the facing side.
    const float side = flip() == 1 ? 30.0f : -30.0f;
    for (int i = 0; i < kPieces; ++i) {
        FlailorBall* piece = ball(i);
        if (!piece) continue;
        // Each later piece is speedStep slower, so over the same travel time the links stop short
        // of the ball and string out behind it.
        const float speed = ballSpeed - speedStep * static_cast<float>(i);
        // setVelocity also restarts the outward leg, and aparecer resets the leg timer, so a throw
        // always starts fresh.
        piece->setVelocity(speed * dx, speed * dy);
        piece->setPosition(transform->posX + side, transform->posY);
        piece->aparecer();
    }
    playSound(swingSound);
}

void FlailorController::death() {
    deathRoutine();
    // The pieces are separate entities, so they are deleted explicitly after the Flailor's own
    // entity.
    for (EntityId id : balls) entityManager->deleteEntity(id);
}

bool FlailorController::heroInReach() {
    // Both readiness and reach are needed; the turn toward the hero happens only when the hero is
    // in reach.
    if (!ready || !faceHeroWithin(range)) return false;
    setBool("isCharging", true);
    return true;
}

void FlailorController::setup_ia() {
    ia->setInitialState("Idle");
    ia->registerAction("Idle", [this](EntityManager*, float dt) {
        readyTimer += dt;
        if (readyTimer < readyDelay) return;
        ready = true;
        readyTimer = 0.0f;
    });
    ia->registerAction("Attack", [](EntityManager*, float) {});
    ia->registerAction("Death", [this](EntityManager*, float) { death(); });
    ia->registerCondition("Idle", "Attack", [this](EntityManager*, float) { return heroInReach(); });
    ia->registerCondition("Attack", "Idle", [this](EntityManager*, float) {
        // All three flags must be false, so Attack lasts through the charge, the throw, the return
        // and the collect.
        return !getBool("isAttacking") && !getBool("isCharging") && !getBool("isCollecting");
    });
    for (const char* from : {"Idle", "Attack"})
        ia->registerCondition(from, "Death", [this](EntityManager*, float) { return isDead(); });
}

FlailorControllerParameters FlailorControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("FlailorController", entityManager, EnemyComponent::TARH)};
}
