/*
 * Tests EntityManager's id allocation, deferred deletion, exact-type component lookup and its two
 * walks, plus HealthComponent's damage and healing arithmetic. Recorder components append their
 * names to a shared log so the order of a walk can be checked. World builds a randomised store
 * whose Busy components add, replace and delete components while they are being visited. frames()
 * runs one seed through the full walk filtered by idleIn and through forEachBusyComponent, and the
 * two logs must match.
 */
#include <gtest/gtest.h>

#include <random>

#include "EntityManager.h"
#include "HealthComponent.h"
#include "Transform.h"

namespace {

struct Recorder : Component {
    // Not owned; the vector passed in must outlive every update.
    std::vector<std::string>* log = nullptr;
    std::string name;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void update(float) override { log->push_back(name); }
};

// A separate type with the same behaviour, so one entity can hold two recorders under different
// type keys.
struct OtherRecorder : Recorder {
    using Recorder::Recorder;
};

}  // namespace

TEST(EntityManager, IdsAndDeferredDeletion) {
    EntityManager store("test");
    std::shared_ptr<Transform> none;
    // An empty store reports 0, the same answer as a store whose largest id is 0, so 0 alone does
    // not mean empty.
    EXPECT_EQ(store.getLast(), 0u);
    EXPECT_TRUE(store.getEntities().empty());
    EXPECT_EQ(store.findComponent(none), 0u);
    EXPECT_FALSE(none);

    // Ids start at 0 and count up by one.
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
    // Entity 2 still exists, so the largest id stays 2.
    EXPECT_EQ(store.getLast(), 2u);

    store.deleteEntity(2);
    store.processDeletion();
    EXPECT_EQ(store.getLast(), 0u) << "largest id left";
    store.deleteEntity(0);
    store.deleteEntity(42);  // unknown ids are ignored
    store.processDeletion();
    EXPECT_TRUE(store.getEntities().empty());
    // Even with every entity gone, the next id continues from 3.
    EXPECT_EQ(store.createEntity(), 3u) << "ids are never reused";
    EXPECT_EQ(store.getLast(), 3u);
}

TEST(EntityManager, ExactTypeLookupAndReplacement) {
    EntityManager store("test");
    const EntityId id = store.createEntity();
    auto first = std::make_shared<Transform>();
    auto second = std::make_shared<Transform>();
    store.addComponent(id, typeid(Transform), first);
    // A second add of the same type replaces the first and sets the new component's entityId, so
    // the first is no longer found by pointer.
    store.addComponent(id, typeid(Transform), second);
    EXPECT_EQ(store.getComponent<Transform>(id), second.get());
    EXPECT_EQ(second->entityId, id);
    // Lookup goes by the exact type_index used to add the component, so asking for a base class
    // finds nothing.
    EXPECT_EQ(store.getComponent<Component>(id), nullptr) << "no lookup by base class";
    EXPECT_TRUE(store.hasComponentPointer(second.get()));
    EXPECT_FALSE(store.hasComponentPointer(first.get()));
    EXPECT_FALSE(store.hasComponentPointer(nullptr));

    std::shared_ptr<Transform> found;
    EXPECT_EQ(store.findComponent(found), 0u) << "entity 0 holds it";
    EXPECT_EQ(found, second);
}

// The walk visits entities in ascending id order and each entity's components in the order they
// were added, so b1 comes before b2 even though its type differs. An entity created mid-walk has a
// higher id and is still reached in the same walk.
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

// 100 minus 35 is 65; three more hits of 35 stop at 0 instead of going to -40, and healing a dead
// component does nothing.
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
    // 80 plus 50 is capped at 100, and the following hit of 100 lands exactly on 0, which already
    // counts as dead.
    exact.takeDamage(20, 0);
    exact.heal(50);
    EXPECT_FLOAT_EQ(exact.getCurrentHealth(), 100.0f) << "capped at max";
    exact.takeDamage(100, 0);
    EXPECT_TRUE(exact.isDead()) << "exactly zero is dead";

    HealthComponent halved(HealthComponentParameters{100.0f});
    // The second argument halves the 40 to 20, leaving 80.
    halved.takeDamage(40, 0.5f);
    EXPECT_FLOAT_EQ(halved.getCurrentHealth(), 80.0f);
}

namespace {

// Two stores driven by the same seed must visit the same components in the same
// order, one with the full walk (skipping idle components), one with the busy
// walk; busy components change their store as they are called.
struct Passive : Component {
    int serial;
    std::vector<int>* log;
    Passive(int s, std::vector<int>* l) : serial(s), log(l) {}
    // No update of its own: the base marks it idle on its first call.
};

// Busy::update calls into World, so it is defined after World.
struct World;

// Logs its serial and then may change the store while the walk is still running.
struct Busy : Component {
    int serial;
    World* world;
    Busy(int s, World* w) : serial(s), world(w) {}
    void update(float) override;
};

// A third type key, so a single entity can hold both a Busy and a Mover.
struct Mover : Busy {
    using Busy::Busy;
};

struct World {
    EntityManager store{"walks"};
    std::mt19937 rng;
    std::vector<int> log;
    int serials = 0;
    explicit World(unsigned seed) : rng(seed) {}

    // Uniform in 0..n-1, so n must be at least 1; frames() keeps at least one entity so anyEntity
    // always has one to pick.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    EntityId anyEntity() {
        auto it = store.getEntities().begin();
        std::advance(it, pick(static_cast<int>(store.getEntities().size())));
        return *it;
    }
    void give(EntityId id) {
        switch (pick(3)) {
            case 0: store.addComponent(id, typeid(Passive), std::make_shared<Passive>(serials++, &log)); break;
            case 1: store.addComponent(id, typeid(Busy), std::make_shared<Busy>(serials++, this)); break;
            default: store.addComponent(id, typeid(Mover), std::make_shared<Mover>(serials++, this)); break;
        }
    }
    void act() {
        // Three of the twelve outcomes change the store; the other nine do nothing.
        switch (pick(12)) {
            case 0: give(store.createEntity()); break;    // a new entity, after every other
            case 1: give(anyEntity()); break;             // a new or replaced component anywhere
            case 2: store.deleteEntity(anyEntity()); break;
            default: break;
        }
    }
};

void Busy::update(float) {
    world->log.push_back(serial);
    world->act();
}

std::vector<int> frames(bool busyWalk, unsigned seed) {
    World world(seed);
    for (int i = 0; i < 30; ++i) {
        const EntityId id = world.store.createEntity();
        // pick(3) yields 0..2, so each entity gets one to three gives, though a repeated type
        // replaces the earlier one.
        for (int k = world.pick(3); k >= 0; --k) world.give(id);
    }
    for (int frame = 0; frame < 60; ++frame) {
        // -1 marks the start of each frame, so a mismatch shows which frame diverged.
        world.log.push_back(-1);
        auto call = [&](std::type_index, Component& c) {
            // Passive components are logged by the walker because they have no update of their
            // own; adding 1000000 keeps their entries apart from Busy serials.
            if (auto* p = dynamic_cast<Passive*>(&c)) p->log->push_back(1000000 + p->serial);
            c.update(0.0f);
        };
        if (busyWalk) {
            world.store.forEachBusyComponent(Component::kIdleUpdate, call);
        } else {
            world.store.forEachComponent([&](std::type_index type, Component& c) {
                if (!c.idleIn(Component::kIdleUpdate)) call(type, c);
            });
        }
        // Deletions queued during the walk are carried out only here, between frames. An emptied
        // store gets a new entity so anyEntity still has something to pick.
        world.store.processDeletion();
        if (world.store.getEntities().empty()) world.give(world.store.createEntity());
    }
    return world.log;
}

}  // namespace

TEST(EntityManager, BusyWalkVisitsWhatTheFullWalkDoesWhileTheStoreChanges) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const std::vector<int> full = frames(false, seed), busy = frames(true, seed);
        // More than 200 log entries ensures that both walks did real work and the comparison means
        // something.
        ASSERT_GT(full.size(), 200u) << "seed " << seed;
        EXPECT_EQ(busy, full) << "seed " << seed;
    }
}

TEST(EntityManager, BusyWalkLeavesIdleComponentsAndEntitiesOut) {
    EntityManager store("walks");
    std::vector<std::string> log;
    const EntityId tile = store.createEntity();
    store.addComponent(tile, typeid(Transform), std::make_shared<Transform>());
    const EntityId actor = store.createEntity();
    store.addComponent(actor, typeid(Transform), std::make_shared<Transform>());
    store.addComponent(actor, typeid(Recorder), std::make_shared<Recorder>(&log, "actor"));
    int calls = 0;
    auto walk = [&] {
        calls = 0;
        store.forEachBusyComponent(Component::kIdleUpdate, [&](std::type_index, Component& c) {
            ++calls;
            c.update(0.0f);
        });
    };
    walk();
    // The first walk calls all three components, and the two Transforms then count as idle for
    // updates.
    EXPECT_EQ(calls, 3) << "every component is asked once";
    walk();
    EXPECT_EQ(calls, 1) << "then only the one that does something";
    // A component that does something, added to the idle entity, brings it back.
    store.addComponent(tile, typeid(Recorder), std::make_shared<Recorder>(&log, "tile"));
    walk();
    EXPECT_EQ(log, (std::vector<std::string>{"actor", "actor", "tile", "actor"}));
    // The render walk has its own idea of what is idle.
    calls = 0;
    // The render walk checks kIdleRender, which none of the four components has been marked as, so
    // all four are called.
    store.forEachBusyComponent(Component::kIdleRender, [&](std::type_index, Component& c) {
        ++calls;
        c.render(store, nullptr);
    });
    EXPECT_EQ(calls, 4);
}
