/*
 * Collects the three sibling components every ice boss piece needs from the entity last created,
 * failing with the loader's error on the first one absent.
 */
#include "GlaciorPiece.h"

#include "Rigidbody.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"

GlaciorPieceParameters GlaciorPieceParameters::take(const std::string& owner, EntityManager& entityManager) {
    auto* transform = requireSibling<Transform>(entityManager, owner, "Transform");
    auto* animator = requireSibling<AnimatorComponent>(entityManager, owner, "AnimatorComponent");
    auto* rigidbody = requireSibling<Rigidbody>(entityManager, owner, "Rigidbody");
    return GlaciorPieceParameters(transform, &entityManager, animator, rigidbody);
}
