/*
 * Checks RayCastManager on its own: the nearest hit, all hits ordered nearest first, and drawing a
 * ray through a camera onto a software canvas. Each cast test builds bodies in a store, casts, and
 * compares the returned entity, collider, distance and point with worked values. The last test
 * changes a running scene and then casts each ray twice, once through the scene's trees and once
 * with the store's collision system unset. The two results must match exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "Camera.h"
#include "EntityManager.h"
#include "Scene.h"
#include "engine/physics/Bodies.h"
#include "physics/RaycastManager.h"
#include "support/SoftwareCanvas.h"

namespace {

// The direction has length 3, yet a hit 50 px below comes back as distance 50, so distances are in
// world pixels.
Ray down(float x, float y) { return Ray({x, y}, {0, 3}); }

}  // namespace

TEST(RayCast, NearestHitCases) {
    struct Case {
        std::string name;
        std::vector<Shape> shapes;  // entity ids follow this order
        std::vector<bool> triggers;
        Ray ray;
        float maxDistance;
        std::vector<std::string> tags;
        int expectedEntity;  // -1: no hit
        float distance;
        SDL_FPoint point;
    };
    // Terrain covers x 0..100, y 100..120, and the enemy covers y 70..80. A ray down from (40, 50)
    // reaches the enemy after 20 px and the terrain after 50.
    const Shape terrain{0, 100, 100, 20, true, true, true, true, "Terrain"};
    const Shape enemy{0, 70, 100, 10, true, true, true, true, "Enemy"};
    // A limit of exactly 50 gives no hit here, while raycastAll below counts a hit at its limit.
    // With two equal boxes the one created first wins. The open-top shape is hit 125 px down
    // rather than at its top edge at 100, and a zero direction hits only a box that already
    // contains the origin.
    const std::vector<Case> cases = {
        {"ground 50 px below", {terrain}, {}, down(40, 50), 90, {}, 0, 50, {40, 100}},
        {"too short", {terrain}, {}, down(40, 50), 49, {}, -1, 0, {}},
        {"exactly at the limit does not count", {terrain}, {}, down(40, 50), 50, {}, -1, 0, {}},
        {"tag filter skips a nearer enemy", {terrain, enemy}, {}, down(40, 50), 90, {"Terrain"}, 0, 50, {40, 100}},
        {"no filter takes the nearer enemy", {terrain, enemy}, {}, down(40, 50), 90, {}, 1, 20, {40, 70}},
        {"triggers are invisible", {terrain, enemy}, {false, true}, down(40, 50), 90, {}, 0, 50, {40, 100}},
        {"equal distance: lower id", {terrain, terrain}, {}, down(40, 50), 90, {}, 0, 50, {40, 100}},
        {"open top: the ray meets the left triangle's inner edge",
         {{0, 100, 100, 100, false, true, true, true}}, {}, down(25, 0), 500, {}, 0, 125, {25, 125}},
        {"starting inside a box", {terrain, enemy}, {}, down(40, 110), 90, {}, 0, 0, {40, 110}},
        {"zero direction inside a box", {terrain}, {}, Ray({40, 110}, {0, 0}), 90, {}, 0, 0, {40, 110}},
        {"zero direction outside", {terrain}, {}, Ray({40, 50}, {0, 0}), 90, {}, -1, 0, {}},
        {"zero direction never hits a triangle", {{0, 100, 100, 100, false, true, true, true}}, {},
         Ray({25, 120}, {0, 0}), 90, {}, -1, 0, {}},
    };
    for (const Case& c : cases) {
        EntityManager store("r");
        std::vector<Body> bodies;
        for (std::size_t i = 0; i < c.shapes.size(); ++i) {
            bodies.emplace_back(store, c.shapes[i]);
            // A triggers list shorter than the shapes leaves the remaining bodies as non-triggers.
            bodies.back().collider->isTrigger = i < c.triggers.size() && c.triggers[i];
        }
        const std::optional<RaycastHit> hit = RayCastManager::raycast(c.ray, &store, c.maxDistance, c.tags);
        if (c.expectedEntity < 0) {
            EXPECT_FALSE(hit.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.name;
        // expectedEntity is an index into bodies and is mapped to that body's id.
        EXPECT_EQ(hit->entityId, bodies[static_cast<std::size_t>(c.expectedEntity)].id) << c.name;
        EXPECT_EQ(hit->collider, bodies[static_cast<std::size_t>(c.expectedEntity)].collider.get()) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3) << c.name;
        EXPECT_NEAR(hit->point.x, c.point.x, 1e-3) << c.name;
        EXPECT_NEAR(hit->point.y, c.point.y, 1e-3) << c.name;
    }
    // A null store gives no hit.
    EXPECT_FALSE(RayCastManager::raycast(down(0, 0), nullptr, 10, {}).has_value());
}

// The trigger at y 60 is skipped. The open shape counts as a plain box, so it is hit at its top at
// 100, and the far box is hit at 200.
TEST(RayCast, AllHitsNearestFirstAsBoxes) {
    EntityManager store("r");
    Body far(store, {0, 200, 100, 10});
    Body open(store, {0, 100, 100, 100, false, true, true, true});  // tested as its box here
    Body trigger(store, {0, 60, 100, 10});
    trigger.collider->isTrigger = true;
    const auto hits = RayCastManager::raycastAll(down(25, 0), &store, 200, {});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].entityId, open.id);
    EXPECT_FLOAT_EQ(hits[0].distance, 100);
    EXPECT_EQ(hits[1].entityId, far.id);
    EXPECT_FLOAT_EQ(hits[1].distance, 200) << "the limit itself counts here";
}

TEST(RayCast, RenderRayThroughTheCamera) {
    SoftwareCanvas canvas(100, 100);
    const Rgba black{0, 0, 0, 255}, red{255, 0, 0, 255};
    canvas.clear(black);
    // The camera follows a target at (500, 300) with zoom 2 on a 100x100 view.
    Transform target(TransformParameters(500, 300, 0, 1, 1, CENTER));
    Camera camera(CameraParameters(&target, 2.0f, 100, 100));
    // World (495, 300) to (505, 300) lies at the view centre, twice as long on screen.
    RayCastManager::renderRay(canvas.renderer, Ray({495, 300}, {1, 0}), camera, 10, SDL_Color{255, 0, 0, 255});
    const SDL_Rect drawn = canvas.boundsOf(red);
    EXPECT_EQ(drawn.y, 50);
    EXPECT_EQ(drawn.h, 1);
    EXPECT_NEAR(drawn.x, 40, 1);
    // The 10 px world line becomes 20 px on screen around x 50, which is pixels 40 through 60
    // inclusive, or 21 wide. The tolerance allows for rounding.
    EXPECT_NEAR(drawn.w, 21, 1);

    // stdout is captured to check the two messages, one for a null renderer and one for a default
    // camera that has no transform.
    testing::internal::CaptureStdout();
    RayCastManager::renderRay(nullptr, Ray({0, 0}, {1, 0}), camera, 10, SDL_Color{255, 0, 0, 255});
    Camera blind;
    RayCastManager::renderRay(canvas.renderer, Ray({0, 0}, {1, 0}), blind, 10, SDL_Color{255, 0, 0, 255});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("RayCastManager: Cannot render ray - SDL_Renderer is null."), std::string::npos);
    EXPECT_NE(out.find("RayCastManager: Camera transform is null!"), std::string::npos);
}

// Casting through the scene's trees must give exactly what a walk over every
// collider gives (the walk is what a store outside a scene does), ties included.
TEST(RayCast, TreesAgreeWithTheFullWalkOnRandomScenes) {
    // Six seeds, each with 150 terrain boxes (about half with a Rigidbody), 20 moving enemies and
    // 10 loose boxes. About 30% of the boxes are snapped to 32x32 cells on a 32 px grid, so equal
    // distances occur, and each side is open at random. About 5% of the boxes are triggers.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> x(-600, 600), y(-400, 400), size(1, 120), unit(0, 1);
        auto shape = [&](const std::string& tag) {
            Shape s{x(rng), y(rng), size(rng), size(rng)};
            if (unit(rng) < 0.3f) s = {std::round(s.x / 32) * 32, std::round(s.y / 32) * 32, 32, 32};  // ties
            s.top = unit(rng) > 0.2f, s.left = unit(rng) > 0.1f, s.right = unit(rng) > 0.1f;
            s.bottom = unit(rng) > 0.1f, s.tag = tag;
            return s;
        };
        Scene scene("rays");
        EntityManager& store = scene.getEntityManager();
        std::vector<Body> bodies;
        for (int i = 0; i < 150; ++i) bodies.emplace_back(store, shape("Terrain"), unit(rng) < 0.5f);
        for (int i = 0; i < 20; ++i) bodies.emplace_back(store, shape("Enemy"), true, x(rng) / 10, y(rng) / 10);
        for (int i = 0; i < 10; ++i) bodies.emplace_back(store, shape("Loose"));
        for (Body& b : bodies) b.collider->isTrigger = unit(rng) < 0.05f;
        scene.start();

        // Change the scene under the trees: delete terrain, add some, move some,
        // let a terrain body drift, and run a few frames of varied length.
        for (int i = 0; i < 5; ++i) store.deleteEntity(bodies[static_cast<std::size_t>(i * 7)].id);
        store.processDeletion();
        for (int i = 0; i < 5; ++i) bodies.emplace_back(store, shape("Terrain"));
        bodies[40].moveTo(x(rng), y(rng));
        // Terrain bodies get a Rigidbody only half the time, so it is checked before use.
        if (bodies[41].rigidbody) bodies[41].rigidbody->velocityX = 30;
        for (float dt : {0.016f, 0.05f, 0.008f}) scene.update(dt);

        const std::vector<std::vector<std::string>> tagSets = {{}, {"Terrain"}, {"Enemy", "Loose"}};
        for (int r = 0; r < 400; ++r) {
            // Half the rays point along an axis, using floor(unit * 4) to pick a multiple of pi/2
            // from 0 to 3. The rest take any angle. About 2% have a zero direction.
            const float angle = unit(rng) < 0.5f ? std::floor(unit(rng) * 4) * 1.5707964f : unit(rng) * 6.2831855f;
            const Ray ray({x(rng), y(rng)}, unit(rng) < 0.02f ? SDL_FPoint{0, 0}
                                                              : SDL_FPoint{std::cos(angle), std::sin(angle)});
            const float maxDistance = unit(rng) * 700;
            const auto& tags = tagSets[static_cast<std::size_t>(r) % tagSets.size()];

            const auto fast = RayCastManager::raycast(ray, &store, maxDistance, tags);
            // With no collision system on the store, raycast walks every collider. The system is
            // restored right after so that the next fast cast uses the trees again.
            store.setCollisionSystem(nullptr);
            const auto full = RayCastManager::raycast(ray, &store, maxDistance, tags);
            store.setCollisionSystem(&scene.getCollisionSystem());

            ASSERT_EQ(fast.has_value(), full.has_value()) << "seed " << seed << " ray " << r;
            if (!full) continue;
            EXPECT_EQ(fast->entityId, full->entityId) << "seed " << seed << " ray " << r;
            EXPECT_EQ(fast->collider, full->collider);
            // Exact float equality: both paths must compute the same numbers, not merely close
            // ones.
            EXPECT_EQ(fast->distance, full->distance);
            EXPECT_EQ(fast->point.x, full->point.x);
            EXPECT_EQ(fast->point.y, full->point.y);
        }
    }
}
