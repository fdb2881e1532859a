/*
 * Tests ComponenteDePrueba, which casts a ray straight down from its entity. The ray is cut short
 * only by a collider tagged "Untagged" within reach, and its full length is 100. A camera turns
 * the ray into a white line in window pixels, and without a camera nothing is drawn. The loader
 * needs a Transform.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>

#include "Camera.h"
#include "EntityManager.h"
#include "Rigidbody.h"
#include "Transform.h"
#include "physics/Collider.h"
#include "support/SoftwareCanvas.h"
#include "ui/ComponenteDePrueba.h"

namespace {

// A ray-test entity at (400, 300) under a camera that shows world points at the
// same window pixels, and optionally a collider whose top edge lies `gap` below.
struct RayWorld {
    // The body spans x 350 to 450, across the ray at x 400, and its top edge sits gap below the
    // ray's start.
    explicit RayWorld(const char* tag = nullptr, float gap = 40.0f) {
        const EntityId view = entities.createEntity();
        auto viewTransform = std::make_shared<Transform>(TransformParameters(400, 300, 0, 1, 1, CENTER));
        entities.addComponent(view, std::type_index(typeid(Transform)), viewTransform);
        entities.addComponent(view, std::type_index(typeid(Camera)),
                              std::make_shared<Camera>(CameraParameters(viewTransform.get(), 1.0f, 800, 600)));
        const EntityId tester = entities.createEntity();
        entities.addComponent(tester, std::type_index(typeid(Transform)),
                              std::make_shared<Transform>(TransformParameters(400, 300, 0, 1, 1, CENTER)));
        probe = std::make_shared<ComponenteDePrueba>(ComponenteDePruebaLoader::fromJSON({}, entities));
        entities.addComponent(tester, std::type_index(typeid(ComponenteDePrueba)), probe);
        // With no tag, the ray meets nothing and keeps its full length.
        if (!tag) return;
        const EntityId body = entities.createEntity();
        auto t = std::make_shared<Transform>(TransformParameters(350, 300 + gap, 0, 100, 50, TOP_LEFT));
        entities.addComponent(body, std::type_index(typeid(Transform)), t);
        ColliderParameters p;
        p.transform = t.get();
        p.tag = tag;
        entities.addComponent(body, std::type_index(typeid(Collider)), std::make_shared<Collider>(p));
        entities.addComponent(body, std::type_index(typeid(Rigidbody)), std::make_shared<Rigidbody>());
    }
    EntityManager entities{"rays"};
    std::shared_ptr<ComponenteDePrueba> probe;
};

struct RayCase {
    const char* tag;  // nullptr: nothing below
    float length;
};

class ComponenteDePruebaRay : public testing::TestWithParam<RayCase> {};

// An "Untagged" top edge 40 below stops the ray at 40. "Terrain", "Enemy" and no body all leave it
// at 100.
TEST_P(ComponenteDePruebaRay, StopsAtAnUntaggedColliderOnly) {
    RayWorld world(GetParam().tag);
    world.probe->update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(world.probe->rayLength, GetParam().length);

    SoftwareCanvas canvas;
    canvas.clear({0, 0, 0, 255});
    world.probe->render(world.entities, canvas.renderer);
    const SDL_Rect white = canvas.boundsOf({255, 255, 255, 255});
    // The line starts at the entity's pixel (400, 300), and its height matches the ray length to
    // within one pixel.
    EXPECT_EQ(white.x, 400);
    EXPECT_EQ(white.y, 300);
    EXPECT_NEAR(white.h, GetParam().length, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Targets, ComponenteDePruebaRay,
                         testing::Values(RayCase{"Untagged", 40.0f}, RayCase{"Terrain", 100.0f},
                                         RayCase{"Enemy", 100.0f}, RayCase{nullptr, 100.0f}));

// A top edge 120 below is beyond the 100 reach, so the ray stays at full length.
TEST(ComponenteDePrueba, AHitFartherThanTheReachIsNotTaken) {
    RayWorld world("Untagged", 120.0f);
    world.probe->update(0.02f);
    EXPECT_FLOAT_EQ(world.probe->rayLength, 100.0f);
}

// Without a camera, update still runs, but render draws no white pixel.
TEST(ComponenteDePrueba, WithoutACameraDrawsNothing) {
    EntityManager entities("rays");
    const EntityId tester = entities.createEntity();
    entities.addComponent(tester, std::type_index(typeid(Transform)),
                          std::make_shared<Transform>(TransformParameters(400, 300, 0, 1, 1, CENTER)));
    ComponenteDePrueba probe(ComponenteDePruebaLoader::fromJSON({}, entities));
    SoftwareCanvas canvas;
    canvas.clear({0, 0, 0, 255});
    probe.update(0.016f);
    probe.render(entities, canvas.renderer);
    EXPECT_EQ(canvas.boundsOf({255, 255, 255, 255}).w, 0);
}

// The only entity has no Transform, so the loader throws the error that names it.
TEST(ComponenteDePruebaLoader, NeedsATransform) {
    EntityManager entities("rays");
    entities.createEntity();
    try {
        ComponenteDePruebaLoader::fromJSON({}, entities);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ComponenteDePrueba requires a Transform component");
    }
}

}  // namespace
