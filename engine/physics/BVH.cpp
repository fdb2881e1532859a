/*
 * Builds and queries a bounding-volume hierarchy over collider boxes. Build, or beginBuild
 * followed by addItem for each collider and then finishBuild, copies each box into the items
 * array. buildNode then partitions that array in place, so every node covers one contiguous item
 * range and its children cover the two halves. The root's full sort also fills order, which Build
 * uses to reorder the caller's list. Queries walk the nodes from the root with a fixed stack and
 * report item indices, so results reflect the boxes as they were at the last build.
 */
#include "physics/BVH.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "physics/Collider.h"

namespace {

// Left edge (x axis) or top edge (y axis); ties fall back to insertion order
// so builds are reproducible.
struct AxisLess {
    bool xAxis;
    bool operator()(const BVH::Item& a, const BVH::Item& b) const {
        const float ka = xAxis ? a.box.x : a.box.y;
        const float kb = xAxis ? b.box.x : b.box.y;
        if (ka != kb) return ka < kb;
        return a.payload < b.payload;
    }
};

}  // namespace

// Clamped to at least one, so a limit of zero or less cannot ask for empty leaves.
BVH::BVH(int maxPerLeaf) : maxCollidersPerLeaf(std::max(1, maxPerLeaf)) {}

// Payload i is the collider's position in the list, which is how order maps back to the caller's
// pointers; every pointer must be non-null. For example, three colliders at x 30, 10 and 20, with
// a limit of 2 and a root split on x, come back as 10, 20, 30.
void BVH::Build(std::vector<Collider*>& colliders) {
    beginBuild();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider* c = colliders[i];
        addItem(c, c->box, c->entityId, static_cast<std::uint32_t>(i));
    }
    finishBuild();
    if (static_cast<int>(colliders.size()) <= maxCollidersPerLeaf) return;
    std::vector<Collider*> sorted;
    sorted.reserve(colliders.size());
    for (std::uint32_t index : order) sorted.push_back(colliders[index]);
    colliders.swap(sorted);
}

void BVH::beginBuild() {
    nodes.clear();
    items.clear();
    order.clear();
    treeHeight = 0;
}

void BVH::addItem(Collider* collider, const Rect& box, EntityId entity, std::uint32_t payload) {
    items.push_back(Item{box, collider, entity, payload});
}

// An empty item list leaves no nodes, so root() reports -1 and query returns at once. A tree that
// fits in one leaf is never sorted, so order keeps insertion order.
void BVH::finishBuild() {
    const auto count = static_cast<std::int32_t>(items.size());
    if (count == 0) return;
    // A median split never makes more than 2n - 1 nodes.
    nodes.reserve(2 * items.size());
    order.reserve(items.size());
    if (count <= maxCollidersPerLeaf) {
        for (const Item& item : items) order.push_back(item.payload);
    }
    buildNode(0, count, 0);
}

std::int32_t BVH::buildNode(std::int32_t first, std::int32_t count, int depth) {
    const auto index = static_cast<std::int32_t>(nodes.size());
    nodes.emplace_back();
    treeHeight = std::max(treeHeight, depth + 1);

    Item* begin = items.data() + first;
    Item* end = begin + count;
    float minX = begin->box.x, minY = begin->box.y;
    float maxX = begin->box.x + begin->box.w, maxY = begin->box.y + begin->box.h;
    for (const Item* it = begin + 1; it != end; ++it) {
        minX = std::min(minX, it->box.x);
        minY = std::min(minY, it->box.y);
        maxX = std::max(maxX, it->box.x + it->box.w);
        maxY = std::max(maxY, it->box.y + it->box.h);
    }
    // Bounds of several boxes are whole pixels, each edge truncated toward zero.
    if (count > 1) {
        minX = std::trunc(minX);
        minY = std::trunc(minY);
        maxX = std::trunc(maxX);
        maxY = std::trunc(maxY);
    }
    {
        Node& node = nodes[static_cast<std::size_t>(index)];
        node.minX = minX;
        node.minY = minY;
        node.maxX = maxX;
        node.maxY = maxY;
        node.first = first;
        node.count = count;
    }
    // A range that fits the limit, or a depth past kMaxDepth, stays a leaf: count is kept and left
    // and right stay -1.
    if (count <= maxCollidersPerLeaf || depth > kMaxDepth) return index;

    const float width = std::trunc(count > 1 ? maxX - minX : begin->box.w);
    const float height = std::trunc(count > 1 ? maxY - minY : begin->box.h);
    // Splits across the wider extent, and equal width and height fall to y. For example, bounds
    // 100 wide and 40 tall order the items by left edge.
    const AxisLess less{width > height};
    // On odd counts the left child takes the smaller half: 5 items split into 2 and 3.
    const std::int32_t mid = count / 2;
    if (depth == 0) {
        // The root's order is the order bodies are processed in: sort it fully.
        std::sort(begin, end, less);
        for (const Item* it = begin; it != end; ++it) order.push_back(it->payload);
    } else {
        // Only guarantees that nothing before mid sorts after anything from mid on, which is all
        // the split needs.
        std::nth_element(begin, begin + mid, end, less);
        // A half small enough to be a leaf keeps its colliders in axis order.
        if (mid <= maxCollidersPerLeaf) std::sort(begin, begin + mid, less);
        if (count - mid <= maxCollidersPerLeaf) std::sort(begin + mid, end, less);
    }

    const std::int32_t left = buildNode(first, mid, depth + 1);
    const std::int32_t right = buildNode(first + mid, count - mid, depth + 1);
    // Looked up again rather than held across the recursive calls, which append to nodes.
    Node& node = nodes[static_cast<std::size_t>(index)];
    node.left = left;
    node.right = right;
    // A count of 0 marks an inner node; its items are reached only through its children.
    node.count = 0;
    return index;
}

// A single-item leaf returns the stored box itself, so its width and height are the exact stored
// values rather than max minus min.
Rect BVH::nodeBounds(std::int32_t index) const {
    const Node& n = node(index);
    if (n.isLeaf() && n.count == 1) return items[static_cast<std::size_t>(n.first)].box;
    return {n.minX, n.minY, n.maxX - n.minX, n.maxY - n.minY};
}

// Appends to out and never clears it; the indices refer to items and stay meaningful until the
// next build.
void BVH::query(const Rect& area, std::vector<std::int32_t>& out) const {
    if (nodes.empty()) return;
    const float areaRight = area.x + area.w;
    const float areaBottom = area.y + area.h;
    // Depth is capped, so a fixed stack is enough: at most one pending right
    // child per level.
    std::array<std::int32_t, 2 * (kMaxDepth + 4)> stack;
    std::size_t top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes[static_cast<std::size_t>(stack[--top])];
        // Touching counts as intersecting.
        if (n.maxX < area.x || areaRight < n.minX || n.maxY < area.y || areaBottom < n.minY) continue;
        if (n.isLeaf()) {
            // A leaf's bounds cover all its boxes: hand on only those that touch.
            for (std::int32_t i = n.first; i < n.first + n.count; ++i) {
                const Rect& b = items[static_cast<std::size_t>(i)].box;
                if (!(b.x + b.w < area.x || areaRight < b.x || b.y + b.h < area.y || areaBottom < b.y))
                    out.push_back(i);
            }
        } else {
            // Right is pushed before left so left is popped first, and leaves are visited in item
            // order.
            stack[top++] = n.right;
            stack[top++] = n.left;
        }
    }
}

std::vector<Collider*> BVH::GetPotentialCollisions(const Rect& area) const {
    std::vector<std::int32_t> indices;
    query(area, indices);
    std::vector<Collider*> result;
    result.reserve(indices.size());
    for (std::int32_t i : indices) result.push_back(item(i).collider);
    return result;
}

// Each insert costs a full rebuild: every collider is collected from the leaves, the new one is
// appended, and Build runs on that copy, whose new order is then dropped.
void BVH::Insert(Collider* collider) {
    std::vector<Collider*> all;
    if (!nodes.empty()) GetAllColliders(0, all);
    all.push_back(collider);
    Build(all);
}

// Out-of-range indices, including the -1 that root() gives for an empty tree, add nothing.
void BVH::GetAllColliders(std::int32_t index, std::vector<Collider*>& out) const {
    if (index < 0 || static_cast<std::size_t>(index) >= nodes.size()) return;
    const Node& n = node(index);
    if (n.isLeaf()) {
        for (std::int32_t i = 0; i < n.count; ++i) out.push_back(item(n.first + i).collider);
        return;
    }
    GetAllColliders(n.left, out);
    GetAllColliders(n.right, out);
}

// Static and independent of any tree. It returns the union of the boxes, or an empty Rect for an
// empty list. Edges are truncated only once a second box is merged, so a single collider's box
// comes back exact.
Rect BVH::CalculateBounds(const std::vector<Collider*>& colliders) {
    if (colliders.empty()) return {};
    const Rect& first = colliders.front()->box;
    float left = first.x, top = first.y, right = first.x + first.w, bottom = first.y + first.h;
    for (std::size_t i = 1; i < colliders.size(); ++i) {
        const Rect& b = colliders[i]->box;
        left = std::trunc(std::min(left, b.x));
        top = std::trunc(std::min(top, b.y));
        right = std::trunc(std::max(right, b.x + b.w));
        bottom = std::trunc(std::max(bottom, b.y + b.h));
    }
    return {left, top, right - left, bottom - top};
}
