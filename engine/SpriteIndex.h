#pragma once

#include <cstdint>
#include <vector>

class EntityManager;
class SpriteRenderer;
class Transform;

// The scene's drawable sprites (a SpriteRenderer with a Transform, on an
// entity with no UI or parallax component) with a grid over the world boxes of
// those that keep still, so a frame looks only at the sprites near the view
// and at those that have moved: a level's cost follows what is on screen, not
// its length. Any sprite whose box inputs change leaves the grid and is looked
// at every frame from then on.
class SpriteIndex {
public:
    struct Entry {
        const SpriteRenderer* sprite;
        const Transform* transform;
    };
    // A world rectangle, in pixels.
    struct Area {
        float left, top, right, bottom;
    };

    // Fills `out`, in the order of the scene's sprite list, with every sprite
    // whose box may overlap `view`; with every sprite when `view` is null.
    void collect(const EntityManager& entities, const Area* view, std::vector<Entry>& out);

    // Number of sprites looked at every frame (tests and benchmarks).
    std::size_t movingCount() const { return moving.size(); }

private:
    struct Inputs {
        float posX, posY, sizeX, sizeY, rotZ;
        int textureWidth, textureHeight, anchor;
        bool operator==(const Inputs&) const = default;
    };
    struct Record {
        Entry entry;
        Inputs inputs;
        std::uint32_t stamp;
        bool inGrid;
    };

    static Inputs inputsOf(const Entry& entry);
    void rebuild(const EntityManager& entities);
    void buildGrid();
    bool versionsChanged(const EntityManager& entities) const;

    std::vector<Record> records;  // in sprite-list order
    std::vector<std::uint32_t> moving;  // records outside the grid, ascending
    // Dense grid of record indices over the still sprites' extent.
    std::vector<std::vector<std::uint32_t>> cells;
    float gridLeft = 0, gridTop = 0, cellSize = 256;
    int columns = 0, rows = 0;
    std::uint32_t frame = 0;
    std::uint64_t versions[4] = {~0ull, ~0ull, ~0ull, ~0ull};
    const EntityManager* source = nullptr;
    std::vector<std::uint32_t> found;  // scratch
};
