/*
 * Makes the igloo spawn Glissers. Each update, while the hero is within range horizontally, a
 * timer counts toward spawnInterval and sends one out on the hero's side; spawnGlisser starts it
 * and points it. Once dead, the igloo switches to its ruin and returns at the top of every later
 * update.
 */
#include "enemies/IglooController.h"

#include <stdexcept>

#include "Debug.h"
#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "enemies/GlisserController.h"

IglooController::IglooController(const IglooControllerParameters& p) : EnemyComponent(p) {
    // An empty handler, installed in start, so contact does nothing to the igloo.
    onCollisionEnter = [](Collider*, CollisionResult) {};
}

void IglooController::start() {
    collider = installCollisionEnter(onCollisionEnter);
    if (!collider) throw std::runtime_error("IglooController requires a Collider component");
    loadSound(spawnSound, "sound_effects/enemies/IglooSpawn.wav");
    loadSound(collapseSound, "sound_effects/enemies/IglooCollapse.wav");
}

void IglooController::update(float dt) {
    if (destroyed) return;
    Transform* hero = findPlayer();
    if (isDead()) {
        destroyed = true;
        setBool("isDestroyed", true);
        if (transform) transform->posY += ruinDrop;
        if (collider) collider->scaleY = ruinScaleY;
        playSound(collapseSound);
    }
    if (!hero || !transform) return;
    const float dx = hero->posX - transform->posX;
    heroInRange = dx >= -range && dx <= range;
    if (!heroInRange) return;
    // The timer keeps its count while the hero is out of range: 3 s in range, a walk out, then 1 s
    // back in sends a flyer. A hero at dx 0 gets it on the left.
    spawnTimer += dt;
    if (spawnTimer >= spawnInterval) {
        spawnTimer = 0.0f;
        spawnGlisser(dx > 0.0f);
    }
}

void IglooController::spawnGlisser(bool right) {
    if (!entityManager || !transform) return;
    const float x = transform->posX + (right ? spawnOffset : -spawnOffset);
    const EntityId id = spawnAt("glisser", *entityManager, x, transform->posY);
    if (auto* body = entityManager->getComponent<Rigidbody>(id)) body->velocityX = right ? launchSpeed : -launchSpeed;
    playSound(spawnSound);
    auto* glisser = entityManager->getComponent<GlisserController>(id);
    if (!glisser) {
        if (!warnedNoController)
            Debug::Warning("IglooController: the \"glisser\" prefab has no GlisserController; its flyers are sent "
                           "out without being started");
        warnedNoController = true;
        return;
    }
    // Started here by hand, then pointed: setDirection gives the dash side and the sprite flip.
    glisser->start();
    glisser->setDirection(right);
}

IglooControllerParameters IglooControllerLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("IglooController", entityManager, EnemyComponent::TARH)};
}
