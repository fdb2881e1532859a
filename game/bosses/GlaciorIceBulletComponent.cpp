/*
 * The boss's ice breath. At a set animation frame it spawns a "glaciorFrostling" prefab beside
 * itself in its facing direction. It shares a counter through `breathCounter` so that one breath
 * makes no more than `sculpturesPerBreath` sculptures.
 */
#include "GlaciorIceBulletComponent.h"

#include "PrefabManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"
#include "bosses/GlaciorFrostlingComponent.h"

GlaciorIceBulletComponent::GlaciorIceBulletComponent(const GlaciorIceBulletParameters& p)
    : transform(p.transform), entityManager(p.entityManager), animator(p.animator), rigidbody(p.rigidbody) {}

void GlaciorIceBulletComponent::start() {
    // The trigger fires on frame `sculptureFrame` of `state`, so the number of sculptures depends
    // on how often that frame is reached and on the shared counter.
    if (animator) animator->addFrameTrigger(state, sculptureFrame, [this] { spawnSculpture(); });
    if (rigidbody) {
        rigidbody->velocityX = 0.0f;
        rigidbody->velocityY = 0.0f;
    }
}

// The counter is read through a pointer, so every spawn of the same breath sees the same count.
// Each sculpture lands one `sculptureStep` further out than the last: the first at one step from
// the breath, the second at two.
void GlaciorIceBulletComponent::spawnSculpture() {
    int& made = *breathCounter;
    if (made >= sculpturesPerBreath || !entityManager || !transform) return;
    const EntityId id = PrefabManager::getInstance()->spawn("glaciorFrostling", *entityManager);
    if (auto* placed = entityManager->getComponent<Transform>(id)) {
        const float offset = sculptureStep * static_cast<float>(made + 1);
        placed->posX = transform->posX + (facingRight ? offset : -offset);
        placed->posY = transform->posY;
        if (auto* sculpture = entityManager->getComponent<GlaciorFrostlingComponent>(id)) {
            sculpture->facingRight = facingRight;
            // Start is run again after the direction is copied, so the new sculpture flips its
            // sprite to match.
            sculpture->start();
        }
    }
    // The count rises even when the spawned entity lacks a Transform, so a failed placement still
    // uses up one of the breath's sculptures.
    ++made;
}

GlaciorIceBulletParameters GlaciorIceBulletComponentLoader::fromJSON(const nlohmann::json&,
                                                                     EntityManager& entityManager) {
    return GlaciorIceBulletParameters(GlaciorPieceParameters::take("GlaciorIceBulletComponent", entityManager));
}
