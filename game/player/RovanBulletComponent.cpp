/*
 * The plain shot: all of its behaviour comes from RovanShotComponent with a fixed Style, and its
 * loader gathers sibling components through RovanShotComponent::siblings.
 */
#include "RovanBulletComponent.h"

RovanBulletComponent::RovanBulletComponent(const RovanBulletParameters& p)
    : RovanShotComponent(p, Style{2, "IMPACTO BALA", false}) {}

RovanBulletParameters RovanBulletComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return RovanBulletParameters(RovanShotComponent::siblings("RovanBulletComponent", entityManager));
}
