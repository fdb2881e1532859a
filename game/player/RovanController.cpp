#include "RovanController.h"

#include <cmath>
#include <stdexcept>

#include "EntityManager.h"
#include "HealthComponent.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "animation/AnimatorComponent.h"

RovanController* RovanController::instance = nullptr;
std::vector<RovanController::DeletionCallback> RovanController::deletionCallbacks;

RovanController::RovanController(const RovanControllerParameters& p)
    : entityManager(p.entityManager), transform(p.transform), animator(p.animator), rigidbody(p.rigidbody),
      health(p.health) {
    instance = this;
}

RovanController::~RovanController() {
    // An older hero kept alive elsewhere must not clear the live one.
    if (instance == this) destroyInstance();
}

RovanController* RovanController::getInstance() { return instance; }

RovanController* RovanController::getInstance(DeletionCallback callback) {
    if (callback && instance) deletionCallbacks.push_back(std::move(callback));
    return instance;
}

void RovanController::destroyInstance() {
    instance = nullptr;
    // Callbacks may ask for the hero again; run a detached list.
    std::vector<DeletionCallback> callbacks;
    callbacks.swap(deletionCallbacks);
    for (auto& callback : callbacks)
        if (callback) callback();
}

Vector2D RovanController::normalize(const Vector2D& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(length > 0.0f) || !std::isfinite(length)) return Vector2D{0.0f, 0.0f};
    return Vector2D{v.x / length, v.y / length};
}

Vector2D RovanController::getTangent(const Vector2D& n) {
    Vector2D t{-n.y, n.x};
    if (t.x < 0.0f) t = Vector2D{-t.x, -t.y};
    return t;
}

void RovanController::start() {}
void RovanController::update(float) {}

void RovanController::addHealth(float amount) {
    if (health) health->heal(amount);
}

float RovanController::checkHealth() const { return health ? health->getCurrentHealth() : 0.0f; }

void RovanController::removeRovan() {
    if (entityManager) entityManager->deleteEntity(entityId);
}

RovanControllerParameters RovanControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    const EntityId id = entityManager.getLast();
    auto* transform = entityManager.getComponent<Transform>(id);
    if (!transform) throw std::runtime_error("RovanController requires a Transform component");
    auto* animator = entityManager.getComponent<AnimatorComponent>(id);
    if (!animator) throw std::runtime_error("RovanController requires a AnimatorComponent component");
    auto* rigidbody = entityManager.getComponent<Rigidbody>(id);
    if (!rigidbody) throw std::runtime_error("RovanController requires a Rigidbody component");
    auto* health = entityManager.getComponent<HealthComponent>(id);
    if (!health) throw std::runtime_error("RovanController requires a HealthComponent component");
    return RovanControllerParameters(transform, &entityManager, animator, rigidbody, health);
}
