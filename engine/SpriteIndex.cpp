/*
 * Keeps a cached list of drawable sprites and a coarse grid over the boxes of those that stay
 * still, so collect can hand back only the sprites near a view, still in sprite-list order.
 * collect rebuilds the records and the grid whenever it is given another entity manager or one of
 * the four component lists reports a new version. It then moves any grid record whose inputs
 * changed into the ascending moving list. A query takes the grid cells under the view, drops
 * repeats by a per-frame stamp, and merges them by index with every moving record.
 */
#include "SpriteIndex.h"

#include <algorithm>
#include <cmath>

#include "EntityManager.h"
#include "ParallaxLayer.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "UIComponent.h"

namespace {

// Beyond this a box is treated as moving rather than stretching the grid.
constexpr float kGridLimit = 1.0e7f;
// buildGrid doubles cellSize until the grid fits in these 262144 cells: a 1000000 x 100000 px
// extent needs 3907 x 391 cells at 256 px and 1954 x 196 at 512, then fits at 1024 with 977 x 98.
constexpr std::size_t kMaxCells = 1u << 18;

struct Box {
    float left, top, right, bottom;
};

// The sprite's box in the world, as the render system places it.
bool worldBox(const SpriteIndex::Entry& entry, Box& box) {
    // The size is texture pixels times scale; with a CENTER anchor the position is the middle,
    // otherwise it is the box's first corner.
    const Transform& t = *entry.transform;
    const SpriteRenderer& s = *entry.sprite;
    const float w = static_cast<float>(s.textureWidth) * t.sizeX;
    const float h = static_cast<float>(s.textureHeight) * t.sizeY;
    float x = t.posX, y = t.posY;
    if (s.anchor == CENTER) {
        x -= w / 2.0f;
        y -= h / 2.0f;
    }
    // min and max keep left below right under a negative scale: posX 100 with w -40 gives left 60
    // and right 100.
    box = {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
    // Also false for NaN.
    return std::fabs(box.left) < kGridLimit && std::fabs(box.right) < kGridLimit && std::fabs(box.top) < kGridLimit &&
           std::fabs(box.bottom) < kGridLimit;
}

template <class T>
std::uint64_t versionOf(const EntityManager& entities) {
    return entities.list<T>().version();
}

}  // namespace

// Every value worldBox reads, plus rotZ; a record whose stored copy no longer matches these is
// treated as moved.
SpriteIndex::Inputs SpriteIndex::inputsOf(const Entry& entry) {
    const Transform& t = *entry.transform;
    const SpriteRenderer& s = *entry.sprite;
    return {t.posX, t.posY, t.sizeX, t.sizeY, t.rotZ, s.textureWidth, s.textureHeight, static_cast<int>(s.anchor)};
}

// Any change to one of these lists may add or remove sprites or give one a UI or parallax
// component, so the records must be rebuilt.
bool SpriteIndex::versionsChanged(const EntityManager& entities) const {
    return versions[0] != versionOf<SpriteRenderer>(entities) || versions[1] != versionOf<Transform>(entities) ||
           versions[2] != versionOf<UIComponent>(entities) || versions[3] != versionOf<ParallaxLayer>(entities);
}

void SpriteIndex::rebuild(const EntityManager& entities) {
    source = &entities;
    versions[0] = versionOf<SpriteRenderer>(entities);
    versions[1] = versionOf<Transform>(entities);
    versions[2] = versionOf<UIComponent>(entities);
    versions[3] = versionOf<ParallaxLayer>(entities);

    // Every list is in ascending entity id: one merge finds each sprite's
    // transform and leaves out UI images and parallax layers.
    const ComponentList& sprites = entities.list<SpriteRenderer>();
    const ComponentList& transforms = entities.list<Transform>();
    const ComponentList& ui = entities.list<UIComponent>();
    const ComponentList& parallax = entities.list<ParallaxLayer>();
    // Moves cursor `at` past smaller ids and reports whether the list holds `id`; the cursors only
    // go forward, so the merge is linear in the lists' total length.
    auto holds = [](const ComponentList& list, std::size_t& at, EntityId id) {
        while (at < list.size() && list[at].entity < id) ++at;
        return at < list.size() && list[at].entity == id;
    };
    std::size_t t = 0, u = 0, p = 0;
    records.clear();
    for (const auto& [id, component] : sprites) {
        // A sprite without a Transform has no place in the world and is left out.
        if (!holds(transforms, t, id)) continue;
        if (holds(ui, u, id) || holds(parallax, p, id)) continue;
        const Entry entry{static_cast<const SpriteRenderer*>(component),
                          static_cast<const Transform*>(transforms[t].component)};
        records.push_back({entry, inputsOf(entry), 0, false});
    }
    buildGrid();
}

void SpriteIndex::buildGrid() {
    moving.clear();
    cells.clear();
    columns = rows = 0;
    std::vector<Box> boxes(records.size());
    // The extent starts inverted at the limits so the first grid box replaces it.
    Box extent{kGridLimit, kGridLimit, -kGridLimit, -kGridLimit};
    for (std::size_t i = 0; i < records.size(); ++i) {
        Record& record = records[i];
        // A turned sprite reaches past its box; few are, so they are looked at every frame.
        record.inGrid = record.inputs.rotZ == 0.0f && worldBox(record.entry, boxes[i]);
        if (!record.inGrid) {
            moving.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        extent = {std::min(extent.left, boxes[i].left), std::min(extent.top, boxes[i].top),
                  std::max(extent.right, boxes[i].right), std::max(extent.bottom, boxes[i].bottom)};
    }
    // With no still sprite there is no grid; columns stays 0, which collect reads as an empty
    // grid.
    if (moving.size() == records.size()) return;

    // Reset on each build, so a grid enlarged for a wide level can be fine again later.
    cellSize = 256.0f;
    // The +1 gives a box touching the far edge a cell: a 512 px span at 256 px is 3 cells.
    auto count = [&](float span) { return static_cast<int>(span / cellSize) + 1; };
    while (static_cast<std::size_t>(count(extent.right - extent.left)) *
               static_cast<std::size_t>(count(extent.bottom - extent.top)) >
           kMaxCells)
        cellSize *= 2.0f;
    gridLeft = extent.left;
    gridTop = extent.top;
    columns = count(extent.right - extent.left);
    rows = count(extent.bottom - extent.top);
    cells.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i].inGrid) continue;
        const Box& b = boxes[i];
        // Boxes lie inside the extent, so the first cell is never negative; the last column and
        // row are clamped.
        const int c0 = static_cast<int>((b.left - gridLeft) / cellSize);
        const int c1 = std::min(columns - 1, static_cast<int>((b.right - gridLeft) / cellSize));
        const int r0 = static_cast<int>((b.top - gridTop) / cellSize);
        const int r1 = std::min(rows - 1, static_cast<int>((b.bottom - gridTop) / cellSize));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)]
                    .push_back(static_cast<std::uint32_t>(i));
    }
}

void SpriteIndex::collect(const EntityManager& entities, const Area* view, std::vector<Entry>& out) {
    if (&entities != source || versionsChanged(entities)) rebuild(entities);
    // A new frame number makes the stamp check below skip records already found in another cell,
    // without clearing any stamps.
    ++frame;

    // A still sprite that has moved, resized or changed picture leaves the grid for good.
    for (std::size_t i = 0; i < records.size(); ++i) {
        Record& record = records[i];
        if (!record.inGrid || inputsOf(record.entry) == record.inputs) continue;
        record.inGrid = false;
        const auto index = static_cast<std::uint32_t>(i);
        // lower_bound keeps moving ascending, which the final merge relies on.
        moving.insert(std::lower_bound(moving.begin(), moving.end(), index), index);
    }

    out.clear();
    if (!view) {
        // With no view every record is returned, already in list order.
        for (const Record& record : records) out.push_back(record.entry);
        return;
    }

    found.clear();
    // A view wholly left of or above the grid misses every cell; a view only partly before it is
    // clamped to cell 0.
    if (columns > 0 && view->right >= gridLeft && view->bottom >= gridTop) {
        const float left = std::max(0.0f, (view->left - gridLeft) / cellSize);
        const float top = std::max(0.0f, (view->top - gridTop) / cellSize);
        const float right = (view->right - gridLeft) / cellSize;
        const float bottom = (view->bottom - gridTop) / cellSize;
        // A view starting past the last column or row misses the grid too.
        if (left < static_cast<float>(columns) && top < static_cast<float>(rows)) {
            const int c0 = static_cast<int>(left), r0 = static_cast<int>(top);
            const int c1 = static_cast<int>(std::min(static_cast<float>(columns - 1), right));
            const int r1 = static_cast<int>(std::min(static_cast<float>(rows - 1), bottom));
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) {
                    for (std::uint32_t i :
                         cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                               static_cast<std::size_t>(c)]) {
                        Record& record = records[i];
                        // A box spanning several cells is listed in each, and the stamp keeps it
                        // once; records that left the grid still sit in their old cells and are
                        // skipped, since moving already covers them.
                        if (!record.inGrid || record.stamp == frame) continue;
                        record.stamp = frame;
                        found.push_back(i);
                    }
                }
            }
        }
    }
    // Cells are visited row by row, so indices arrive unordered.
    std::sort(found.begin(), found.end());
    // Draw order is the sprite list's: merge the two ascending runs.
    std::size_t a = 0, b = 0;
    while (a < found.size() || b < moving.size()) {
        const bool takeFound = b == moving.size() || (a < found.size() && found[a] < moving[b]);
        out.push_back(records[takeFound ? found[a++] : moving[b++]].entry);
    }
}
