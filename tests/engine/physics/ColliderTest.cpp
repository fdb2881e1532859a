/*
 * Tests the 2D collider: rectangle intersection, the bounding box and side triangles built from
 * the Transform, and tag filtering. It also covers the narrow-phase result (colliding flag,
 * normal, penetration, contact point), the enter, stay and exit sequence with its grace timer, and
 * the JSON loader. Most tests build entities with Body and count callbacks with Events.
 * checkCollision takes the other collider, the own and the other velocity, and a 0.016 s step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EntityManager.h"
#include "SceneLoader.h"
#include "Transform.h"
#include "physics/Collider.h"
#include "engine/physics/Bodies.h"

namespace {

// Compares both components within 1e-3 and labels any failure with what.
void expectVec(const Vector2D& actual, const Vector2D& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

}  // namespace

// Touching edges count as intersecting. Boxes meeting at x = 10 give a zero-width strip, Rect(10,
// 2, 0, 5), and disjoint boxes give an empty Rect().
TEST(Rect, IntersectionCountsTouching) {
    EXPECT_TRUE(Rect::hasIntersection({0, 0, 10, 10}, {10, 0, 5, 5}));
    EXPECT_FALSE(Rect::hasIntersection({0, 0, 10, 10}, {10.01f, 0, 5, 5}));
    EXPECT_EQ(Rect::intersectRect({0, 0, 10, 10}, {10, 2, 5, 5}), Rect(10, 2, 0, 5));
    EXPECT_EQ(Rect::intersectRect({0, 0, 10, 10}, {20, 0, 5, 5}), Rect());
}

TEST(Collider, BoxAndTrianglesFollowTheTransform) {
    EntityManager store("c");
    // CENTER anchor with scale 2 by 1: the 20×10 box becomes 40×10 around (50, 40), spanning x
    // 30..70 and y 35..45. The top triangle's apex sits on the centre, and the bottom triangle
    // starts at the bottom-left corner (30, 45). The right side is disabled, leaving three
    // triangles.
    Transform t(TransformParameters(50, 40, 0, 20, 10, CENTER));
    Collider c(ColliderParameters(&t, 2, 1, false, "Terrain", {}, true, true, false, true));
    EXPECT_EQ(c.getBoundingBox(), Rect(30, 35, 40, 10));
    EXPECT_EQ(c.topTriangle.c, Vector2D(50, 40));
    EXPECT_EQ(c.bottomTriangle.a, Vector2D(30, 45));
    EXPECT_EQ(c.rightTriangle.a, Vector2D()) << "a disabled side is never built";
    EXPECT_EQ(c.narrowPhaseTriangles().count, 3u);

    // addCollisionTag keeps first-seen order and skips duplicates. removeCollisionTag drops only
    // the first match, so {A, B, A} becomes {B, A}.
    c.addCollisionTag("Player");
    c.addCollisionTag("Player");
    c.addCollisionTag("Enemy");
    c.addCollisionTag("Player");  // ignored: already listed
    EXPECT_EQ(c.getCollisionTags(), (std::vector<std::string>{"Player", "Enemy"}));
    c.collisionTags = {"A", "B", "A"};
    c.removeCollisionTag("A");
    EXPECT_EQ(c.getCollisionTags(), (std::vector<std::string>{"B", "A"}));

    Collider loose(ColliderParameters(nullptr, 1, 1, false, "Untagged", {}, false, true, true, true));
    EXPECT_EQ(loose.narrowPhaseTriangles().count, 0u) << "no Transform, no shape";
}

// Shape fields are x, y, w, h, then the top, left, right and bottom flags, then the tag. Box
// normals point from other toward self along the axis of least overlap, and equal overlaps go
// vertical. Coinciding centres give a zero normal with the full size as penetration. The one-way
// top catches a box falling or resting on it, but not one moving up or one wholly past the
// platform's centre x = 50.
TEST(Collider, NarrowPhaseTable) {
    struct Case {
        std::string name;
        Shape self, other;
        Vector2D velocity;
        std::vector<std::string> filter;
        bool colliding;
        Vector2D normal;
        float penetration;
        Vector2D contact;
    };
    const Shape onewayTop{0, 100, 100, 4, true, false, false, false, "Terrain"};
    const Shape wallFromLeft{100, 0, 40, 100, false, true, false, false};
    const std::vector<Case> cases = {
        {"touching boxes", {0, 0, 10, 10}, {10, 0, 10, 10}, {}, {}, true, {-1, 0}, 0, {10, 5}},
        {"equal overlap goes vertical", {0, 0, 10, 10}, {5, 5, 10, 10}, {}, {}, true, {0, -1}, 5, {5, 5}},
        {"coinciding centres", {0, 0, 10, 10}, {0, 0, 10, 10}, {}, {}, true, {0, 0}, 10, {5, 10}},
        {"apart", {0, 0, 10, 10}, {11, 0, 10, 10}, {}, {}, false, {0, 0}, 0, {0, 0}},
        {"lands on a one-way top", {10, 80, 20, 25}, onewayTop, {0, 50}, {}, true, {0, -1}, 12, {30, 100}},
        {"resting counts as falling", {10, 80, 20, 25}, onewayTop, {0, 0}, {}, true, {0, -1}, 12, {30, 100}},
        {"moving up never lands", {10, 80, 20, 25}, onewayTop, {0, -50}, {}, false, {0, 0}, 0, {0, 0}},
        {"landing spans only to the centre", {60, 80, 20, 25}, onewayTop, {0, 50}, {}, false, {0, 0}, 0, {0, 0}},
        {"leading edge", {105, 30, 10, 20}, wallFromLeft, {50, 0}, {}, true, {-0.928f, 0.371f}, 12.5f,
         {115, 37.5f}},
        {"filtered by tag", {0, 0, 10, 10}, {5, 0, 10, 10, true, true, true, true, "Enemy"}, {}, {"Terrain"}, false,
         {0, 0}, 0, {0, 0}},
        {"tag listed", {0, 0, 10, 10}, {8, 0, 10, 10, true, true, true, true, "Enemy"}, {}, {"Enemy"}, true,
         {-1, 0}, 2, {8, 5}},
    };
    // Each case uses a fresh store. An empty filter lets every tag through, a non-empty one only
    // the tags listed. A contact fires onCollisionEnter once and leaves one entry in
    // activeCollisions.
    for (const Case& c : cases) {
        EntityManager store("n");
        Body self(store, c.self), other(store, c.other);
        self.collider->collisionTags = c.filter;
        Events events;
        events.watch(*self.collider);
        const CollisionResult r = self.collider->checkCollision(other.collider.get(), c.velocity, {}, 0.016f);
        EXPECT_EQ(r.colliding, c.colliding) << c.name;
        expectVec(r.normal, c.normal, c.name + " normal");
        EXPECT_NEAR(r.penetration, c.penetration, 1e-3) << c.name;
        if (c.colliding) expectVec(r.contactPoint, c.contact, c.name + " contact");
        EXPECT_EQ(events.enter, c.colliding ? 1 : 0) << c.name;
        EXPECT_EQ(self.collider->activeCollisions.size(), c.colliding ? 1u : 0u) << c.name;
    }
}

TEST(Collider, OtherFullBoxTurnsTheNormalRound) {
    // The one-way piece runs the test against a falling box: the box's landing
    // pushes it up, so the piece must move down.
    EntityManager store("n");
    Body piece(store, {0, 100, 100, 4, true, false, false, false});
    Body box(store, {10, 80, 20, 25});
    const CollisionResult r = piece.collider->checkCollision(box.collider.get(), {}, {0, 50}, 0.016f);
    ASSERT_TRUE(r.colliding);
    expectVec(r.normal, {0, 1}, "reversed");
}

// pointInTriangle reports the distance to the nearest edge as penetration, with that edge's
// outward normal. (5, 1) is 1 from the edge y = 0, with normal (0, -1). A triangle with collinear
// corners contains nothing. pointInRect works the same way for boxes: (9, 5) is 1 from the right
// side.
TEST(Collider, PointAndSegmentPrimitives) {
    CollisionResult out;
    const Triangle t({0, 0}, {10, 0}, {5, 5});
    EXPECT_TRUE(Collider::pointInTriangle(5, 1, t, out));
    EXPECT_NEAR(out.penetration, 1, 1e-5);
    expectVec(out.normal, {0, -1}, "out of the top edge");
    EXPECT_FALSE(Collider::pointInTriangle(5, 6, t, out));
    EXPECT_FALSE(Collider::pointInTriangle(1, 1, Triangle({0, 0}, {1, 1}, {2, 2}), out)) << "degenerate";

    EXPECT_TRUE(Collider::pointInRect(9, 5, {0, 0, 10, 10}, out));
    expectVec(out.normal, {1, 0}, "nearest side is the right");
    EXPECT_FLOAT_EQ(out.penetration, 1);

    Vector2D hit;
    // Segments crossing at (5, 5) report that point, and parallel ones report no hit.
    EXPECT_TRUE(Collider::lineSegmentsIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}, hit));
    expectVec(hit, {5, 5}, "crossing");
    EXPECT_FALSE(Collider::lineSegmentsIntersect({0, 0}, {10, 0}, {0, 1}, {10, 1}, hit)) << "parallel";
    expectVec(Collider::normalizeVector(0.00001f, 0), {0, 0}, "too short to have a direction");
}

TEST(Collider, TerrainCornerCorrection) {
    // The leading edge of a body moving right meets a steep wall edge right at
    // its bottom-right corner: against terrain that becomes a floor-side contact.
    for (const std::string tag : {"Terrain", "Enemy"}) {
        EntityManager store("n");
        // The body spans x 0..10.5, and the wall starts at x 10 with only its left side enabled.
        // The contact at (10.5, -15) is the body's bottom-right corner. Only the Terrain wall
        // turns the normal to (0, 1); the Enemy wall keeps a mostly horizontal normal.
        Body body(store, {0, -25, 10.5f, 10});
        Body wall(store, {10, -40, 2, 100, false, true, false, false, tag});
        const CollisionResult r = body.collider->checkCollision(wall.collider.get(), {50, 0}, {}, 0.016f);
        ASSERT_TRUE(r.colliding) << tag;
        expectVec(r.contactPoint, {10.5f, -15}, tag + " contact");
        if (tag == "Terrain")
            expectVec(r.normal, {0, 1}, "bottom corner");
        else
            EXPECT_LT(r.normal.x, -0.98f) << "no correction against " << tag;
    }
}

// Three checks in contact give one enter and two stays.
TEST(Collider, ContactSequenceAtFixedStep) {
    EntityManager store("s");
    Body a(store, {0, 0, 10, 10}), b(store, {5, 0, 10, 10});
    Events events;
    events.watch(*a.collider);
    Collider* other = b.collider.get();
    for (int frame = 0; frame < 3; ++frame) a.collider->checkCollision(other, {}, {}, 0.016f);
    EXPECT_EQ(events.enter, 1);
    EXPECT_EQ(events.stay, 2);

    // After b moves away, the exit waits out a grace time. The 0.004 s left after six 0.016 s
    // steps matches 0.1 − 0.096. The seventh step ends the contact and clears both maps, and
    // touching again fires enter anew.
    b.moveTo(50, 0);
    for (int frame = 1; frame <= 6; ++frame) {
        a.collider->checkCollision(other, {}, {}, 0.016f);
        EXPECT_EQ(events.exit, 0) << "still within the grace time in frame " << frame;
    }
    // collisionTimers is keyed by the other entity's id as int32.
    EXPECT_NEAR(a.collider->collisionTimers.at(static_cast<std::int32_t>(other->entityId)), 0.004f, 1e-4);
    a.collider->checkCollision(other, {}, {}, 0.016f);
    EXPECT_EQ(events.exit, 1) << "exits in the seventh frame";
    EXPECT_TRUE(a.collider->activeCollisions.empty());
    EXPECT_TRUE(a.collider->collisionTimers.empty());

    b.moveTo(5, 0);
    a.collider->checkCollision(other, {}, {}, 0.016f);
    EXPECT_EQ(events.enter, 2);
}

// An empty object gives the defaults and binds the entity's Transform. collisionTags keeps only
// string entries and is empty when it is not an array. A tag of the wrong type throws
// json::type_error, and an entity without a Transform makes fromJSON throw runtime_error.
TEST(Collider, LoaderReadsItsObject) {
    EntityManager store("l");
    const EntityId id = store.createEntity();
    store.addComponent(id, typeid(Transform), std::make_shared<Transform>());
    const auto defaults = ColliderLoader::fromJSON(nlohmann::json::object(), store);
    EXPECT_EQ(defaults.transform, store.getComponent<Transform>(id));
    EXPECT_EQ(defaults.tag, "Untagged");
    EXPECT_FLOAT_EQ(defaults.scaleX, 1);
    EXPECT_TRUE(defaults.checkTop && defaults.checkLeft && defaults.checkRight && defaults.checkBottom);
    EXPECT_FALSE(defaults.isTrigger);

    const auto read = ColliderLoader::fromJSON(
        nlohmann::json::parse(R"({"scaleX": 0.5, "scaleY": 2, "isTrigger": true, "tag": "Enemy",
            "collisionTags": ["Player", 3, "Terrain"], "checkTop": false, "checkBottom": false})"),
        store);
    EXPECT_FLOAT_EQ(read.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(read.scaleY, 2);
    EXPECT_TRUE(read.isTrigger);
    EXPECT_EQ(read.tag, "Enemy");
    EXPECT_EQ(read.collisionTags, (std::vector<std::string>{"Player", "Terrain"}));
    EXPECT_FALSE(read.checkTop);
    EXPECT_TRUE(read.checkLeft);
    EXPECT_FALSE(read.checkBottom);
    EXPECT_TRUE(ColliderLoader::fromJSON({{"collisionTags", "Player"}}, store).collisionTags.empty());
    EXPECT_THROW(ColliderLoader::fromJSON({{"tag", 5}}, store), nlohmann::json::type_error);

    // bare's only entity has no Transform.
    EntityManager bare("b");
    bare.createEntity();
    try {
        ColliderLoader::fromJSON(nlohmann::json::object(), bare);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Collider requiere un componente Transform");
    }
    // The loader is registered with SceneLoader under the key Collider.
    EXPECT_TRUE(SceneLoader::getInstance()->hasKey("Collider"));
}

// A box with zero width or height never collides, from either side, whether it lies inside a or on
// its edge. So only the first case fires enter.
TEST(Collider, ABoxWithoutWidthOrHeightTouchesNothing) {
    EntityManager store("z");
    Body a(store, {0, 0, 10, 10});
    Events events;
    events.watch(*a.collider);
    struct Case {
        const char* what;
        Shape other;
        bool colliding;
    };
    const Case cases[] = {
        {"overlapping box", {5, 5, 10, 10}, true},
        {"no width, inside", {5, 5, 0, 10}, false},
        {"no height, inside", {5, 5, 10, 0}, false},
        {"no size at the centre", {5, 5, 0, 0}, false},
        {"no size on an edge", {10, 5, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Body b(store, c.other);
        EXPECT_EQ(a.collider->checkCollision(b.collider.get(), {}, {}, 0.016f).colliding, c.colliding);
        EXPECT_EQ(b.collider->checkCollision(a.collider.get(), {}, {}, 0.016f).colliding, c.colliding)
            << "from the empty side too";
    }
    EXPECT_EQ(events.enter, 1);

    // A contact whose box shrinks to nothing ends like one that moved away.
    Body c(store, {5, 5, 10, 10});
    a.collider->checkCollision(c.collider.get(), {}, {}, 0.016f);
    // Shrinking c to zero width ends the contact. Eight steps outlast the grace time, so exit
    // fires once.
    c.collider->scaleX = 0.0f;
    c.collider->updateBoundingBox();
    for (int frame = 0; frame < 8; ++frame) a.collider->checkCollision(c.collider.get(), {}, {}, 0.016f);
    EXPECT_EQ(events.exit, 1);
}
