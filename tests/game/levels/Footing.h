// Where the hero's box stands against a level's terrain: how deep it sits in
// any piece (separating-axis depth against each piece's solid shape) and
// whether it passed through a piece between two frames.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EntityManager.h"
#include "Rigidbody.h"
#include "physics/Collider.h"
#include "player/RovanController.h"

struct TerrainPiece {
    EntityId entity;
    Rect box;
    enum Kind { Box, Rising, Falling } kind;
    // The solid outline: the box, or the triangle under a slope's diagonal.
    std::vector<Vector2D> outline() const {
        const float l = box.x, t = box.y, r = box.x + box.w, b = box.y + box.h;
        switch (kind) {
            case Rising: return {{l, b}, {r, t}, {r, b}};
            case Falling: return {{l, t}, {r, b}, {l, b}};
            default: return {{l, t}, {r, t}, {r, b}, {l, b}};
        }
    }
    // Height of the solid top at x (inside the piece's span).
    float topAt(float x) const {
        const float f = std::clamp((x - box.x) / box.w, 0.0f, 1.0f);
        if (kind == Rising) return box.y + box.h * (1.0f - f);
        if (kind == Falling) return box.y + box.h * f;
        return box.y;
    }
};

inline std::vector<TerrainPiece> terrainOf(EntityManager& store) {
    std::vector<TerrainPiece> out;
    for (EntityId id : store.getEntities()) {
        auto* c = store.getComponent<Collider>(id);
        if (!c || c->getTag() != "Terrain") continue;
        TerrainPiece piece{id, c->getBoundingBox(), TerrainPiece::Box};
        if (!c->checkTop) piece.kind = c->checkRight ? TerrainPiece::Rising : TerrainPiece::Falling;
        out.push_back(piece);
    }
    return out;
}

// The least distance the box must move to leave the piece (0 when apart).
inline float depthIn(const Rect& r, const TerrainPiece& piece) {
    const std::vector<Vector2D> poly = piece.outline();
    const Vector2D corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    std::vector<Vector2D> axes = {{1, 0}, {0, 1}};
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2D& a = poly[i];
        const Vector2D& b = poly[(i + 1) % poly.size()];
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (len > 0 && dx != 0 && dy != 0) axes.push_back({dy / len, -dx / len});
    }
    float least = std::numeric_limits<float>::max();
    for (const Vector2D& n : axes) {
        float a0 = std::numeric_limits<float>::max(), a1 = -a0, b0 = a0, b1 = -a0;
        for (const Vector2D& p : poly) {
            const float d = p.x * n.x + p.y * n.y;
            a0 = std::min(a0, d), a1 = std::max(a1, d);
        }
        for (const Vector2D& p : corners) {
            const float d = p.x * n.x + p.y * n.y;
            b0 = std::min(b0, d), b1 = std::max(b1, d);
        }
        const float overlap = std::min(a1, b1) - std::max(a0, b0);
        if (overlap <= 0) return 0;
        least = std::min(least, overlap);
    }
    return least;
}

// A piece the box went through between two frames: it was wholly on one side
// of the piece and is now wholly on the other, while still across its span.
inline bool passedThrough(const Rect& before, const Rect& now, const TerrainPiece& piece) {
    const Rect& p = piece.box;
    const float tol = 2.0f;
    const float cxBefore = before.x + before.w / 2, cxNow = now.x + now.w / 2;
    const float cyBefore = before.y + before.h / 2, cyNow = now.y + now.h / 2;
    const bool inColumn = cxBefore > p.x && cxBefore < p.x + p.w && cxNow > p.x && cxNow < p.x + p.w;
    const bool inRow = cyBefore > p.y && cyBefore < p.y + p.h && cyNow > p.y && cyNow < p.y + p.h;
    const float topBefore = piece.topAt(cxBefore), topNow = piece.topAt(cxNow);
    if (inColumn && before.y + before.h <= topBefore + tol && now.y >= p.y + p.h - tol) return true;
    if (inColumn && before.y >= p.y + p.h - tol && now.y + now.h <= topNow + tol) return true;
    if (piece.kind == TerrainPiece::Box && inRow) {
        if (before.x + before.w <= p.x + tol && now.x >= p.x + p.w - tol) return true;
        if (before.x >= p.x + p.w - tol && now.x + now.w <= p.x + tol) return true;
    }
    return false;
}

// Takes everything that moves out of a level but the hero and what holds one of
// the `Keep` components (the armour suit, an enemy on the route): tests of the
// hero's own footing and of the terrain's way through are about the ground, not
// the stage's enemies. Anything an enemy spawns when it starts goes too.
template <typename... Keep>
inline void leaveOnlyTheHero(EntityManager& store) {
    for (const EntityId id : std::vector<EntityId>(store.getEntities().begin(), store.getEntities().end())) {
        if (!store.getComponent<Rigidbody>(id) || store.getComponent<RovanController>(id)) continue;
        if ((store.getComponent<Keep>(id) || ...)) continue;
        auto* c = store.getComponent<Collider>(id);
        if (c && c->getTag() == "Terrain") continue;
        store.deleteEntity(id);
    }
}
