/*
 * Keeps the crawler's bullet moving. start requires a Collider and throws without one, setVelocity
 * sets its horizontal speed, and update deletes the bullet once it is out of play.
 */
#include "enemies/CrawlixBullet.h"

#include <stdexcept>

#include "EntityManager.h"
#include "Rigidbody.h"
#include "common/OutOfPlay.h"

void CrawlixBullet::start() {
    collider = entityManager ? entityManager->getComponent<Collider>(entityId) : nullptr;
    if (!collider) throw std::runtime_error("CrawlixBullet requires a Collider component");
}

void CrawlixBullet::update(float) {
    if (entityManager) OutOfPlay::removeIfOut(*entityManager, entityId);
}

void CrawlixBullet::setVelocity(bool right) {
    // right gives +250 and left gives -250; without a rigidbody nothing is set.
    if (rigidbody) rigidbody->velocityX = right ? speed : -speed;
}

CrawlixBulletParameters CrawlixBulletLoader::fromJSON(const nlohmann::json&, EntityManager& entityManager) {
    return {EnemyComponent::siblings("CrawlixBullet", entityManager, EnemyComponent::TR)};
}
