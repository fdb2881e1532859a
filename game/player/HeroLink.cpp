/*
 * Keeps a scene's hero valid between uses. Every accessor goes through get(), which keeps the held
 * controller only while its entity still exists and still holds that same controller; otherwise
 * get() releases it and searches the EntityManager again.
 */
#include "HeroLink.h"

#include "EntityManager.h"
#include "Transform.h"
#include "player/RovanController.h"

HeroLink::HeroLink(EntityManager* entityManager_) : entityManager(entityManager_) {}

void HeroLink::setEntityManager(EntityManager* entityManager_) {
    // Rebinding to the same store keeps the hero held.
    if (entityManager_ != entityManager) reset();
    entityManager = entityManager_;
}

bool HeroLink::stillThere() const {
    return hero && entityManager && entityManager->hasEntity(heroId) &&
           entityManager->getComponent<RovanController>(heroId) == hero.get();
}

RovanController* HeroLink::get() {
    if (stillThere()) return hero.get();
    // Release a vanished hero at once so its controller is destroyed with its entity.
    reset();
    if (!entityManager) return nullptr;
    // The lookup is handed hero and gives back the entity id; whatever hero then holds is
    // returned.
    heroId = entityManager->findComponent<RovanController>(hero);
    return hero.get();
}

Transform* HeroLink::transform() {
    if (!get()) return nullptr;
    // Reached only with a hero, so entityManager is non-null.
    return entityManager->getComponent<Transform>(heroId);
}

EntityId HeroLink::entity() {
    get();
    return heroId;
}

void HeroLink::reset() {
    hero.reset();
    heroId = 0;
}
