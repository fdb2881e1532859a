/*
 * Checks the collision pass and the bounding-volume tree it queries. Each test puts 10x10-style
 * boxes into an EntityManager, either on its own or through a Scene whose start() is called before
 * any update, and runs CollisionSystem::update for one or more steps. Afterwards it reads back
 * positions, velocities and the enter, stay and exit counts that Events collects from a watched
 * collider. The BVH tests compare tree queries against a brute-force overlap scan, and also check
 * build order, bounds, size and tree height.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "EntityManager.h"
#include "Scene.h"
#include "engine/physics/Bodies.h"
#include "physics/BVH.h"
#include "physics/CollisionSystem.h"

namespace {
// Fixed step for the tests that do not sweep frame lengths, about one frame at 60 Hz.
constexpr float kDt = 0.016f;
}

// a spans x 0..10 and b starts at 8, so they overlap by 10 - 8 = 2 px while moving toward each
// other at +10 and -10. a is pushed to 0 - 2 = -2, after which b only touches it and is left at 8.
TEST(CollisionSystem, EachBodyPushesOnlyItself) {
    EntityManager store("c");
    Body a(store, {0, 0, 10, 10}, true, 10, 0);
    Body b(store, {8, 0, 10, 10}, true, -10, 0);
    Events ea, eb;
    // Each Events object counts callbacks on one collider, so a's and b's enter counts are checked
    // separately.
    ea.watch(*a.collider);
    eb.watch(*b.collider);
    CollisionSystem system;
    system.update(store, kDt);
    EXPECT_EQ(ea.enter, 1);
    EXPECT_EQ(eb.enter, 1);
    EXPECT_FLOAT_EQ(a.transform->posX, -2) << "a leaves b by the overlap";
    EXPECT_FLOAT_EQ(b.transform->posX, 8) << "b is never moved by a's resolution; it now only touches a";
    // Both velocities pointed into the other body, so each is cleared by its own resolution.
    EXPECT_EQ(a.rigidbody->velocityX, 0);
    EXPECT_EQ(b.rigidbody->velocityX, 0);
}

// Every case puts a 10x10 body at (0, 0) and another box at y 8, so they overlap by 2 px. A
// positive vy moves the body down into that box.
TEST(CollisionSystem, ResolutionCases) {
    struct Case {
        std::string name;
        Shape other;
        bool otherHasRigidbody;
        float vy;
        float expectedY;
        float expectedVy;
    };
    // A 10x10 body at (0, 0) overlapping by 2 px the top of what lies below it.
    const std::vector<Case> cases = {
        {"terrain with a Rigidbody pushes", {0, 8, 10, 10, true, true, true, true, "Terrain"}, true, 5, -2, 0},
        {"terrain without a Rigidbody does not", {0, 8, 10, 10, true, true, true, true, "Terrain"}, false, 5, 0, 5},
        {"leaving within the step is not pushed", {0, 8, 10, 10, true, true, true, true, "Terrain"}, true, -200, 0, -200},
        {"leaving too slowly is put out", {0, 8, 10, 10, true, true, true, true, "Terrain"}, true, -5, -2, -5},
        {"coinciding centres never freeze", {0, 0, 10, 10}, true, 5, 0, 5},
        {"collider without Rigidbody takes no part", {0, 8, 10, 10}, false, 5, 0, 5},
    };
    // A fresh Scene per case, so no terrain or contact carries over from the previous case.
    for (const Case& c : cases) {
        Scene scene("s");
        EntityManager& store = scene.getEntityManager();
        Body body(store, {0, 0, 10, 10}, true, 0, c.vy);
        Body other(store, c.other, c.otherHasRigidbody);
        Events events;
        events.watch(*body.collider);
        scene.start();  // takes the terrain
        // Three passes give one enter and then two stays. With vy -200 the body still ends at y 0,
        // so update by itself does not move bodies by their velocity. Over one 0.016 s step, -200
        // would travel 3.2 px and leave the 2 px overlap, whereas -5 travels only 0.08 px and so
        // is put out.
        for (int frame = 0; frame < 3; ++frame) scene.getCollisionSystem().update(store, kDt);
        EXPECT_FLOAT_EQ(body.transform->posY, c.expectedY) << c.name;
        EXPECT_FLOAT_EQ(body.rigidbody->velocityY, c.expectedVy) << c.name;
        // Only the case whose other box has no Rigidbody expects no contact at all.
        const bool touches = c.name != "collider without Rigidbody takes no part";
        EXPECT_EQ(events.enter, touches ? 1 : 0) << c.name;
        // Stays are checked only where the body was left in place, since a pushed body no longer
        // overlaps after the first pass.
        if (c.expectedY == 0 && touches) {
            EXPECT_EQ(events.stay, 2) << c.name;
        }
    }
}

// hero is a trigger, so the overlap of 5 px on x is reported but never resolved, and both boxes
// stay where they are.
TEST(CollisionSystem, UntestedContactsExitAndDeadOnesAreDropped) {
    EntityManager store("c");
    Body hero(store, {0, 0, 10, 10}, true);
    Body enemy(store, {5, 0, 10, 10}, true);
    hero.collider->isTrigger = true;  // keep both where they are
    Events events;
    events.watch(*hero.collider);
    CollisionSystem system;
    system.update(store, kDt);
    ASSERT_EQ(events.enter, 1);

    // Far apart the pair is never tested again, yet the contact runs out.
    enemy.moveTo(500, 0);
    // With enemy 500 px away the pair is never tested, so the existing contact only counts down.
    // Six such frames pass with no exit.
    for (int frame = 1; frame <= 6; ++frame) system.update(store, kDt);
    EXPECT_EQ(events.exit, 0);
    system.update(store, kDt);
    EXPECT_EQ(events.exit, 1) << "exits in the seventh untested frame";

    // Moving enemy back gives a second enter, not a stay, because the contact ended.
    enemy.moveTo(5, 0);
    system.update(store, kDt);
    EXPECT_EQ(events.enter, 2) << "the next touch is a new contact";

    // Deleting enemy and dropping the test's own handles lets its collider go. The next pass must
    // clear hero's contact and timer maps without firing exit for it.
    store.deleteEntity(enemy.id);
    store.processDeletion();
    enemy = Body(store, {500, 0, 1, 1});  // drop our references too
    system.update(store, kDt);
    EXPECT_TRUE(hero.collider->activeCollisions.empty());
    EXPECT_TRUE(hero.collider->collisionTimers.empty());
    EXPECT_EQ(events.exit, 1) << "nothing left to hand to an exit callback";
}

// The floor Body lives only inside the braces, so the test keeps just its id. After start() the
// scene holds the floor as terrain until it is deleted.
TEST(CollisionSystem, DeletedTerrainIsNeverUsed) {
    Scene scene("s");
    EntityManager& store = scene.getEntityManager();
    Body body(store, {0, 0, 10, 10}, true, 0, 5);
    EntityId floorId;
    {
        Body floor(store, {0, 8, 10, 10, true, true, true, true, "Terrain"}, true);
        floorId = floor.id;
    }
    scene.start();
    store.deleteEntity(floorId);
    store.processDeletion();  // the only owner of the floor's collider lets it go
    // The floor is gone, so the body keeps y 0 and vy 5 as if nothing lay below it.
    scene.getCollisionSystem().update(store, kDt);
    EXPECT_FLOAT_EQ(body.transform->posY, 0);
    EXPECT_FLOAT_EQ(body.rigidbody->velocityY, 5);
}

// Three 60 px wide triggers at x 0, 100 and 200 do not overlap each other. Each one touches only
// the large wall box from -50 to 350, so each enter comes from the wall.
TEST(CollisionSystem, ThreeBodiesRunInRootAxisOrder) {
    EntityManager store("o");
    std::vector<EntityId> order;
    std::vector<Body> bodies;
    for (float x : {200.0f, 0.0f, 100.0f}) bodies.emplace_back(store, Shape{x, 0, 60, 10}, true);
    Body wall(store, {-50, -50, 400, 200, true, true, true, true, "Terrain"});
    for (Body& b : bodies) {
        b.collider->isTrigger = true;
        const EntityId id = b.id;
        // The lambda captures the id by value, since the Body objects live in a vector that may
        // have moved during emplace_back.
        b.collider->onCollisionEnter = [&order, id](Collider*, CollisionResult) { order.push_back(id); };
    }
    CollisionSystem system;
    std::vector<Collider*> terrain{wall.collider.get()};
    // No Scene is used here, so the tree over the wall is built and handed to the system by hand.
    auto bvh = std::make_unique<BVH>(2);
    bvh->Build(terrain);
    system.setStaticBVH(std::move(bvh));
    system.update(store, kDt);
    // Only the first three entries are compared, in ascending x: bodies[1] at 0, then bodies[2] at
    // 100, then bodies[0] at 200.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<EntityId>(order.begin(), order.begin() + 3),
              (std::vector<EntityId>{bodies[1].id, bodies[2].id, bodies[0].id}));
}

TEST(BVH, QueryMatchesBruteForce) {
    // A fixed seed keeps the 600 boxes and 300 queries the same on every run.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pos(-2000, 2000), size(1, 80);
    EntityManager store("b");
    std::vector<Body> bodies;
    for (int i = 0; i < 600; ++i)
        bodies.emplace_back(store, Shape{float(pos(rng)), float(pos(rng)), float(size(rng)), float(size(rng))});
    std::vector<Collider*> colliders;
    for (Body& b : bodies) colliders.push_back(b.collider.get());
    BVH bvh(2);
    bvh.Build(colliders);
    ASSERT_EQ(bvh.size(), colliders.size());

    for (int q = 0; q < 300; ++q) {
        // Query sides are size * 3, so they range from 3 to 240 px.
        const Rect area(float(pos(rng)), float(pos(rng)), float(size(rng) * 3), float(size(rng) * 3));
        const std::vector<Collider*> found = bvh.GetPotentialCollisions(area);
        // A set smaller than the result list would mean a collider was returned twice.
        const std::set<Collider*> unique(found.begin(), found.end());
        EXPECT_EQ(unique.size(), found.size()) << "listed at most once";
        std::set<Collider*> expected;
        for (Collider* c : colliders)
            if (Rect::hasIntersection(c->box, area)) expected.insert(c);
        // Only boxes that touch are handed on, and none of those is missed.
        EXPECT_EQ(unique, expected) << "query " << q;
    }
}

// Three 5x5 boxes at x 30, 10 and 20.5, all at y 0.5.
TEST(BVH, BuildOrderBoundsAndHeight) {
    EntityManager store("h");
    std::vector<Body> bodies;
    for (float x : {30.0f, 10.0f, 20.5f}) bodies.emplace_back(store, Shape{x, 0.5f, 5, 5});
    std::vector<Collider*> list;
    for (Body& b : bodies) list.push_back(b.collider.get());
    EXPECT_EQ(BVH::CalculateBounds({list[0]}), Rect(30, 0.5f, 5, 5)) << "one box is exact";
    // x runs from 10 to 30 + 5 = 35, giving w 25. The y value 0.5 becomes 0 and the bottom 5.5
    // becomes 5, giving h 5.
    EXPECT_EQ(BVH::CalculateBounds(list), Rect(10, 0, 25, 5)) << "several boxes are truncated";
    BVH bvh(2);
    // Build sorts the vector it is given in place, here into ascending x.
    bvh.Build(list);
    EXPECT_EQ(list, (std::vector<Collider*>{bodies[1].collider.get(), bodies[2].collider.get(),
                                            bodies[0].collider.get()}))
        << "sorted along the root's axis";
    std::vector<Collider*> all;
    bvh.GetAllColliders(bvh.root(), all);
    EXPECT_EQ(all.size(), 3u);
    // Inserting a collider the tree already holds still raises size() from 3 to 4.
    bvh.Insert(bodies[0].collider.get());
    EXPECT_EQ(bvh.size(), 4u);
    std::vector<Collider*> none;
    // Rebuilding from an empty list leaves root() at -1, and any query returns nothing.
    bvh.Build(none);
    EXPECT_EQ(bvh.root(), -1);
    EXPECT_TRUE(bvh.GetPotentialCollisions({0, 0, 100, 100}).empty());
}

TEST(BVH, HeightStaysLogarithmic) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(0, 5000);
    // Spread boxes and 1000 identical stacked boxes both have to stay within 2 * log2(n) levels.
    // For n = 1000 that is about 19.9, and for n = 2 it is 2.
    for (const int n : {2, 3, 17, 1000, 5000}) {
        for (const bool stacked : {false, true}) {  // spread out, or all in one place
            EntityManager store("h");
            std::vector<Body> bodies;
            for (int i = 0; i < n; ++i)
                bodies.emplace_back(store, stacked ? Shape{10, 10, 4, 4} : Shape{pos(rng), pos(rng) / 10, 8, 8});
            std::vector<Collider*> list;
            for (Body& b : bodies) list.push_back(b.collider.get());
            BVH bvh(2);
            bvh.Build(list);
            EXPECT_LE(bvh.height(), 2 * std::log2(double(n))) << n << (stacked ? " stacked" : " spread");
        }
    }
}

// Resolution stops only the motion into the surface, at any frame time: a body
// sliding on a floor keeps its speed along it and one rising along a wall keeps
// rising; what runs into the surface stops; slope pieces push along their slant.
TEST(CollisionSystem, OnlyTheMotionIntoTheSurfaceStops) {
    // Each surface overlaps the 10x10 body at (0, 0) by 2 px. The floor spans x -50..150 at y 8,
    // and the wall spans y -50..150 at x 8.
    struct Case {
        const char* name;
        Shape surface;
        float vx, vy;          // the body's velocity, a 10x10 box at (0, 0)
        float keptVx, keptVy;  // after the pass
    };
    const std::vector<Case> cases = {
        {"sliding on a floor", {-50, 8, 200, 10, true, true, true, true, "Terrain"}, 120, 30, 120, 0},
        {"rising along a wall", {8, -50, 10, 200, true, true, true, true, "Terrain"}, 40, -500, 0, -500},
        {"leaving a floor upwards keeps all", {-50, 8, 200, 10, true, true, true, true, "Terrain"}, 60, -200, 60, -200},
        {"falling onto a floor comes to rest", {-50, 8, 200, 10, true, true, true, true, "Terrain"}, 0, 400, 0, 0},
    };
    // The same results are expected from 240 Hz down to 15 Hz. At 1/240 s a vy of -200 moves only
    // 0.83 px, less than the overlap, while at 1/15 s it moves 13.3 px.
    for (float dt : {1.0f / 240, 1.0f / 60, 1.0f / 15})
        for (const Case& c : cases) {
            Scene scene("s");
            EntityManager& store = scene.getEntityManager();
            Body body(store, {0, 0, 10, 10}, true, c.vx, c.vy);
            Body surface(store, c.surface, true);
            surface.rigidbody->kinematic = true;
            scene.start();
            scene.getCollisionSystem().update(store, dt);
            EXPECT_FLOAT_EQ(body.rigidbody->velocityX, c.keptVx) << c.name << " at dt " << dt;
            EXPECT_FLOAT_EQ(body.rigidbody->velocityY, c.keptVy) << c.name << " at dt " << dt;
        }

    // A body falling into a slope piece (the half of its box under the diagonal)
    // leaves it along the slant, not through the piece's bottom.
    Scene scene("s");
    EntityManager& store = scene.getEntityManager();
    // The body's box x 44..54, y 8..18 lies inside the 64x64 slope piece at the origin.
    Body body(store, {44, 8, 10, 10}, true, 0, 400);
    Body slope(store, {0, 0, 64, 64, false, false, true, true, "Terrain"}, true);  // rising to the right
    slope.rigidbody->kinematic = true;
    scene.start();
    scene.getCollisionSystem().update(store, 1.0f / 60);
    const Vector2D slant{-0.70710678f, -0.70710678f};
    EXPECT_LT(body.transform->posY, 8.0f) << "pushed up and out";
    EXPECT_LT(body.transform->posX, 44.0f) << "along the slant";
    // Before the pass this product was 400 * -0.7071, about -282.8.
    EXPECT_NEAR(body.rigidbody->velocityX * slant.x + body.rigidbody->velocityY * slant.y, 0.0f, 1e-3f)
        << "no motion left into the slope";
}

// Terrain has the last word: a body pushed out of another body or out of one
// terrain piece never ends the pass inside terrain.
TEST(CollisionSystem, NothingPushesABodyIntoTerrain) {
    // Each case tests whether pushing the body out of one thing would drive it into terrain. The
    // floor spans y 100..150.
    struct Case {
        const char* name;
        Shape body;
        Shape other;  // a second moving body, or w == 0 for none
        float otherVy;
        std::vector<Shape> terrain;
    };
    const Shape floor{-200, 100, 600, 50, true, true, true, true, "Terrain"};
    // First case: the body rests on the floor, and the falling box covers y 30..70, overlapping
    // the body by 10 px. Second case: the body at x 9..19 overlaps the other box by 3 px, and the
    // wall starts at 20. Third case: the body's bottom at 113.4 sinks 13.4 px into the floor, and
    // lifting it by that much would take its top from 17.4 to 4, inside the lip that ends at y 12.
    const std::vector<Case> cases = {
        {"a falling body lands on one resting on the floor", {0, 60, 36, 40}, {-20, 30, 80, 40}, 500, {floor}},
        {"squeezed against a wall", {9, 60, 10, 40}, {0, 60, 12, 40}, 0,
         {floor, {20, -100, 20, 200, true, true, true, true, "Terrain"}}},
        {"lifted by the floor into the lip above", {59, 17.4f, 80, 96}, {0, 0, 0, 0}, 0,
         {{0, -100, 64, 112, true, true, true, true, "Terrain"}, floor}},
    };
    for (float dt : {1.0f / 240, 1.0f / 60, 1.0f / 15})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at dt " + std::to_string(dt));
            Scene scene("s");
            EntityManager& store = scene.getEntityManager();
            Body body(store, c.body, true, 0, 0);
            std::unique_ptr<Body> other;
            // A zero width means the case has no second body.
            if (c.other.w > 0) other = std::make_unique<Body>(store, c.other, true, 0, c.otherVy);
            std::vector<std::unique_ptr<Body>> terrain;
            for (const Shape& t : c.terrain) {
                terrain.push_back(std::make_unique<Body>(store, t, true));
                terrain.back()->rigidbody->kinematic = true;
            }
            scene.start();
            scene.getCollisionSystem().update(store, dt);
            for (const auto& t : terrain) {
                const Rect overlap = Rect::intersectRect(body.collider->box, t->collider->box);
                // Counted as inside only when the overlap exceeds 0.5 px on both axes, so shared
                // edges and small float residue pass.
                const bool inside = Rect::hasIntersection(body.collider->box, t->collider->box) &&
                                    std::min(overlap.w, overlap.h) > 0.5f;
                EXPECT_FALSE(inside) << "the body ends inside the terrain at " << t->collider->box.x << ", "
                                     << t->collider->box.y << " by " << overlap.w << " x " << overlap.h;
            }
        }
}
