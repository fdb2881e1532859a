#include <gtest/gtest.h>

#include "EntityManager.h"
#include "HealthComponent.h"
#include "Transform.h"

namespace {

struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void update(float) override { log->push_back(name); }
};

struct OtherRecorder : Recorder {
    using Recorder::Recorder;
};

}  // namespace

TEST(EntityManager, IdsAndDeferredDeletion) {
    EntityManager store("test");
    std::shared_ptr<Transform> none;
    EXPECT_EQ(store.getLast(), 0u);
    EXPECT_TRUE(store.getEntities().empty());
    EXPECT_EQ(store.findComponent(none), 0u);
    EXPECT_FALSE(none);

    for (EntityId expected = 0; expected < 3; ++expected) EXPECT_EQ(store.createEntity(), expected);
    store.addComponent(1, typeid(Transform), std::make_shared<Transform>());
    EXPECT_EQ(store.getLast(), 2u);

    store.deleteEntity(1);
    store.deleteEntity(1);
    EXPECT_NE(store.getComponent<Transform>(1), nullptr) << "deletion waits for processDeletion";
    testing::internal::CaptureStdout();
    store.processDeletion();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[LOG] Entity deleted: 1\n") << "a double delete is carried out once";
    EXPECT_EQ(store.getComponent<Transform>(1), nullptr);
    EXPECT_EQ(store.getLast(), 2u);

    store.deleteEntity(2);
    store.processDeletion();
    EXPECT_EQ(store.getLast(), 0u) << "largest id left";
    store.deleteEntity(0);
    store.deleteEntity(42);  // unknown ids are ignored
    store.processDeletion();
    EXPECT_TRUE(store.getEntities().empty());
    EXPECT_EQ(store.createEntity(), 3u) << "ids are never reused";
    EXPECT_EQ(store.getLast(), 3u);
}

TEST(EntityManager, ExactTypeLookupAndReplacement) {
    EntityManager store("test");
    const EntityId id = store.createEntity();
    auto first = std::make_shared<Transform>();
    auto second = std::make_shared<Transform>();
    store.addComponent(id, typeid(Transform), first);
    store.addComponent(id, typeid(Transform), second);
    EXPECT_EQ(store.getComponent<Transform>(id), second.get());
    EXPECT_EQ(second->entityId, id);
    EXPECT_EQ(store.getComponent<Component>(id), nullptr) << "no lookup by base class";
    EXPECT_TRUE(store.hasComponentPointer(second.get()));
    EXPECT_FALSE(store.hasComponentPointer(first.get()));
    EXPECT_FALSE(store.hasComponentPointer(nullptr));

    std::shared_ptr<Transform> found;
    EXPECT_EQ(store.findComponent(found), 0u) << "entity 0 holds it";
    EXPECT_EQ(found, second);
}

TEST(EntityManager, WalkFollowsIdsThenInsertionOrderAndReachesNewEntities) {
    EntityManager store("test");
    std::vector<std::string> log;
    const EntityId a = store.createEntity();
    const EntityId b = store.createEntity();
    // Added in an order unrelated to type: the walk keeps insertion order.
    store.addComponent(b, typeid(OtherRecorder), std::make_shared<OtherRecorder>(&log, "b1"));
    store.addComponent(b, typeid(Recorder), std::make_shared<Recorder>(&log, "b2"));
    store.addComponent(a, typeid(Recorder), std::make_shared<Recorder>(&log, "a1"));

    bool spawned = false;
    store.forEachComponent([&](std::type_index, Component& c) {
        c.update(0.0f);
        if (!spawned) {
            spawned = true;
            const EntityId fresh = store.createEntity();
            store.addComponent(fresh, typeid(Recorder), std::make_shared<Recorder>(&log, "new"));
        }
    });
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2", "new"}));
}

TEST(HealthComponent, DamageAndHealing) {
    HealthComponent health(HealthComponentParameters{100.0f});
    health.takeDamage(35, 0);
    EXPECT_FLOAT_EQ(health.getCurrentHealth(), 65.0f);
    EXPECT_FALSE(health.isDead());
    for (int i = 0; i < 3; ++i) health.takeDamage(35, 0);
    EXPECT_FLOAT_EQ(health.getCurrentHealth(), 0.0f);
    EXPECT_TRUE(health.isDead());
    health.heal(50);
    EXPECT_FLOAT_EQ(health.getCurrentHealth(), 0.0f) << "no healing after death";

    HealthComponent exact(HealthComponentParameters{100.0f});
    exact.takeDamage(20, 0);
    exact.heal(50);
    EXPECT_FLOAT_EQ(exact.getCurrentHealth(), 100.0f) << "capped at max";
    exact.takeDamage(100, 0);
    EXPECT_TRUE(exact.isDead()) << "exactly zero is dead";

    HealthComponent halved(HealthComponentParameters{100.0f});
    halved.takeDamage(40, 0.5f);
    EXPECT_FLOAT_EQ(halved.getCurrentHealth(), 80.0f);
}
