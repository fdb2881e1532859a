/*
 * Builds the strong shot as a RovanShotComponent styled to disappear on frame 5 of "impact", log
 * "IMPACTO BALA" and mirror its sprite. The loader takes the parts from the entity being built.
 */
#include "RovanStrongBulletComponent.h"

RovanStrongBulletComponent::RovanStrongBulletComponent(const RovanStrongBulletParameters& p)
    : RovanShotComponent(p, Style{5, "IMPACTO BALA", true}) {}

RovanStrongBulletParameters RovanStrongBulletComponentLoader::fromJSON(const nlohmann::json&,
                                                                  EntityManager& entityManager) {
    return RovanStrongBulletParameters(RovanShotComponent::siblings("RovanStrongBulletComponent", entityManager));
}
