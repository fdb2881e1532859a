/*
 * Holds the storm still and schedules its removal. start() zeroes its velocity and, if the
 * animator's current state has frames, hooks that state's last frame to delete the entity.
 */
#include "GlaciorBlizzardComponent.h"

#include "Rigidbody.h"
#include "animation/AnimatorComponent.h"

GlaciorBlizzardComponent::GlaciorBlizzardComponent(const GlaciorBlizzardParameters& p)
    : transform(p.transform), entityManager(p.entityManager), animator(p.animator), rigidbody(p.rigidbody) {}

void GlaciorBlizzardComponent::start() {
    if (rigidbody) {
        rigidbody->velocityX = 0.0f;
        rigidbody->velocityY = 0.0f;
    }
    if (!animator) return;
    const auto state = animator->stateMachine.states.find(animator->currentState());
    if (state == animator->stateMachine.states.end() || state->second.frames.empty()) return;
    // A state with 8 frames hooks frame 7; an unknown state or a state with no frames means the
    // storm never removes itself.
    const int last = static_cast<int>(state->second.frames.size()) - 1;
    animator->addFrameTrigger(state->first, last, [this] {
        if (entityManager) entityManager->deleteEntity(entityId);
    });
}

GlaciorBlizzardParameters GlaciorBlizzardComponentLoader::fromJSON(const nlohmann::json&,
                                                                   EntityManager& entityManager) {
    return GlaciorBlizzardParameters(GlaciorPieceParameters::take("GlaciorBlizzardComponent", entityManager));
}
