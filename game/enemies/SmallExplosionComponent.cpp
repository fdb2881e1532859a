/*
 * Plays the small explosion through its animation. start() loads the shared explosion sound and
 * hangs two frame triggers on the "smallExplosion" state: one plays the sound and one deletes the
 * entity. The loader takes its components from the last entity created.
 */
#include "SmallExplosionComponent.h"

#include <stdexcept>

#include "AudioManager.h"
#include "Debug.h"
#include "EntityManager.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "enemies/ExplosionSound.h"

SmallExplosionComponent::SmallExplosionComponent(const SmallExplosionParameters& p)
    : transform(p.transform), entityManager(p.entityManager), animator(p.animator) {
    Debug::Log("CONSTRUCTOR DE SMALL EXPLOSION");
}

void SmallExplosionComponent::start() {
    audio = AudioManager::getInstance();
    audio->loadSound(ExplosionSound::key, ExplosionSound::file);
    Debug::Log("SMALL EXPLOSION START");
    // Without an animator, this component never removes the entity.
    if (!animator) return;
    animator->addFrameTrigger(state, removeFrame, [this] {
        if (entityManager) entityManager->deleteEntity(entityId);
    });
    // audio is set above, before any trigger can fire.
    animator->addFrameTrigger(state, soundFrame, [this] { audio->playSound(ExplosionSound::key, 0, -1); });
}

SmallExplosionParameters SmallExplosionLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    const EntityId id = entityManager.getLast();
    auto* transform = entityManager.getComponent<Transform>(id);
    // Both lookups throw std::runtime_error, so a prefab lacking either component fails at load
    // time.
    if (!transform) throw std::runtime_error("SmallExplosionComponent requires a Transform component");
    auto* animator = entityManager.getComponent<AnimatorComponent>(id);
    if (!animator) throw std::runtime_error("SmallExplosionComponent requires a AnimatorComponent component");
    return SmallExplosionParameters(transform, &entityManager, animator);
}
