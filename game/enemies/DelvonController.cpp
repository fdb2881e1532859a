/*
 * Drives the pick-axe thrower through a ClassicIAComponent with Idle, Attack, Laugh and Death
 * states. Idle counts down the throw cooldown, a hero in reach switches it to Attack, and frame 4
 * of the "attack" animation spawns the pick-axe and ends the attack. A pick-axe that reaches the
 * hero calls setHaDadoGolpe, which sends Idle to Laugh for laughTime seconds.
 */
#include "enemies/DelvonController.h"

#include "EntityManager.h"
#include "PrefabManager.h"
#include "Transform.h"
#include "ai/ClassicIAComponent.h"
#include "animation/AnimatorComponent.h"
#include "enemies/DelvonPickAxe.h"

DelvonController::DelvonController(const DelvonControllerParameters& p) : EnemyComponent(p) {
    setHaDadoGolpe = [this] { haDadoGolpe = true; };
    // Only the hero's shot tags do damage; takeShot scores any other contact as 0.
    callbackCollisionEnter = [this](Collider* other, CollisionResult) { takeShot(other, Log::None); };
}

void DelvonController::start() {
    collider = installCollisionEnter(callbackCollisionEnter);
    requireIA("DelvonController requires a ClassicIAComponent component");
    loadSound(throwSound, "sound_effects/enemies/DelvonThrow.wav");
    loadSound(laughSound, "sound_effects/enemies/DelvonLaugh.wav");
    setup_ia();
    // Frame 4 is the release: clearing isAttacking lets Attack return to Idle, and canAttack stays
    // false until Idle's cooldown runs out again.
    animator->addFrameTrigger("attack", 4, [this] {
        setBool("isAttacking", false);
        canAttack = false;
        generarPickAxe();
    });
}

void DelvonController::update(float) { findPlayer(); }

void DelvonController::generarPickAxe() {
    const EntityId id = PrefabManager::getInstance()->spawn(pickAxePrefab, *entityManager);
    auto* placed = entityManager->getComponent<Transform>(id);
    auto* axe = entityManager->getComponent<DelvonPickAxe>(id);
    // Without a Transform the spawned entity stays where the prefab put it, and no throw sound
    // plays.
    if (!placed) return;
    const float y = transform->posY - 15.0f;
    // The spawn point is 10 px out on the facing side and 15 px up: a Delvon at (200, 300) facing
    // left throws from (190, 285).
    const float x = flip() != 0 ? transform->posX + 10.0f : transform->posX - 10.0f;
    playSound(throwSound);
    if (!axe) {
        placed->posX = x;
        placed->posY = y;
        return;
    }
    // start installs the pick-axe's collision callback; setPosInicial then places it and aims it
    // at the hero.
    axe->start();
    axe->setPosInicial(Vector2D(x, y));
    // The pick-axe may land after its thrower is gone: it reaches the Delvon
    // only while the Delvon's entity exists.
    axe->setCallBackParent(whileAlive(setHaDadoGolpe));
}

bool DelvonController::heroInReach() {
    if (!canAttack || !faceHeroWithin(range)) return false;
    setBool("isAttacking", true);
    return true;
}

void DelvonController::setup_ia() {
    ia->setInitialState("Idle");
    ia->registerAction("Idle", [this](EntityManager*, float dt) {
        attackTimer += dt;
        if (attackTimer < attackCooldown) return;
        attackTimer = 0.0f;
        canAttack = true;
    });
    ia->registerAction("Attack", [](EntityManager*, float) {});
    ia->registerAction("Laugh", [this](EntityManager*, float dt) {
        laughTimer += dt;
        if (laughTimer < laughTime) return;
        laughTimer = 0.0f;
        setBool("isLaughing", false);
    });
    ia->registerAction("Death", [this](EntityManager*, float) { death(); });
    ia->registerCondition("Idle", "Attack", [this](EntityManager*, float) { return heroInReach(); });
    // This condition has side effects: it consumes the hit flag, starts the laugh and plays its
    // sound, so one landed pick-axe gives one laugh.
    ia->registerCondition("Idle", "Laugh", [this](EntityManager*, float) {
        if (!haDadoGolpe) return false;
        setBool("isLaughing", true);
        haDadoGolpe = false;
        playSound(laughSound);
        return true;
    });
    ia->registerCondition("Attack", "Idle", [this](EntityManager*, float) { return !getBool("isAttacking"); });
    ia->registerCondition("Laugh", "Idle", [this](EntityManager*, float) { return !getBool("isLaughing"); });
    for (const char* from : {"Idle", "Attack", "Laugh"})
        ia->registerCondition(from, "Death", [this](EntityManager*, float) { return isDead(); });
}

DelvonControllerParameters DelvonControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("DelvonController", entityManager, EnemyComponent::TARH)};
}
