/*
 * A passive glow that has no update of its own. Its owner positions it with mover and sets its
 * look through the animator's secondCharge flag and the sprite's alpha. aparecer shows the first
 * stage, cambiarCarga switches to the second, and desaparecer hides the glow and resets it to the
 * first stage. The loader takes the components of the most recently created entity and throws if
 * any of them is missing.
 */
#include "RovanChargeComponent.h"

#include <stdexcept>

#include "EntityManager.h"
#include "Rigidbody.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"

RovanChargeComponent::RovanChargeComponent(const RovanChargeParameters& p)
    : transform(p.transform), entityManager(p.entityManager), animator(p.animator), rigidbody(p.rigidbody) {}

void RovanChargeComponent::mover(float x, float y) {
    if (!transform) return;
    transform->posX = x;
    transform->posY = y;
}

void RovanChargeComponent::aparecer() {
    if (!animator) return;
    animator->setBool("secondCharge", false);
    if (animator->spriteRenderer) animator->spriteRenderer->alpha = 255;
}

void RovanChargeComponent::cambiarCarga() {
    if (animator) animator->setBool("secondCharge", true);
}

// The glow is hidden by alpha 0 rather than removed, and the stage is reset so that the next
// aparecer starts from the first stage.
void RovanChargeComponent::desaparecer() {
    if (!animator) return;
    if (animator->spriteRenderer) animator->spriteRenderer->alpha = 0;
    animator->setBool("secondCharge", false);
}

// Must run right after the glow entity's components are added, since it reads getLast.
RovanChargeParameters RovanChargeLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    const EntityId id = entityManager.getLast();
    auto* transform = entityManager.getComponent<Transform>(id);
    if (!transform) throw std::runtime_error("RovanChargeComponent requires a Transform component");
    auto* animator = entityManager.getComponent<AnimatorComponent>(id);
    if (!animator) throw std::runtime_error("RovanChargeComponent requires a AnimatorComponent component");
    auto* rigidbody = entityManager.getComponent<Rigidbody>(id);
    if (!rigidbody) throw std::runtime_error("RovanChargeComponent requires a Rigidbody component");
    return RovanChargeParameters(transform, &entityManager, animator, rigidbody);
}
