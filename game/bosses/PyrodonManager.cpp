/*
 * Builds the fire stage manager's parameters from the entity store only.
 */
#include "bosses/PyrodonManager.h"

PyrodonManagerParameters PyrodonManagerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return PyrodonManagerParameters(&entityManager);
}
