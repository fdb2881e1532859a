/*
 * Tests HeroLink, a handle that finds the RovanController in the EntityManager it is given only
 * when asked, and RovanController::getInstance with its deletion callbacks. addHero builds a hero
 * entity by hand with a Transform and a controller, and returns only a weak_ptr to the controller.
 * The tests can then check that nothing they hold keeps a removed hero alive.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EntityManager.h"
#include "Transform.h"
#include "player/HeroLink.h"
#include "player/RovanController.h"

namespace {

struct Hero {
    EntityId id;
    std::weak_ptr<RovanController> controller;
    Transform* transform;
};

// The store owns the controller through addComponent; the returned weak_ptr lets expired() show
// when the store has released it.
Hero addHero(EntityManager& store, float x) {
    const EntityId id = store.createEntity();
    auto transform = std::make_shared<Transform>(TransformParameters(x, 0, 0, 2, 2, CENTER));
    store.addComponent(id, typeid(Transform), transform);
    RovanControllerParameters p;
    p.transform = transform.get();
    p.entityManager = &store;
    auto controller = std::make_shared<RovanController>(p);
    controller->entityId = id;
    store.addComponent(id, typeid(RovanController), controller);
    return {id, controller, transform.get()};
}

}  // namespace

TEST(HeroLink, FollowsTheHeroThroughRemovalAndRespawn) {
    EntityManager store("level");
    HeroLink link(&store);
    // Before any hero exists, both getters return null instead of failing.
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_EQ(link.transform(), nullptr);

    store.createEntity();  // the hero need not be entity 0
    Hero first = addHero(store, 10);
    EXPECT_EQ(link.get(), first.controller.lock().get());
    EXPECT_EQ(link.transform(), first.transform);
    EXPECT_EQ(link.entity(), first.id);

    // The hero climbs into the suit: its entity goes, and the link must not keep it alive.
    store.deleteEntity(first.id);
    store.processDeletion();
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_EQ(link.transform(), nullptr);
    // expired proves the link held no owning reference.
    EXPECT_TRUE(first.controller.expired());

    // A hero added later is found without rebinding the link.
    Hero second = addHero(store, 50);
    EXPECT_EQ(link.get(), second.controller.lock().get());
    EXPECT_FLOAT_EQ(link.transform()->posX, 50.0f);
    EXPECT_TRUE(link.present());
}

// A default HeroLink has no store. Pointing a link at a store without a hero makes get return
// null, so the link answers only for its current store.
TEST(HeroLink, AnotherStoreOrNoneMeansNoHero) {
    EntityManager level("level"), menu("menu");
    addHero(level, 0);
    HeroLink none;
    EXPECT_EQ(none.get(), nullptr);
    HeroLink link(&level);
    ASSERT_NE(link.get(), nullptr);
    link.setEntityManager(&menu);
    EXPECT_EQ(link.get(), nullptr);
}

// An older hero kept alive by a shared_ptr held elsewhere must not win over the live hero. The
// callback passed to getInstance fires once, when the live hero is deleted.
TEST(RovanControllerInstance, AnOlderHeroDestroyedLaterLeavesTheLiveOne) {
    // deletionCallbacks is static, so callbacks left by earlier tests are cleared first.
    RovanController::deletionCallbacks.clear();
    EntityManager store("level");
    Hero old = addHero(store, 0);
    std::shared_ptr<RovanController> keptByEnemy = old.controller.lock();
    store.deleteEntity(old.id);
    store.processDeletion();

    Hero live = addHero(store, 100);
    int calls = 0;
    EXPECT_EQ(RovanController::getInstance([&] { ++calls; }), live.controller.lock().get());

    keptByEnemy.reset();  // the old hero is finally destroyed
    EXPECT_EQ(RovanController::getInstance(), live.controller.lock().get());
    // Destroying the old hero fires no callback registered for the live one.
    EXPECT_EQ(calls, 0);

    store.deleteEntity(live.id);
    store.processDeletion();
    EXPECT_EQ(RovanController::getInstance(), nullptr);
    EXPECT_EQ(calls, 1);
    // With no hero present, a callback passed in is not kept, as the empty list shows.
    EXPECT_EQ(RovanController::getInstance([&] { ++calls; }), nullptr);
    EXPECT_TRUE(RovanController::deletionCallbacks.empty());
}
