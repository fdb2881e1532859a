/*
 * Decides, for ray casts, which static-tree items can stand for their collider and which colliders
 * are tested one by one. An item is usable while its entity still holds that collider, its box
 * still matches the tree's and its body cannot move; every other collider goes to others. gather
 * rebuilds when the generation, the tree or either list's version changes, then merges usable tree
 * hits with others by entity id.
 */
#include "physics/RayIndex.h"

#include <algorithm>
#include <unordered_set>

#include "EntityManager.h"
#include "Rigidbody.h"
#include "physics/BVH.h"
#include "physics/Collider.h"

namespace {

// A body that physics can move: its terrain may leave the box it had when the
// tree was built.
bool canMove(const Rigidbody* body) {
    // No body means no motion; a kinematic body counts as moving only while it has a velocity.
    return body && (!body->kinematic || body->velocityX != 0.0f || body->velocityY != 0.0f);
}

}  // namespace

void RayIndex::rebuild(const EntityManager& entities, const BVH* staticTree) {
    // gather compares these four against the current state; builtGeneration starting at UINT64_MAX
    // makes the first call rebuild.
    builtGeneration = generation;
    builtColliders = entities.list<Collider>().version();
    builtBodies = entities.list<Rigidbody>().version();
    builtTree = staticTree;
    usable.assign(staticTree ? staticTree->size() : 0, false);
    std::unordered_set<const Collider*> covered;
    for (std::size_t i = 0; i < usable.size(); ++i) {
        const BVH::Item& item = staticTree->item(static_cast<std::int32_t>(i));
        if (entities.getComponent<Collider>(item.entity) != item.collider) continue;
        if (!(item.collider->box == item.box)) continue;
        if (canMove(entities.getComponent<Rigidbody>(item.entity))) continue;
        usable[i] = true;
        covered.insert(item.collider);
    }
    others.clear();
    for (const auto& [id, component] : entities.list<Collider>()) {
        auto* collider = static_cast<Collider*>(component);
        if (!covered.count(collider)) others.push_back({id, collider});
    }
}

const std::vector<RayIndex::Candidate>& RayIndex::gather(const EntityManager& entities, const BVH* staticTree,
                                                         const Rect& area) {
    if (builtGeneration != generation || builtTree != staticTree ||
        builtColliders != entities.list<Collider>().version() || builtBodies != entities.list<Rigidbody>().version())
        rebuild(entities, staticTree);

    found.clear();
    hits.clear();
    if (staticTree) staticTree->query(area, hits);
    for (const std::int32_t index : hits) {
        if (!usable[static_cast<std::size_t>(index)]) continue;
        const BVH::Item& item = staticTree->item(index);
        found.push_back({item.entity, item.collider});
    }
    // The tree hands back its own order; the ray's tie rule needs entity order.
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.entity < b.entity; });
    // Both halves are ascending by id, the tree hits sorted and others in store order, so a merge
    // suffices: hits 7, 3 and others 1, 5 give 1, 3, 5, 7.
    const std::size_t fromTree = found.size();
    found.insert(found.end(), others.begin(), others.end());
    std::inplace_merge(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(fromTree), found.end(),
                       [](const Candidate& a, const Candidate& b) { return a.entity < b.entity; });
    return found;
}
