#pragma once

#include <cstdint>
#include <vector>

#include "Component.h"
#include "physics/Rect.h"

class BVH;
class Collider;
class EntityManager;

// What a ray cast in a scene has to test: the terrain of the static tree whose
// boxes lie near the ray, plus every other collider of the store one by one
// (moving bodies, loose colliders, terrain added or moved since the scene
// started), in ascending entity id as a walk over the whole store would meet
// them. Rebuilt lazily once per collision pass and whenever colliders or
// bodies are added or removed, so it never holds a collider that is gone.
class RayIndex {
public:
    struct Candidate {
        EntityId entity;
        Collider* collider;
    };

    // Marks the index stale: boxes may have moved since it was built.
    void invalidate() { ++generation; }

    // Candidates whose box may touch `area`, in ascending entity id.
    const std::vector<Candidate>& gather(const EntityManager& entities, const BVH* staticTree, const Rect& area);

private:
    void rebuild(const EntityManager& entities, const BVH* staticTree);

    std::uint64_t generation = 0;
    std::uint64_t builtGeneration = UINT64_MAX;
    std::uint64_t builtColliders = 0, builtBodies = 0;
    const BVH* builtTree = nullptr;
    std::vector<bool> usable;        // per static item: still held, unmoved, cannot move
    std::vector<Candidate> others;   // every collider not covered by a usable static item
    std::vector<std::int32_t> hits;  // scratch for tree queries
    std::vector<Candidate> found;    // scratch for the result
};
