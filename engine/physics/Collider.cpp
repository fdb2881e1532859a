/*
 * Detects and tracks contacts between axis-aligned collider boxes, each of which may instead be
 * tested as up to four triangles, one per side, meeting at the box centre. updateBoundingBox
 * derives the box and those triangles from the Transform. measure picks a box-box, box-triangles
 * or triangles-triangles test and returns the push for this collider as a normal, depth and
 * contact point. checkCollision adds tag filtering and recordContact, which fires enter, stay and
 * exit callbacks using a per-contact grace timer. beginContactPass and endContactPass bracket a
 * frame, so contacts that were never tested still age and expire.
 */
#include "physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "DataField.h"
#include "Debug.h"
#include "EntityManager.h"
#include "Transform.h"

namespace {

// Lengths or determinants below kDegenerate count as zero. kInsideTolerance lets points just
// outside a triangle's edges still count as inside it.
constexpr float kDegenerate = 1e-4f;
constexpr float kInsideTolerance = 0.001f;
// A falling box whose bottom lies up to kLandingBand below a triangle's surface counts as landing,
// and kLandingBonus is added to that landing depth.
constexpr float kLandingBand = 10.0f;
constexpr float kLandingBonus = 7.0f;
constexpr float kLeadingEdgeSpeed = 0.1f;
// A normal component at least this large counts as axis-aligned.
constexpr float kCornerNormal = 0.98f;

float dot(const Vector2D& a, const Vector2D& b) { return a.x * b.x + a.y * b.y; }
float length(const Vector2D& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vector2D negate(const Vector2D& v) { return {-v.x, -v.y}; }

// Projects p onto the segment with t clamped to [0, 1]; a zero-length segment gives the distance
// to e. For example, p (5,5) against (0,0)-(10,0) gives t 0.5, nearest point (5,0) and distance 5.
float pointSegmentDistance(const Vector2D& p, const Vector2D& s, const Vector2D& e) {
    const Vector2D d = e - s;
    const float lengthSquared = dot(d, d);
    if (lengthSquared == 0.0f) return length(p - e);
    const float t = std::clamp(dot(p - s, d) / lengthSquared, 0.0f, 1.0f);
    return length(p - (s + d * t));
}

Rect triangleBounds(const Triangle& t) {
    const float left = std::min({t.a.x, t.b.x, t.c.x});
    const float top = std::min({t.a.y, t.b.y, t.c.y});
    const float right = std::max({t.a.x, t.b.x, t.c.x});
    const float bottom = std::max({t.a.y, t.b.y, t.c.y});
    return {left, top, right - left, bottom - top};
}

// Callbacks may reassign themselves while running; call a copy.
template <class Fn, class... Args>
void fire(const Fn& callback, Args&&... args) {
    if (!callback) return;
    Fn copy = callback;
    copy(std::forward<Args>(args)...);
}

// Two or more triangles that make one convex shape, as a slope piece does (the
// half of its box under the diagonal): the contact with a box, separated as a
// whole along the axis of least overlap (ties go to y, then x). None when the
// triangles do not make a convex shape.
std::optional<CollisionResult> convexUnionContact(const Rect& r, std::span<const Triangle> tris) {
    // The hull is Andrew's monotone chain. The triangles form one convex shape only when their
    // summed areas equal the hull's area, so gaps or overlaps fail the check.
    std::vector<Vector2D> points;
    float area = 0.0f;
    auto cross = [](const Vector2D& o, const Vector2D& a, const Vector2D& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    for (const Triangle& t : tris) {
        points.insert(points.end(), {t.a, t.b, t.c});
        area += std::fabs(cross(t.a, t.b, t.c)) / 2.0f;
    }
    std::sort(points.begin(), points.end(), [](const Vector2D& a, const Vector2D& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // Sized for both chains; the last point added repeats the first and is cut off afterwards.
    std::vector<Vector2D> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // Starting lower at k + 1 keeps the upper chain from popping points of the finished lower
    // chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k > 1 ? k - 1 : k);
    // Fewer than three corners enclose no area.
    if (hull.size() < 3) return std::nullopt;
    float hullArea = 0.0f;
    // Fan triangulation from hull[0], which is valid because the hull is convex.
    for (std::size_t i = 1; i + 1 < hull.size(); ++i) hullArea += std::fabs(cross(hull[0], hull[i], hull[i + 1])) / 2.0f;
    // Overlapping or scattered triangles: not one convex piece.
    if (std::fabs(hullArea - area) > 1e-3f * std::max(1.0f, area)) return std::nullopt;

    const Vector2D corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    // Separating-axis test: the box's own two axes plus the normals of hull edges that are neither
    // horizontal nor vertical, since those would repeat the box's axes.
    std::vector<Vector2D> axes = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Vector2D d = hull[(i + 1) % hull.size()] - hull[i];
        if (std::fabs(d.x) > kDegenerate && std::fabs(d.y) > kDegenerate) axes.push_back(Collider::normalizeVector(d.y, -d.x));
    }
    CollisionResult result;
    float least = std::numeric_limits<float>::max();
    for (const Vector2D& n : axes) {
        float h0 = std::numeric_limits<float>::max(), h1 = -h0, b0 = h0, b1 = -h0;
        for (const Vector2D& p : hull) h0 = std::min(h0, dot(p, n)), h1 = std::max(h1, dot(p, n));
        for (const Vector2D& p : corners) b0 = std::min(b0, dot(p, n)), b1 = std::max(b1, dot(p, n));
        const float overlap = std::min(h1, b1) - std::max(h0, b0);
        // Returns an empty result rather than nullopt, so the caller takes it as "no contact" and
        // skips the per-triangle tests.
        if (overlap < 0.0f) return CollisionResult{};
        if (overlap < least) {
            least = overlap;
            // Compares the midpoints of the two projections, so the normal points from the hull
            // toward the box. For example, with n (0,1) and the box above a slope, b0 + b1 < h0 +
            // h1, giving (0,-1), which pushes the box up.
            const bool boxFirst = b0 + b1 < h0 + h1;
            result.normal = boxFirst ? Vector2D(-n.x, -n.y) : n;
        }
    }
    result.colliding = true;
    result.penetration = least;
    // The deepest point of the box; on an axis-aligned push the middle of its
    // leading side, so a sideways push is not taken for a corner contact.
    const Vector2D centre{r.x + r.w / 2, r.y + r.h / 2};
    const Vector2D& n = result.normal;
    // With the normal (0,-1), for instance, this is the middle of the box's bottom side. A
    // diagonal normal takes the box corner facing against the normal.
    if (std::fabs(n.x) >= kCornerNormal)
        result.contactPoint = {n.x > 0 ? r.x : r.x + r.w, centre.y};
    else if (std::fabs(n.y) >= kCornerNormal)
        result.contactPoint = {centre.x, n.y > 0 ? r.y : r.y + r.h};
    else
        result.contactPoint = {n.x > 0 ? r.x : r.x + r.w, n.y > 0 ? r.y : r.y + r.h};
    return result;
}

}  // namespace

// Builds the box and triangles immediately, so a new collider can be measured before its first
// update.
Collider::Collider(const ColliderParameters& p)
    : transform(p.transform), scaleX(p.scaleX), scaleY(p.scaleY), isTrigger(p.isTrigger), tag(p.tag),
      collisionTags(p.collisionTags), checkTop(p.checkTop), checkLeft(p.checkLeft), checkRight(p.checkRight),
      checkBottom(p.checkBottom) {
    updateBoundingBox();
}

void Collider::update(float) { updateBoundingBox(); }


// With no transform the previous box and triangles stay. With the CENTER anchor the position is
// the box centre: position (100,50), size 20x10 and scale 1 give box (90,45,20,10). Otherwise the
// position is the top-left corner.
void Collider::updateBoundingBox() {
    if (!transform) return;
    const float w = scaleX * transform->sizeX;
    const float h = scaleY * transform->sizeY;
    if (transform->anchor == CENTER)
        box = Rect(transform->posX - w / 2, transform->posY - h / 2, w, h);
    else
        box = Rect(transform->posX, transform->posY, w, h);

    const float x = box.x, y = box.y;
    const Vector2D m(x + w / 2, y + h / 2);
    if (checkTop) {
        topTriangle = Triangle({x, y}, {x + w, y}, m);
        // This file only ever adds bits to builtSides, so a side keeps its last triangle even
        // after it is disabled.
        builtSides |= TOP;
    }
    if (checkLeft) {
        leftTriangle = Triangle({x, y}, m, {x, y + h});
        builtSides |= LEFT;
    }
    if (checkRight) {
        rightTriangle = Triangle({x + w, y}, {x + w, y + h}, m);
        builtSides |= RIGHT;
    }
    if (checkBottom) {
        bottomTriangle = Triangle({x, y + h}, m, {x + w, y + h});
        builtSides |= BOTTOM;
    }
}

// Duplicates are ignored, so a tag appears at most once when added through this method.
void Collider::addCollisionTag(const std::string& newTag) {
    if (std::find(collisionTags.begin(), collisionTags.end(), newTag) == collisionTags.end())
        collisionTags.push_back(newTag);
}

void Collider::removeCollisionTag(const std::string& oldTag) {
    auto it = std::find(collisionTags.begin(), collisionTags.end(), oldTag);
    if (it != collisionTags.end()) collisionTags.erase(it);
}

// Only the flags change. A newly enabled side gets its triangle at the next updateBoundingBox, and
// until then narrowPhaseTriangles skips it through builtSides.
void Collider::setTriangleCheck(bool top, bool left, bool right, bool bottom) {
    checkTop = top;
    checkLeft = left;
    checkRight = right;
    checkBottom = bottom;
}

// The order top, bottom, left, right matters: checkRectTrianglesCollision lets the later triangle
// win ties.
Collider::TriangleList Collider::narrowPhaseTriangles() const {
    TriangleList list;
    if (checkTop && (builtSides & TOP)) list.items[list.count++] = topTriangle;
    if (checkBottom && (builtSides & BOTTOM)) list.items[list.count++] = bottomTriangle;
    if (checkLeft && (builtSides & LEFT)) list.items[list.count++] = leftTriangle;
    if (checkRight && (builtSides & RIGHT)) list.items[list.count++] = rightTriangle;
    return list;
}

// Same triangles as narrowPhaseTriangles, listed as top, left, right, bottom.
Collider::TriangleList Collider::rayTriangles() const {
    TriangleList list;
    if (checkTop && (builtSides & TOP)) list.items[list.count++] = topTriangle;
    if (checkLeft && (builtSides & LEFT)) list.items[list.count++] = leftTriangle;
    if (checkRight && (builtSides & RIGHT)) list.items[list.count++] = rightTriangle;
    if (checkBottom && (builtSides & BOTTOM)) list.items[list.count++] = bottomTriangle;
    return list;
}

// A null or ignored collider returns before recordContact, so such pairs never fire callbacks.
CollisionResult Collider::checkCollision(Collider* other, const Vector2D& velocity, const Vector2D& otherVelocity,
                                         float dt) {
    if (!other) return {};
    if (ignores(other)) return {};
    const CollisionResult result = measure(other, velocity, otherVelocity);
    recordContact(other, result, dt);
    return result;
}

// An empty tag list collides with everything. Otherwise another collider is ignored unless its tag
// is listed; for example, a list {"Enemy"} ignores a "Terrain" collider.
bool Collider::ignores(const Collider* other) const {
    return !collisionTags.empty() &&
           std::find(collisionTags.begin(), collisionTags.end(), other->tag) == collisionTags.end();
}

// A collider for which isFull() holds is tested as its box; any other is tested as its enabled
// triangles.
CollisionResult Collider::measure(const Collider* other, const Vector2D& velocity,
                                  const Vector2D& otherVelocity) const {
    if (!other) return {};
    // A box with no width or no height (a blast shrunk to nothing) has no
    // extent to touch: edges meeting in the rectangle test must not count.
    if (box.w <= 0.0f || box.h <= 0.0f || other->box.w <= 0.0f || other->box.h <= 0.0f) return {};
    if (ignores(other)) return {};

    CollisionResult result;
    const bool thisFull = isFull();
    const bool otherFull = other->isFull();
    if (thisFull && otherFull) {
        result = checkRectRectCollision(box, other->box, velocity, otherVelocity);
    } else if (thisFull) {
        result = checkRectTrianglesCollision(box, other->narrowPhaseTriangles().view(), velocity, otherVelocity);
    } else if (otherFull) {
        // Measured for the other body, then turned round to tell how this one must move.
        result = checkRectTrianglesCollision(other->box, narrowPhaseTriangles().view(), otherVelocity, velocity);
        result.normal = negate(result.normal);
    } else {
        result = checkTrianglesTrianglesCollision(narrowPhaseTriangles().view(), other->narrowPhaseTriangles().view(),
                                                  velocity, otherVelocity);
    }

    // Only the exact tag "Terrain" gets this correction.
    if (other->tag == "Terrain") applyTerrainCornerCorrection(result);
    return result;
}

// Only the normal and contact point change, and the depth is kept. Ties between corners go to the
// first one in the order top-left, top-right, bottom-left, bottom-right.
void Collider::applyTerrainCornerCorrection(CollisionResult& result) const {
    // A contact exactly on a corner with a sideways normal would shove the body
    // off a ledge it is standing on; treat it as a floor or ceiling contact.
    const std::array<Vector2D, 4> corners = {Vector2D(box.x, box.y), Vector2D(box.x + box.w, box.y),
                                             Vector2D(box.x, box.y + box.h),
                                             Vector2D(box.x + box.w, box.y + box.h)};
    std::array<float, 4> distances{};
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        distances[i] = length(result.contactPoint - corners[i]);
        nearest = std::min(nearest, distances[i]);
    }
    // The negated comparison also returns when the distance is NaN.
    if (!(nearest < COLLISION_DIST_THRESHOLD) || std::fabs(result.normal.x) < kCornerNormal) return;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (distances[i] != nearest) continue;
        result.contactPoint = corners[i];
        // Corners 0 and 1 are top corners and get an upward normal (0,-1); the bottom corners get
        // (0,1).
        result.normal = i < 2 ? Vector2D(0, -1) : Vector2D(0, 1);
        break;
    }
    Debug::Log("Correction applied");
}

// An active contact's timer is aged by dt, clamped at zero, before the result is judged. A hit
// resets the timer, and a miss fires exit only once the timer has reached zero. With
// collisionTimeStep 0.1 and dt 0.016, six misses leave 0.004, and the seventh clamps to zero and
// fires exit.
void Collider::recordContact(Collider* other, const CollisionResult& result, float dt) {
    const auto id = static_cast<std::int32_t>(other->entityId);
    if (contactPassOpen) testedThisPass.push_back(id);

    const bool active = activeCollisions.count(id) != 0;
    if (active) {
        float& timer = collisionTimers[id];
        if (timer != 0.0f) {
            timer -= dt;
            if (timer < 0.0f) timer = 0.0f;
        }
    }
    if (result.colliding && active) {
        collisionTimers[id] = collisionTimeStep;
        fire(onCollisionStay, other, result);
    } else if (result.colliding) {
        // Enter fires before the id is inserted, so the callback still sees the contact as
        // inactive.
        fire(onCollisionEnter, other, result);
        activeCollisions.insert(id);
        collisionTimers[id] = collisionTimeStep;
    } else if (active && collisionTimers[id] == 0.0f) {
        fire(onCollisionExit, other);
        activeCollisions.erase(id);
        collisionTimers.erase(id);
    }
}

void Collider::beginContactPass() {
    contactPassOpen = true;
    testedThisPass.clear();
}

// A contact whose entity no longer has a Collider is dropped with no exit callback. Exits of
// aged-out contacts are gathered first and fired after the loop, so callbacks that change
// activeCollisions cannot break the iteration.
void Collider::endContactPass(const EntityManager& entities, float dt) {
    contactPassOpen = false;
    expiredThisPass.clear();
    for (auto it = activeCollisions.begin(); it != activeCollisions.end();) {
        const std::int32_t id = *it;
        const auto entity = static_cast<EntityId>(static_cast<std::uint32_t>(id));
        if (!entities.getComponent<Collider>(entity)) {
            collisionTimers.erase(id);
            it = activeCollisions.erase(it);
            continue;
        }
        ++it;
        // Contacts tested this pass were already aged in recordContact, so they are not aged
        // twice.
        if (std::find(testedThisPass.begin(), testedThisPass.end(), id) != testedThisPass.end()) continue;
        // Not tested at all this frame: age it like a contact that was tested and missed.
        float& timer = collisionTimers[id];
        if (timer != 0.0f) {
            timer -= dt;
            if (timer < 0.0f) timer = 0.0f;
        }
        if (timer == 0.0f) expiredThisPass.push_back(id);
    }
    for (const std::int32_t id : expiredThisPass) {
        activeCollisions.erase(id);
        collisionTimers.erase(id);
        Collider* other = entities.getComponent<Collider>(static_cast<EntityId>(static_cast<std::uint32_t>(id)));
        if (other) fire(onCollisionExit, other);
    }
}

// Returns the outward normal of an outline edge lying within 0.5 of the point, or the zero vector
// when there is none. Box edges give (0,-1) on top, (1,0) on the right, (0,1) at the bottom and
// (-1,0) on the left.
Vector2D Collider::surfaceNormalAt(float x, float y) const {
    constexpr float onEdge = 0.5f;
    Vector2D best;
    auto consider = [&](const Vector2D& a, const Vector2D& b, bool outline) {
        if (!outline) return;
        const Vector2D d = b - a;
        const float len2 = d.x * d.x + d.y * d.y;
        if (len2 < kDegenerate) return;
        const float t = std::clamp(((x - a.x) * d.x + (y - a.y) * d.y) / len2, 0.0f, 1.0f);
        const float ex = a.x + t * d.x - x, ey = a.y + t * d.y - y;
        if (ex * ex + ey * ey > onEdge * onEdge) return;
        const Vector2D n = normalizeVector(d.y, -d.x);
        // Among edges close enough, the one with the smallest y wins. For example, at a top-left
        // corner the top edge's (0,-1) beats the left edge's (-1,0).
        if ((best.x == 0.0f && best.y == 0.0f) || n.y < best.y) best = n;
    };
    if (isFull()) {
        const float l = box.x, t = box.y, r = box.x + box.w, b = box.y + box.h;
        consider({l, t}, {r, t}, true);
        consider({r, t}, {r, b}, true);
        consider({r, b}, {l, b}, true);
        consider({l, b}, {l, t}, true);
        return best;
    }
    std::vector<const Triangle*> enabled;
    if (checkTop) enabled.push_back(&topTriangle);
    if (checkLeft) enabled.push_back(&leftTriangle);
    if (checkRight) enabled.push_back(&rightTriangle);
    if (checkBottom) enabled.push_back(&bottomTriangle);
    for (const Triangle* tri : enabled) {
        const Vector2D v[3] = {tri->a, tri->b, tri->c};
        for (int i = 0; i < 3; ++i) {
            const Vector2D& a = v[i];
            const Vector2D& b = v[(i + 1) % 3];
            // An edge is inside the shape when just beyond it lies another enabled triangle.
            const Vector2D n = normalizeVector(b.y - a.y, -(b.x - a.x));
            // The probe sits half a unit out from the edge's midpoint along its normal.
            const Vector2D probe{(a.x + b.x) / 2 + n.x * 0.5f, (a.y + b.y) / 2 + n.y * 0.5f};
            bool inside = false;
            for (const Triangle* other : enabled) {
                CollisionResult ignored;
                if (other != tri && pointInTriangle(probe.x, probe.y, *other, ignored)) inside = true;
            }
            consider(a, b, !inside);
        }
    }
    return best;
}

// Sets top to the smallest y of any enabled edge spanning column x and reports whether any edge
// did. An edge narrower than kDegenerate counts at its upper end. When given, corners receives the
// x of every vertex considered. For example, box (0,10,20,5) at x 5 gives top 10.
bool Collider::topAt(float x, float& top, std::vector<float>* corners) const {
    bool found = false;
    auto edge = [&](const Vector2D& a, const Vector2D& b) {
        const float lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
        if (x < lo || x > hi) return;
        // Only edges wider than kDegenerate reach the division, so b.x - a.x is not zero there.
        const float y = hi - lo < kDegenerate ? std::min(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        if (!found || y < top) top = y;
        found = true;
    };
    if (isFull()) {
        if (corners) corners->insert(corners->end(), {box.x, box.x + box.w});
        edge({box.x, box.y}, {box.x + box.w, box.y});
        return found;
    }
    for (const auto& [on, tri] : {std::pair{checkTop, &topTriangle}, std::pair{checkLeft, &leftTriangle},
                                  std::pair{checkRight, &rightTriangle}, std::pair{checkBottom, &bottomTriangle}}) {
        if (!on) continue;
        if (corners) corners->insert(corners->end(), {tri->a.x, tri->b.x, tri->c.x});
        edge(tri->a, tri->b);
        edge(tri->b, tri->c);
        edge(tri->c, tri->a);
    }
    return found;
}

// Near-zero input yields (0,0) instead of dividing by almost nothing.
Vector2D Collider::normalizeVector(float x, float y) {
    const float len = std::sqrt(x * x + y * y);
    if (len < kDegenerate) return {0.0f, 0.0f};
    return {x / len, y / len};
}

// The normal points away from b's centre, so it pushes a out of b. When the centres share a y on a
// vertical push, or share an x on a sideways push, the normal comes out zero.
CollisionResult Collider::checkRectRectCollision(const Rect& a, const Rect& b, const Vector2D& va,
                                                 const Vector2D& vb) {
    CollisionResult result;
    if (!Rect::hasIntersection(a, b)) return result;
    result.colliding = true;
    const Rect overlap = Rect::intersectRect(a, b);
    const Vector2D ca(a.x + a.w / 2, a.y + a.h / 2);
    const Vector2D cb(b.x + b.w / 2, b.y + b.h / 2);
    const float dx = cb.x - ca.x;
    const float dy = cb.y - ca.y;
    // The shallower axis, unless the box overlaps only a corner of the other
    // and is already leaving along that axis while it closes in along the
    // other (rising past a ledge's corner): a push along the first would change
    // nothing and leave it inside.
    const float vx = va.x - vb.x, vy = va.y - vb.y;
    const bool leavingVertically = -dy * vy > 0.0f, leavingSideways = -dx * vx > 0.0f;
    const bool corner = overlap.w < a.w && overlap.h < a.h;
    bool vertical = overlap.h <= overlap.w;
    // For example, a (0,0,10,10) against b (4,8,10,10) overlaps 6 wide and 2 tall, so vertical is
    // chosen first. If a rises with vy -3 while vx is 0, then -dy*vy = 24 > 0 and the push turns
    // sideways: depth 6, normal (-1,0), contact (4,8).
    if (corner && vertical && leavingVertically && !leavingSideways && dx != 0.0f)
        vertical = false;
    else if (corner && !vertical && leavingSideways && !leavingVertically && dy != 0.0f)
        vertical = true;
    if (vertical) {
        result.penetration = overlap.h;
        result.normal = normalizeVector(0.0f, -dy);
        result.contactPoint.y = dy > 0 ? overlap.y : overlap.y + overlap.h;
        result.contactPoint.x = std::clamp(ca.x, overlap.x, overlap.x + overlap.w);
    } else {
        result.penetration = overlap.w;
        result.normal = normalizeVector(-dx, 0.0f);
        result.contactPoint.x = dx > 0 ? overlap.x : overlap.x + overlap.w;
        result.contactPoint.y = std::clamp(ca.y, overlap.y, overlap.y + overlap.h);
    }
    return result;
}

CollisionResult Collider::checkRectTrianglesCollision(const Rect& r, std::span<const Triangle> tris,
                                                      const Vector2D& vr, const Vector2D& vt) {
    // When the triangles do not form a convex shape, each one is tested separately and the deepest
    // hit by absolute depth is kept.
    if (tris.size() >= 2)
        if (auto whole = convexUnionContact(r, tris)) return *whole;
    CollisionResult kept;
    for (const Triangle& t : tris) {
        CollisionResult hit;
        if (!rectIntersectsTriangle(r, t, hit, vr, vt)) continue;
        // Among equal depths the later triangle wins.
        if (!kept.colliding || std::fabs(hit.penetration) >= std::fabs(kept.penetration)) kept = hit;
    }
    return kept;
}

// Each triangle of a is tested through its bounding box against each triangle of b. The normals
// are summed and normalized, the contact points averaged, and the smallest depth kept. Opposing
// normals can cancel to a zero normal.
CollisionResult Collider::checkTrianglesTrianglesCollision(std::span<const Triangle> a, std::span<const Triangle> b,
                                                           const Vector2D& va, const Vector2D& vb) {
    Vector2D normalSum, contactSum;
    float smallest = std::numeric_limits<float>::max();
    int hits = 0;
    for (const Triangle& ta : a) {
        const Rect boundsA = triangleBounds(ta);
        for (const Triangle& tb : b) {
            if (!Rect::hasIntersection(boundsA, triangleBounds(tb))) continue;
            CollisionResult hit;
            if (!rectIntersectsTriangle(boundsA, tb, hit, va, vb)) continue;
            normalSum = normalSum + hit.normal;
            contactSum = contactSum + hit.contactPoint;
            smallest = std::min(smallest, hit.penetration);
            ++hits;
        }
    }
    CollisionResult result;
    if (hits == 0) return result;
    result.colliding = true;
    result.normal = normalizeVector(normalSum.x, normalSum.y);
    result.contactPoint = contactSum * (1.0f / static_cast<float>(hits));
    result.penetration = smallest;
    return result;
}

bool Collider::rectIntersectsTriangle(Rect r, Triangle t, CollisionResult& out, const Vector2D& vr,
                                      const Vector2D& vt) {
    out = {};
    // t.a and t.c are taken as the surface ends, ordered by x, and the landing test uses left.y as
    // the surface height.
    Vector2D left = t.a, right = t.c;
    if (left.x > right.x) std::swap(left, right);
    const float bottom = r.y + r.h;
    const float rightEdge = r.x + r.w;

    // Landing: a falling box whose bottom lies in the band just under the surface.
    if (vr.y >= 0.0f && left.y <= bottom && bottom <= left.y + kLandingBand && !(left.x > rightEdge) &&
        !(r.x > right.x)) {
        out.colliding = true;
        out.normal = {0.0f, -1.0f};
        out.contactPoint = {std::max(left.x, std::min(rightEdge, right.x)), left.y};
        out.penetration = (bottom - left.y) + kLandingBonus;
        return true;
    }

    // Leading edge: the side the box moves towards, against edges a->b and b->c.
    if (std::fabs(vr.x) > kLeadingEdgeSpeed) {
        // A vertical segment along the whole leading side is tested only against the edges a-b and
        // b-c.
        const float lead = vr.x > 0.0f ? rightEdge : r.x;
        const Vector2D q0(lead, r.y), q1(lead, bottom);
        const Vector2D centre(r.x + r.w / 2, r.y + r.h / 2);
        const std::array<std::pair<Vector2D, Vector2D>, 2> edges = {std::pair{t.a, t.b}, std::pair{t.b, t.c}};
        for (const auto& [start, end] : edges) {
            Vector2D hit;
            if (!lineSegmentsIntersect(q0, q1, start, end, hit)) continue;
            const Vector2D d = end - start;
            Vector2D normal = normalizeVector(d.y, -d.x);
            // Flipped so the normal points from the hit back toward the box centre; the depth is
            // the distance from the hit to the leading side's lower end.
            if (dot(normal, hit - centre) > 0.0f) normal = negate(normal);
            out.colliding = true;
            out.normal = normal;
            out.contactPoint = hit;
            out.penetration = length(hit - q1);
            return true;
        }
    }

    // Points: corners of the box inside the triangle, then triangle vertices inside the box.
    const std::array<Vector2D, 4> corners = {Vector2D(r.x, r.y), Vector2D(rightEdge, r.y),
                                             Vector2D(rightEdge, bottom), Vector2D(r.x, bottom)};
    for (const Vector2D& corner : corners) {
        CollisionResult candidate;
        // A candidate replaces the kept result only when strictly deeper, so among equal depths
        // the earlier one stays.
        if (pointInTriangle(corner.x, corner.y, t, candidate, vr, vt) && candidate.penetration > out.penetration)
            out = candidate;
    }
    for (const Vector2D& vertex : {t.a, t.b, t.c}) {
        CollisionResult candidate;
        if (!pointInRect(vertex.x, vertex.y, r, candidate, vr, vt)) continue;
        // pointInRect gives the box side's outward normal, and negating it points into the box.
        candidate.normal = negate(candidate.normal);
        if (candidate.penetration > out.penetration) out = candidate;
    }
    return out.colliding;
}

// Uses barycentric weights, with kInsideTolerance of slack and a false result for degenerate
// triangles. The depth is the distance to the nearest edge, with ties going to a-b, then b-c. The
// normal is that edge's (d.y, -d.x), so its direction follows the triangle's winding. The
// velocities are unused.
bool Collider::pointInTriangle(float px, float py, Triangle t, CollisionResult& out, const Vector2D&,
                               const Vector2D&) {
    out = {};
    out.contactPoint = {px, py};
    const Vector2D a = t.a, b = t.b, c = t.c;
    const float den = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::fabs(den) < kDegenerate) return false;
    const float alpha = ((b.y - c.y) * (px - c.x) + (c.x - b.x) * (py - c.y)) / den;
    const float beta = ((c.y - a.y) * (px - c.x) + (a.x - c.x) * (py - c.y)) / den;
    const float gamma = 1.0f - alpha - beta;
    if (alpha < -kInsideTolerance || beta < -kInsideTolerance || gamma < -kInsideTolerance) return false;

    const Vector2D p(px, py);
    const std::array<std::pair<Vector2D, Vector2D>, 3> edges = {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}};
    std::size_t nearestEdge = 0;
    float nearest = pointSegmentDistance(p, a, b);
    for (std::size_t i = 1; i < edges.size(); ++i) {
        const float distance = pointSegmentDistance(p, edges[i].first, edges[i].second);
        if (distance < nearest) {
            nearest = distance;
            nearestEdge = i;
        }
    }
    const Vector2D d = edges[nearestEdge].second - edges[nearestEdge].first;
    out.colliding = true;
    out.penetration = nearest;
    out.normal = normalizeVector(d.y, -d.x);
    return true;
}

// The bounds are inclusive. The nearest side gives the normal and depth, with ties in the order
// left, right, top, bottom. For example, (2,5) in (0,0,10,10) gives distances 2, 8, 5, 5, so the
// normal is (-1,0) and the depth 2.
bool Collider::pointInRect(float px, float py, Rect r, CollisionResult& out, const Vector2D&, const Vector2D&) {
    out = {};
    if (!(r.x <= px && px <= r.x + r.w && r.y <= py && py <= r.y + r.h)) return false;
    const std::array<std::pair<float, Vector2D>, 4> sides = {
        std::pair{px - r.x, Vector2D(-1, 0)}, std::pair{r.x + r.w - px, Vector2D(1, 0)},
        std::pair{py - r.y, Vector2D(0, -1)}, std::pair{r.y + r.h - py, Vector2D(0, 1)}};
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < sides.size(); ++i)
        if (sides[i].first < sides[nearest].first) nearest = i;
    out.colliding = true;
    out.contactPoint = {px, py};
    out.normal = sides[nearest].second;
    out.penetration = sides[nearest].first;
    return true;
}

bool Collider::lineSegmentsIntersect(Vector2D p1, Vector2D p2, Vector2D q1, Vector2D q2, Vector2D& hit) {
    const Vector2D d1 = p2 - p1;
    const Vector2D d2 = q2 - q1;
    const float den = d1.x * d2.y - d1.y * d2.x;
    // Parallel or nearly parallel segments, collinear overlaps included, report no hit.
    if (std::fabs(den) < kDegenerate) return false;
    const float t = ((p1.y - q1.y) * d2.x - (p1.x - q1.x) * d2.y) / den;
    const float u = ((p1.y - q1.y) * d1.x - (p1.x - q1.x) * d1.y) / den;
    // Both ends are inclusive, so segments that only touch at an endpoint still intersect.
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
    hit = p1 + d1 * t;
    return true;
}

// Attaches to the most recently created entity and throws when it has no Transform.
ColliderParameters ColliderLoader::fromJSON(const nlohmann::json& j, EntityManager& entityManager) {
    Transform* transform = entityManager.getComponent<Transform>(entityManager.getLast());
    if (!transform) throw std::runtime_error("Collider requiere un componente Transform");

    std::vector<std::string> tags;
    // Elements that are not strings are skipped. A missing list stays empty, which makes the
    // collider collide with every tag.
    if (auto it = j.find("collisionTags"); it != j.end() && it->is_array()) {
        for (const auto& element : *it)
            if (element.is_string()) tags.push_back(element.get<std::string>());
    }
    const float scaleX = DataField::number(j, "scaleX", 1.0f, DataField::length);
    const float scaleY = DataField::number(j, "scaleY", 1.0f, DataField::length);
    // The resulting width and height are checked against the same length rule as the scales, with
    // the products computed in double.
    DataField::checkProduct(double{transform->sizeX} * scaleX, "width (sizeX times scaleX)", DataField::length);
    DataField::checkProduct(double{transform->sizeY} * scaleY, "height (sizeY times scaleY)", DataField::length);
    // Defaults: not a trigger, tag "Untagged", and all four triangle sides enabled.
    return ColliderParameters(transform, scaleX, scaleY, j.value("isTrigger", false),
                              j.value("tag", std::string("Untagged")), std::move(tags), j.value("checkTop", true),
                              j.value("checkLeft", true), j.value("checkRight", true), j.value("checkBottom", true));
}
