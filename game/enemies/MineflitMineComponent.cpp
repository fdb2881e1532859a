/*
 * Runs a dropped mine from fall to blast: update() marks the landing and stops the mine, then
 * counts the fuse toward explode(), which replaces the mine with a started bigExplosion entity.
 */
#include "enemies/MineflitMineComponent.h"

#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "common/OutOfPlay.h"
#include "enemies/BigExplosionComponent.h"

void MineflitMineComponent::update(float dt) {
    if (!entityManager) return;
    // Terrain stops a falling body dead: a vertical speed of exactly 0 is the landing.
    if (rigidbody && rigidbody->velocityY == 0.0f && !getBool("isLanded")) {
        setBool("isLanded", true);
        rigidbody->velocityX = 0.0f;
        rigidbody->velocityY = 0.0f;
    }
    if (getBool("isLanded")) {
        fuseTimer += dt;
        if (fuseTimer >= fuseTime) explode();
        // A landed mine skips the out-of-play check and only waits out its fuse.
        return;
    }
    OutOfPlay::removeIfOut(*entityManager, entityId);
}

void MineflitMineComponent::explode() {
    // Falls back to the origin without a Transform; entityManager is non-null here because
    // update() returns early otherwise.
    const float x = transform ? transform->posX : 0.0f;
    const float y = transform ? transform->posY : 0.0f;
    const EntityId blast = spawnAt("bigExplosion", *entityManager, x, y);
    if (auto* effect = entityManager->getComponent<BigExplosionComponent>(blast)) effect->start();
    entityManager->deleteEntity(entityId);
}

MineflitMineComponent MineflitMineLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return MineflitMineComponent(
        MineflitMineParameters{EnemyComponent::siblings("MineflitMineComponent", entityManager, EnemyComponent::TAR)});
}
