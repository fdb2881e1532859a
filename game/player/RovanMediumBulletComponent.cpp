/*
 * Builds the medium shot as a RovanShotComponent styled to disappear on frame 5 of "impact", log
 * its own impact line and mirror its sprite. The loader takes the shot's parts from the entity
 * being built.
 */
#include "RovanMediumBulletComponent.h"

RovanMediumBulletComponent::RovanMediumBulletComponent(const RovanMediumBulletParameters& p)
    : RovanShotComponent(p, Style{5, "IMPACTO BALA MEDIA", true}) {}

RovanMediumBulletParameters RovanMediumBulletComponentLoader::fromJSON(const nlohmann::json&,
                                                                  EntityManager& entityManager) {
    return RovanMediumBulletParameters(RovanShotComponent::siblings("RovanMediumBulletComponent", entityManager));
}
