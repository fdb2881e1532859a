/*
 * The boss's thrown shard. It gets a level velocity from `movingRight` when started, then each
 * frame probes a short ray ahead for an ice sculpture. It deletes itself on the first sculpture it
 * finds and otherwise is cleared once out of play.
 */
#include "GlaciorBulletComponent.h"

#include "AudioManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "bosses/GlaciorFrostlingComponent.h"
#include "common/OutOfPlay.h"
#include "physics/RaycastManager.h"

GlaciorBulletComponent::GlaciorBulletComponent(const GlaciorBulletParameters& p)
    : transform(p.transform), entityManager(p.entityManager), animator(p.animator), rigidbody(p.rigidbody) {}

// Start can run twice, since the boss runs it again after setting `movingRight`. The velocity is
// set here, so it must run after the direction is known. For example, `movingRight` false with
// speed 200 gives velocityX -200.
void GlaciorBulletComponent::start() {
    audio = AudioManager::getInstance();
    audio->loadSound(GlaciorFrostlingComponent::breakSound, GlaciorFrostlingComponent::breakSoundFile);
    if (rigidbody) {
        rigidbody->velocityX = movingRight ? speed : -speed;
        rigidbody->velocityY = 0.0f;
    }
}

// The ray starts at the shard's position and points along its travel. It only reaches
// `sculptureReach` (10), so a sculpture must be nearly touching. Only the shard is deleted; the
// sculpture is left as it was.
void GlaciorBulletComponent::update(float) {
    if (!transform || !entityManager) return;
    const Ray ray({transform->posX, transform->posY}, {movingRight ? 1.0f : -1.0f, 0.0f});
    static const std::vector<std::string> sculptures = {GlaciorFrostlingComponent::tag};
    const auto hit = RayCastManager::raycast(ray, entityManager, sculptureReach, sculptures);
    if (hit && entityManager->getComponent<GlaciorFrostlingComponent>(hit->entityId)) {
        entityManager->deleteEntity(entityId);
        audio->playSound(GlaciorFrostlingComponent::breakSound, 0, -1);
        // Returning here skips the out-of-play check on an entity already queued for deletion.
        return;
    }
    OutOfPlay::removeIfOut(*entityManager, entityId);
}

GlaciorBulletParameters GlaciorBulletComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return GlaciorBulletParameters(GlaciorPieceParameters::take("GlaciorBulletComponent", entityManager));
}
