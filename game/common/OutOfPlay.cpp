/*
 * Measures a point against a box centred on the camera's target, 400 by 300 either side, widened
 * by the class margins. removeIfOut deletes an entity whose Transform lies outside that box. An
 * entity without a Transform is kept, as is everything when the camera has no target.
 */
#include "OutOfPlay.h"

#include <cmath>
#include <memory>

#include "Camera.h"
#include "EntityManager.h"
#include "Transform.h"

namespace {
constexpr float halfViewWidth = 400.0f;
constexpr float halfViewHeight = 300.0f;
}  // namespace

bool OutOfPlay::isOut(EntityManager& entities, float x, float y) {
    std::shared_ptr<Camera> camera;
    entities.findComponent<Camera>(camera);
    if (!camera || !camera->target) return false;
    const float dx = std::fabs(x - camera->target->posX);
    const float dy = std::fabs(y - camera->target->posY);
    // NaN positions compare false above; treat them as gone too.
    if (std::isnan(dx) || std::isnan(dy)) return true;
    // The test is strictly greater: with the target at x 1000, a point at x 2200 is exactly 400 +
    // 800 away and stays, while x 2201 is out.
    return dx > halfViewWidth + marginX || dy > halfViewHeight + marginY;
}

bool OutOfPlay::removeIfOut(EntityManager& entities, EntityId entity) {
    auto* transform = entities.getComponent<Transform>(entity);
    if (!transform || !isOut(entities, transform->posX, transform->posY)) return false;
    entities.deleteEntity(entity);
    return true;
}
