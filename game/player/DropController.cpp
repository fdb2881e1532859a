/*
 * Runs a pickup. start() draws one random number, installs the touch callback and lets
 * chooseKind() pick the kind or remove the drop. update() deletes it after lifetime (7 s), and
 * pickUp() heals the hero on contact and removes it. The hero is found through a HeroLink bound to
 * the same EntityManager.
 */
#include "DropController.h"

#include <stdexcept>
#include <string>

#include "AudioManager.h"
#include "Debug.h"
#include "RandomSource.h"
#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "physics/Collider.h"
#include "player/RovanController.h"

DropController::DropController(const DropControllerParameters& p)
    : transform(p.transform), entityManager(p.entityManager), animator(p.animator), rigidbody(p.rigidbody),
      hero(p.entityManager), engine(RandomSource::nextSeed()) {
    onCollisionEnter = [this](Collider* other, CollisionResult) { pickUp(other); };
}

void DropController::start() {
    audio = AudioManager::getInstance();
    audio->loadSound("drop", "sound_effects/rovan/LifeGain.wav");
    const float r = distribution(engine);
    collider = entityManager ? entityManager->getComponent<Collider>(entityId) : nullptr;
    // The callback is copied into the collider.
    if (collider) collider->onCollisionEnter = onCollisionEnter;
    Debug::Log("Random: " + std::to_string(r));
    chooseKind(r);
    active = true;
}

void DropController::chooseKind(float r) {
    struct Kind {
        float probability;
        bool* flag;
        const char* parameter;
    };
    const Kind kinds[] = {
        {smallLifeProbability, &isSmallLife, "isSmallLife"}, {bigLifeProbability, &isBigLife, "isBigLife"},
        {smallAmmoProbability, &isSmallAmmo, "isSmallAmmo"}, {bigAmmoProbability, &isBigAmmo, "isBigAmmo"},
        {heartProbability, &isHeart, "isHeart"},             {extraLifeProbability, &isExtraLife, "isExtraLife"},
    };
    // Thresholds are cumulative: small life [0, 0.4), big life [0.4, 0.67), the three
    // zero-probability kinds empty, extra life [0.67, 0.72). For example, r 0.5 gives big life and
    // r 0.8 falls through.
    double threshold = 0.0;  // summed in double so the edges fall where the table puts them
    for (const Kind& kind : kinds) {
        threshold += kind.probability;
        if (r < threshold) {
            *kind.flag = true;
            if (animator) animator->setBool(kind.parameter, true);
            return;
        }
    }
    // A roll past every threshold (0.72 and up with these values) leaves no drop.
    if (entityManager) entityManager->deleteEntity(entityId);
}

void DropController::update(float dt) {
    if (!active) return;
    elapsed += dt;
    if (elapsed >= lifetime && entityManager) entityManager->deleteEntity(entityId);
}

RovanController* DropController::findPlayer() { return hero.get(); }

void DropController::pickUp(Collider* other) {
    if (!other || other->getTag() != "Player") return;
    // Plays before the hero lookup, so a touch with no hero found still sounds but keeps the drop.
    audio->playSound("drop", 0, -1);
    RovanController* player = findPlayer();
    if (!player) return;
    if (isSmallLife)
        player->addHealth(30.0f);
    else if (isBigLife)
        player->addHealth(75.0f);
    entityManager->deleteEntity(entityId);
}

DropControllerParameters DropControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    // Components come from the last entity created; each missing one throws std::runtime_error.
    const EntityId id = entityManager.getLast();
    auto* transform = entityManager.getComponent<Transform>(id);
    if (!transform) throw std::runtime_error("DropController requires a Transform component");
    auto* animator = entityManager.getComponent<AnimatorComponent>(id);
    if (!animator) throw std::runtime_error("DropController requires a AnimatorComponent component");
    auto* rigidbody = entityManager.getComponent<Rigidbody>(id);
    if (!rigidbody) throw std::runtime_error("DropController requires a Rigidbody component");
    return DropControllerParameters(transform, &entityManager, animator, rigidbody);
}
