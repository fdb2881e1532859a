// The level lint over both shipped stages. Placements: every enemy stands on
// or above terrain as its kind needs (walkers, rollers, the igloo on the ground, the
// crusher hanging clear of the hero's head over ground it stops on, flyers
// free) and none sits inside terrain. The way through: with the hero's jump
// measured on the real hero, a graph of the places it can stand, joined by
// walking, by jumps whose height and length that jump covers with room for the
// hero's box, and by wall kicks up shafts no wider than a jump, reaches every
// camera section and the boss line inside the arena from where the hero starts.
#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Footing.h"
#include "LevelPlay.h"
#include "player/RovanArmorController.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = ROVAN_SOURCE_DIR;
constexpr float kHeroW = 36.0f, kHeroH = 80.0f;

nlohmann::json readJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

Rect boxAround(float x, float y, const nlohmann::json& prefab) {
    const auto& c = prefab.at("components");
    const float w = c.at("Collider").value("scaleX", 1.0f) * c.at("Transform").value("sizeX", 1.0f);
    const float h = c.at("Collider").value("scaleY", 1.0f) * c.at("Transform").value("sizeY", 1.0f);
    return Rect(x - w / 2, y - h / 2, w, h);
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// How the hero's own jump measures: height, time in the air and length at walking speed.
struct Jump {
    float rise = 0, time = 0, length = 0;
    float speed() const { return length / time; }
    float up() const { return 4 * rise / time; }         // launch speed of a parabola that high and long
    float gravity() const { return 8 * rise / (time * time); }
    // How far it carries to a landing `drop` pixels lower (negative: higher, up to the rise).
    float lengthTo(float drop) const {
        const float d = up() * up() + 2 * gravity() * drop;
        return d < 0 ? -1 : speed() * (up() + std::sqrt(d)) / gravity();
    }
};

class LevelLint : public LevelPlay, public testing::WithParamInterface<const char*> {
protected:
    std::string level() const override { return GetParam(); }

    // Where the hero stands: a point on a surface (feet at y).
    struct Spot {
        float x, y;
    };

    bool blocked(const Rect& box, float slopeLeeway) const {
        for (const TerrainPiece& p : terrain) {
            if (!overlaps(box, p.box)) continue;
            if (depthIn(box, p) > (p.kind == TerrainPiece::Box ? 0.5f : slopeLeeway)) return true;
        }
        return false;
    }
    Rect heroAt(float x, float feet) const { return Rect(x - kHeroW / 2, feet - kHeroH, kHeroW, kHeroH); }

    std::vector<Spot> spots() const {
        std::vector<Spot> out;
        for (const TerrainPiece& p : terrain)
            for (float x = p.box.x; x <= p.box.x + p.box.w; x += 16) {
                const float top = p.topAt(x);
                if (!blocked(heroAt(x, top - 0.5f), 20.0f)) out.push_back({x, top});
            }
        return out;
    }

    // A jump as the box it sweeps: straight up to the top of the jump, across, down onto the spot.
    bool clearJump(const Spot& a, const Spot& b) const {
        const float apex = a.y - jump.rise * 0.95f;
        const float l = std::min(a.x, b.x), r = std::max(a.x, b.x);
        return !blocked(Rect(a.x - kHeroW / 2, apex - kHeroH, kHeroW, a.y - apex - 1), 20.0f) &&
               !blocked(Rect(l - kHeroW / 2, apex - kHeroH, r - l + kHeroW, kHeroH), 20.0f) &&
               !blocked(Rect(b.x - kHeroW / 2, apex - kHeroH, kHeroW, b.y - apex - 1), 20.0f);
    }

    // Shafts: a wall's right face and another's left face facing it, no farther apart than a jump;
    // kicking from one to the other climbs to the lower of their tops.
    struct Shaft {
        float left, right, top, bottom;
    };
    std::vector<Shaft> shafts() const {
        struct Face {
            float x, top, bottom;
        };
        std::vector<Face> rights, lefts;
        auto add = [](std::vector<Face>& faces, float x, float top, float bottom) {
            for (Face& f : faces)
                if (f.x == x && top <= f.bottom && bottom >= f.top) {  // one wall in several pieces
                    f.top = std::min(f.top, top), f.bottom = std::max(f.bottom, bottom);
                    return;
                }
            faces.push_back({x, top, bottom});
        };
        for (int pass = 0; pass < 2; ++pass)
            for (const TerrainPiece& p : terrain) {
                if (p.kind != TerrainPiece::Box) continue;
                add(rights, p.box.x + p.box.w, p.box.y, p.box.y + p.box.h);
                add(lefts, p.box.x, p.box.y, p.box.y + p.box.h);
            }
        std::vector<Shaft> out;
        for (const Face& l : rights)
            for (const Face& r : lefts)
                if (r.x > l.x + kHeroW && r.x - l.x <= jump.length && l.top < r.bottom && r.top < l.bottom)
                    out.push_back({l.x, r.x, std::max(l.top, r.top), std::min(l.bottom, r.bottom)});
        return out;
    }

    // Every spot the hero can get to from where it starts.
    std::vector<bool> reachable(const std::vector<Spot>& all, const Spot& start) const {
        std::vector<bool> seen(all.size(), false);
        std::deque<std::size_t> open;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (std::abs(all[i].x - start.x) <= 16 && std::abs(all[i].y - start.y) <= 2) seen[i] = true, open.push_back(i);
        const std::vector<Shaft> kicks = shafts();
        while (!open.empty()) {
            const Spot a = all[open.front()];
            open.pop_front();
            std::vector<Shaft> from;  // the shafts it can kick up from here
            for (const Shaft& s : kicks)
                if (a.x > s.left && a.x < s.right && a.y > s.top && a.y - kHeroH - jump.rise * 0.95f <= s.bottom)
                    from.push_back(s);
            for (std::size_t j = 0; j < all.size(); ++j) {
                if (seen[j]) continue;
                const Spot& b = all[j];
                const float dx = std::abs(b.x - a.x), drop = b.y - a.y;
                bool go = dx <= 17 && std::abs(drop) <= 17 && !blocked(heroAt((a.x + b.x) / 2, std::min(a.y, b.y) - 0.5f), 20);
                if (!go && drop >= -jump.rise * 0.95f && dx <= jump.lengthTo(drop) * 0.95f) go = clearJump(a, b);
                for (const Shaft& s : from)
                    go = go || (b.y >= s.top - jump.rise * 0.95f && b.y <= a.y && b.x >= s.left - jump.length &&
                                b.x <= s.right + jump.length);
                if (go) seen[j] = true, open.push_back(j);
            }
        }
        return seen;
    }

    void SetUp() override {
        LevelPlay::SetUp();
        for (EntityId id : std::vector<EntityId>(store->getEntities().begin(), store->getEntities().end()))
            if (store->getComponent<RovanArmorController>(id)) store->deleteEntity(id);
        terrain = terrainOf(*store);
    }

    // A full jump to the right from standing, holding the jump key.
    void measureJump() {
        const float y0 = landAtStart(), x0 = x();
        keys(false, true, true);
        int frames = 0;
        float top = y0;
        ASSERT_TRUE(until([&] { return ++frames, top = std::min(top, y()), frames > 2 && standing(); }, 240));
        keys(false, false, false);
        ASSERT_NEAR(y(), y0, 2.0f) << "the measuring jump lands where it started";
        jump = {y0 - top, (frames - 1) * kDt, x() - x0};
    }

    std::vector<TerrainPiece> terrain;
    Jump jump;
};

}  // namespace

TEST_P(LevelLint, EveryEnemyStandsOrHangsAsItsKindNeeds) {
    const auto scene = readJson(kSource / "resources/scenes" / (std::string(GetParam()) + ".scene"));
    int placed = 0;
    for (const auto& e : scene.at("entities")) {
        const std::string name = e.value("prefab", "");
        if (name.empty() || name == "rovan" || name == "rovanArmor" || name.rfind("hud", 0) == 0) continue;
        ++placed;
        const auto prefab = readJson(kSource / "resources/prefabs" / (name + ".prefab"));
        const auto& components = prefab.at("components");
        const Rect box = boxAround(e.at("posX"), e.at("posY"), prefab);
        const float cx = box.x + box.w / 2;
        SCOPED_TRACE(name + " at " + std::to_string(cx) + ", " + std::to_string(box.y + box.h / 2));
        float ground = 1e9f;  // the top of the terrain under its centre
        for (const TerrainPiece& p : terrain) {
            EXPECT_FALSE(overlaps(box, p.box)) << "inside terrain at " << p.box.x << ", " << p.box.y;
            if (cx >= p.box.x && cx <= p.box.x + p.box.w && p.topAt(cx) >= box.y + box.h - 0.5f)
                ground = std::min(ground, p.topAt(cx));
        }
        ASSERT_LT(ground, 1e9f) << "nothing under it";
        const auto& body = components.at("Rigidbody");
        const bool walks = !body.value("kinematic", false) && body.value("gravity", 0.0f) > 0;
        if (walks || components.contains("TumblorController") || components.contains("IglooController")) {
            EXPECT_NEAR(box.y + box.h, ground, 0.5f) << "walkers, rollers and the igloo stand on the ground";
            for (const float side : {box.x, box.x + box.w - 1})  // and not over a gap's edge
                EXPECT_TRUE(std::any_of(terrain.begin(), terrain.end(), [&](const TerrainPiece& p) {
                    return p.kind == TerrainPiece::Box && side >= p.box.x && side <= p.box.x + p.box.w &&
                           p.box.y == ground;
                }));
        } else if (components.contains("Crusher")) {
            // It falls until the ground is 170 px under its centre: it must hang higher than
            // that, and clear of the head of a hero walking under it.
            EXPECT_GT(ground - (box.y + box.h / 2), 170.0f);
            EXPECT_LT(box.y + box.h, ground - kHeroH - 16) << "the hero walks under it while it hangs";
        } else {
            EXPECT_LT(box.y + box.h, ground - 16) << "flyers fly";
        }
    }
    EXPECT_GE(placed, 3) << "the stage has its enemies";
}

TEST_P(LevelLint, EverySectionAndTheBossLineAreWithinTheHerosJumpAndKick) {
    measureJump();
    EXPECT_GT(jump.rise, 64.0f) << "a one-cell step is a jump";
    EXPECT_GT(jump.length, 128.0f);
    const Spot start{x(), y() + kHeroH / 2 + 1};
    const std::vector<Spot> all = spots();
    const std::vector<bool> got = reachable(all, start);
    auto reached = [&](auto&& inside) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (got[i] && inside(all[i])) return true;
        return false;
    };
    ASSERT_TRUE(reached([&](const Spot& s) { return std::abs(s.x - start.x) <= 16; })) << "no ground where it stands";
    for (std::size_t i = 0; i < camera->cameraTriggers.size(); ++i) {
        const CameraTrigger& t = camera->cameraTriggers[i];
        EXPECT_TRUE(reached([&](const Spot& s) { return t.contains(s.x, s.y - kHeroH / 2 - 1); }))
            << "section " << i + 1 << " (from x " << t.gX << ") is out of reach";
    }
    // The boss line lies inside the arena: past it, the view locked on the arena still shows the hero.
    const Vector2D lock = camera->cameraMaxBounds.back();
    EXPECT_TRUE(reached([&](const Spot& s) {
        return s.x > camera->bossTrigger && std::abs(s.x - lock.x) < 400 - kHeroW && std::abs(s.y - lock.y) < 300;
    })) << "the boss line cannot be reached";
}

INSTANTIATE_TEST_SUITE_P(Stages, LevelLint, testing::Values("levels/frostling", "levels/tuskar"),
                         [](const auto& info) {
                             const std::string name = info.param;
                             return name.substr(name.find('/') + 1);
                         });
