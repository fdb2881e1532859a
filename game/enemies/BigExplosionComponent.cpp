/*
 * Schedules the blast's lifetime on animator frames of the bigExplosion state. start loads the
 * shared explosion sound and registers three frame triggers: one plays the sound, one zeroes the
 * collider's scale and one deletes the entity. The loader takes Transform and AnimatorComponent
 * from the entity returned by getLast.
 */
#include "BigExplosionComponent.h"

#include <stdexcept>

#include "AudioManager.h"
#include "EntityManager.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "enemies/ExplosionSound.h"
#include "physics/Collider.h"

BigExplosionComponent::BigExplosionComponent(const BigExplosionParameters& p)
    : transform(p.transform), entityManager(p.entityManager), animator(p.animator) {}

void BigExplosionComponent::start() {
    audio = AudioManager::getInstance();
    audio->loadSound(ExplosionSound::key, ExplosionSound::file);
    collider = entityManager ? entityManager->getComponent<Collider>(entityId) : nullptr;
    // Without an animator no trigger is registered, so this component neither plays the sound nor
    // deletes the entity.
    if (!animator) return;
    animator->addFrameTrigger(state, removeFrame, [this] {
        if (entityManager) entityManager->deleteEntity(entityId);
    });
    animator->addFrameTrigger(state, shrinkFrame, [this] {
        if (!collider) return;
        collider->scaleX = 0.0f;
        collider->scaleY = 0.0f;
    });
    animator->addFrameTrigger(state, soundFrame, [this] { audio->playSound(ExplosionSound::key, 0, -1); });
}

BigExplosionParameters BigExplosionLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    const EntityId id = entityManager.getLast();
    auto* transform = entityManager.getComponent<Transform>(id);
    // A missing sibling throws at load time and names the component that is absent.
    if (!transform) throw std::runtime_error("BigExplosionComponent requires a Transform component");
    auto* animator = entityManager.getComponent<AnimatorComponent>(id);
    if (!animator) throw std::runtime_error("BigExplosionComponent requires a AnimatorComponent component");
    return BigExplosionParameters(transform, &entityManager, animator);
}
