#pragma once

#include <cstdint>
#include <vector>

#include "Component.h"
#include "physics/Rect.h"

class Collider;

// Bounding-volume hierarchy over collider boxes, split at the median of the
// longer axis. Nodes live in one array in depth-first order (a node's left
// child follows it), so a rebuild reuses the same storage and a query walks
// memory mostly forwards. The hierarchy never owns colliders.
class BVH {
public:
    static constexpr int kMaxDepth = 100;

    struct Node {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        std::int32_t left = -1;   // child node indices; both -1 in a leaf
        std::int32_t right = -1;
        std::int32_t first = 0;   // a leaf's colliders: items [first, first + count)
        std::int32_t count = 0;
        bool isLeaf() const { return left < 0; }
    };

    // A stored collider with the box and entity it had at build time and the
    // builder's own index for it.
    struct Item {
        Rect box;
        Collider* collider = nullptr;
        EntityId entity = 0;
        std::uint32_t payload = 0;
    };

    explicit BVH(int maxCollidersPerLeaf = 2);

    // Replaces the tree by one over `colliders`; with more colliders than fit
    // in one leaf the list comes back sorted along the root's split axis.
    void Build(std::vector<Collider*>& colliders);

    // Rebuild without allocating once warm: clear, add every item, finish.
    void beginBuild();
    void addItem(Collider* collider, const Rect& box, EntityId entity, std::uint32_t payload);
    void finishBuild();
    // Payloads in the order Build leaves the caller's list.
    const std::vector<std::uint32_t>& buildOrder() const { return order; }

    // Every collider in a leaf whose bounds touch `area` and whose own box (as
    // it was when the tree was built) touches it too; touching counts.
    std::vector<Collider*> GetPotentialCollisions(const Rect& area) const;
    // The same, as item indices appended to `out`.
    void query(const Rect& area, std::vector<std::int32_t>& out) const;

    void Insert(Collider* collider);
    void GetAllColliders(std::int32_t node, std::vector<Collider*>& out) const;
    static Rect CalculateBounds(const std::vector<Collider*>& colliders);

    const Item& item(std::int32_t index) const { return items[static_cast<std::size_t>(index)]; }
    std::int32_t root() const { return nodes.empty() ? -1 : 0; }
    const Node& node(std::int32_t index) const { return nodes[static_cast<std::size_t>(index)]; }
    Rect nodeBounds(std::int32_t index) const;
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    int height() const { return treeHeight; }  // levels; 0 when empty
    int getMaxCollidersPerLeaf() const { return maxCollidersPerLeaf; }

private:
    std::int32_t buildNode(std::int32_t first, std::int32_t count, int depth);

    int maxCollidersPerLeaf;
    int treeHeight = 0;
    std::vector<Node> nodes;
    std::vector<Item> items;
    std::vector<std::uint32_t> order;
};
