#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Component.h"
#include "Vector2D.h"
#include "physics/CollisionResult.h"
#include "physics/Rect.h"
#include "physics/Triangle.h"

class EntityManager;
class Transform;

struct ColliderParameters {
    Transform* transform = nullptr;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool isTrigger = false;
    std::string tag = "Untagged";
    std::vector<std::string> collisionTags;
    bool checkTop = true;
    bool checkLeft = true;
    bool checkRight = true;
    bool checkBottom = true;

    ColliderParameters() = default;
    ColliderParameters(Transform* transform_, float scaleX_, float scaleY_, bool isTrigger_, std::string tag_,
                       std::vector<std::string> collisionTags_, bool checkTop_, bool checkLeft_, bool checkRight_,
                       bool checkBottom_)
        : transform(transform_), scaleX(scaleX_), scaleY(scaleY_), isTrigger(isTrigger_), tag(std::move(tag_)),
          collisionTags(std::move(collisionTags_)), checkTop(checkTop_), checkLeft(checkLeft_),
          checkRight(checkRight_), checkBottom(checkBottom_) {}
};

// A box computed from the entity's Transform plus up to four side triangles
// meeting at its centre. With all four sides enabled it is tested as the box;
// otherwise as its enabled triangles, which is how one-way terrain is made.
class Collider : public Component {
public:
    using EnterCallback = std::function<void(Collider* other, CollisionResult result)>;
    using ExitCallback = std::function<void(Collider* other)>;

    // Up to four triangles without touching the heap.
    struct TriangleList {
        std::array<Triangle, 4> items{};
        std::size_t count = 0;
        std::span<const Triangle> view() const { return {items.data(), count}; }
    };

    static constexpr float collisionTimeStep = 0.1f;  // contact grace time, seconds
    static constexpr float COLLISION_DIST_THRESHOLD = 0.001f;

    explicit Collider(const ColliderParameters& parameters);

    void start() override {}
    void update(float dt) override;

    void updateBoundingBox();

    Rect getBoundingBox() const { return box; }
    bool isTriggerCol() const { return isTrigger; }
    std::string getTag() const { return tag; }
    void setTag(const std::string& newTag) { tag = newTag; }
    std::vector<std::string> getCollisionTags() const { return collisionTags; }
    void addCollisionTag(const std::string& newTag);
    void removeCollisionTag(const std::string& oldTag);
    void setTriangleCheck(bool top, bool left, bool right, bool bottom);

    bool isFull() const { return checkTop && checkLeft && checkRight && checkBottom; }
    // Outward unit normal of the outline at a point lying on it (where a ray
    // met the collider): a side of the box, or an edge of an enabled triangle
    // that is not shared with another one. At a corner the edge facing up
    // most wins. (0, 0) when the point is on no outline edge.
    Vector2D surfaceNormalAt(float x, float y) const;
    // Highest point of the solid shape over the column x (the box's top, or
    // the highest enabled triangle edge there); false when the shape does not
    // reach that column. The shape's corners' x are appended to `corners` when
    // given, since a column's top changes slope only there.
    bool topAt(float x, float& top, std::vector<float>* corners = nullptr) const;
    // Enabled (and built) triangles, in the narrow-phase order top, bottom, left, right.
    TriangleList narrowPhaseTriangles() const;
    // Enabled (and built) triangles, in the ray-cast order top, left, right, bottom.
    TriangleList rayTriangles() const;

    // Narrow phase against `other`, with contact bookkeeping and callbacks.
    // The result tells how this collider must move to leave `other`.
    CollisionResult checkCollision(Collider* other, const Vector2D& velocity, const Vector2D& otherVelocity, float dt);
    // The same narrow phase without bookkeeping or callbacks: for testing a
    // pair again in a pass that has already reported it.
    CollisionResult measure(const Collider* other, const Vector2D& velocity, const Vector2D& otherVelocity) const;

    // The collision system brackets each body's tests with these, so that
    // contacts it did not test this frame age by dt and eventually exit, and
    // contacts with entities that no longer exist are dropped.
    void beginContactPass();
    void endContactPass(const EntityManager& entities, float dt);

    static CollisionResult checkRectRectCollision(const Rect& a, const Rect& b, const Vector2D& va,
                                                  const Vector2D& vb);
    static CollisionResult checkRectTrianglesCollision(const Rect& r, std::span<const Triangle> tris,
                                                       const Vector2D& vr, const Vector2D& vt);
    static CollisionResult checkTrianglesTrianglesCollision(std::span<const Triangle> a, std::span<const Triangle> b,
                                                            const Vector2D& va, const Vector2D& vb);
    static bool rectIntersectsTriangle(Rect r, Triangle t, CollisionResult& out, const Vector2D& vr,
                                       const Vector2D& vt);
    static bool pointInTriangle(float px, float py, Triangle t, CollisionResult& out, const Vector2D& v1 = {},
                                const Vector2D& v2 = {});
    static bool pointInRect(float px, float py, Rect r, CollisionResult& out, const Vector2D& v1 = {},
                            const Vector2D& v2 = {});
    static bool lineSegmentsIntersect(Vector2D p1, Vector2D p2, Vector2D q1, Vector2D q2, Vector2D& hit);
    static Vector2D normalizeVector(float x, float y);

    Rect box;
    Transform* transform = nullptr;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool isTrigger = false;
    std::string tag = "Untagged";
    std::vector<std::string> collisionTags;
    EnterCallback onCollisionEnter;
    EnterCallback onCollisionStay;
    ExitCallback onCollisionExit;
    bool checkTop = true;
    bool checkLeft = true;
    bool checkRight = true;
    bool checkBottom = true;
    Triangle topTriangle;
    Triangle leftTriangle;
    Triangle rightTriangle;
    Triangle bottomTriangle;
    std::map<std::int32_t, float> collisionTimers;
    std::set<std::int32_t> activeCollisions;

private:
    enum Side : unsigned { TOP = 1, LEFT = 2, RIGHT = 4, BOTTOM = 8 };

    bool ignores(const Collider* other) const;  // outside a non-empty collisionTags list
    void applyTerrainCornerCorrection(CollisionResult& result) const;
    void recordContact(Collider* other, const CollisionResult& result, float dt);

    unsigned builtSides = 0;  // sides whose triangle has been built at least once
    bool contactPassOpen = false;
    std::vector<std::int32_t> testedThisPass;
    std::vector<std::int32_t> expiredThisPass;
};

class ColliderLoader {
public:
    static ColliderParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
