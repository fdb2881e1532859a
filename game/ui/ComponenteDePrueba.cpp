/*
 * Casts the test ray on each update and keeps how far it got, then draws that length through the
 * first Camera found among the scene's entities. The loader supplies the entity's Transform and
 * the manager that the raycast searches.
 */
#include "ComponenteDePrueba.h"

#include "Camera.h"
#include "EntityManager.h"
#include "MenuSupport.h"
#include "Transform.h"
#include "physics/RaycastManager.h"

Ray ComponenteDePrueba::downward() const { return Ray({transform->posX, transform->posY}, {0.0f, 1.0f}); }

void ComponenteDePrueba::update(float) {
    // Reset to full reach first, so a frame with no hit draws the whole ray instead of keeping
    // last frame's length.
    rayLength = rayReach;
    if (auto hit = RayCastManager::raycast(downward(), manager, rayReach, {"Untagged"})) rayLength = hit->distance;
}

void ComponenteDePrueba::render(EntityManager& entityManager, SDL_Renderer* renderer) {
    for (const EntityId id : entityManager.getEntities()) {
        if (const Camera* camera = entityManager.getComponent<Camera>(id)) {
            RayCastManager::renderRay(renderer, downward(), *camera, rayLength, SDL_Color{255, 255, 255, 255});
            return;
        }
    }
}

ComponenteDePruebaParameters ComponenteDePruebaLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    auto* transform = entityManager.getComponent<Transform>(entityManager.getLast());
    return {MenuSupport::require(transform, "ComponenteDePrueba", "Transform"), &entityManager};
}
