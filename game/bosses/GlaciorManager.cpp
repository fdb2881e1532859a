/*
 * Builds the ice stage manager's parameters from the entity store alone; the JSON is unused.
 */
#include "GlaciorManager.h"

GlaciorManagerParameters GlaciorManagerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return GlaciorManagerParameters(&entityManager);
}
