/*
 * Lets the shot charge in place until frame 4 of its "charging" animation, then sends it off at
 * -speed; each update checks it against the out-of-play clean-up.
 */
#include "enemies/LepronBulletComponent.h"

#include "Rigidbody.h"
#include "common/OutOfPlay.h"
#include "animation/AnimatorComponent.h"

void LepronBulletComponent::start() {
    if (!animator) return;
    animator->addFrameTrigger("charging", 4, [this] {
        setBool("isShooting", true);
        // A speed of 200 flies left at -200; a right-facing shooter has already made it -200,
        // which gives +200.
        if (rigidbody) rigidbody->velocityX = -speed;
    });
}

void LepronBulletComponent::update(float) {
    if (entityManager) OutOfPlay::removeIfOut(*entityManager, entityId);
}

LepronBulletComponent LepronBulletComponentLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return LepronBulletComponent(
        LepronBulletParameters{EnemyComponent::siblings("LepronBulletComponent", entityManager, EnemyComponent::TAR)});
}
