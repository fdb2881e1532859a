// The shipped level scenes, loaded through the real loaders: their layout
// rules (camera first, one background, the hero by prefab, the HUD), their
// terrain (every piece static, kinematic, still, and drawn exactly where it
// collides in the level's own palette) and the room they leave for the boss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "Camera.h"
#include "ParallaxLayer.h"
#include "Rigidbody.h"
#include "Scene.h"
#include "SceneSnapshot.h"
#include "SpriteRenderer.h"
#include "TextureManager.h"
#include "Transform.h"
#include "UIComponent.h"
#include "physics/BVH.h"
#include "physics/Collider.h"
#include "player/RovanCamera.h"
#include "player/RovanController.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Root of the source tree. SetUp links its resources into the temporary directory, and FileLayout
// reads the scene files straight from it.
const fs::path kSource = ROVAN_SOURCE_DIR;

// One shipped stage per entry of kLevels; every TEST_P below runs once for each.
struct LevelCase {
    std::string scene;
    std::string palette;  // folder under sprites/terrain/ and sprites/backgrounds/
    std::string bossName;
    float arenaX, arenaY;  // a point the boss fight needs in open air and in view
    bool bossExists;       // its line lies at the arena's entrance, else beyond reach
    int igloos;            // met alone, then in the mixed fights
};

// GoogleTest calls this to print the parameter, so failure messages name the scene path instead of
// dumping the struct's bytes.
void PrintTo(const LevelCase& level, std::ostream* out) { *out << level.scene; }

// The ice boss's blizzard point; the fire boss's spawn point.
const LevelCase kLevels[] = {
    {"levels/frostling", "ice", "glaciorIA", 4285.0f, -1301.0f, true, 3},
    {"levels/tuskar", "fire", "pyrodonIA", 15496.0f, -1000.0f, true, 0},
};

// Edges count as inside. A 64-wide tile at x 64 fits a 128-wide box at x 0 because 64 + 64 <= 128.
bool inside(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Boxes (0,0,64,64) and (64,0,64,64) touch at x 64, but 64 < 64 fails, so they do not overlap.
bool overlaps(const Rect& a, const Rect& b) {  // sharing area, not just an edge
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A drawn terrain sprite: its world box from position and scaled texture size, and the palette
// tile name, or "?" if it is none of them.
struct Tile {
    Rect box;
    std::string picture;
};

class LevelLayout : public testing::TestWithParam<LevelCase> {
protected:
    // Symlinks the source resources into a fresh temporary directory, loads the loading scene and
    // then the level, and collects two lists: the colliders tagged "Terrain" and the drawn tiles.
    void SetUp() override {
        const std::string& name = GetParam().scene;
        // Clears any earlier resources entry first, since creating the symlink throws if the path
        // already exists.
        fs::remove_all(dir.path / "resources");
        fs::create_directory_symlink(kSource / "resources", dir.path / "resources");
        fs::create_directories(dir.path / "logs");
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        run = std::make_unique<SceneSnapshot>();
        run->load("loading_scene");
        run->load(name);
        scene = run->scenes().getScene(name);
        ASSERT_NE(scene, nullptr);
        EntityManager& store = scene->getEntityManager();
        for (EntityId id : store.getEntities()) {
            if (auto* collider = store.getComponent<Collider>(id); collider && collider->getTag() == "Terrain")
                terrain.push_back(collider);
            auto* sprite = store.getComponent<SpriteRenderer>(id);
            auto* t = store.getComponent<Transform>(id);
            // Only top-left anchored sprites are kept, so posX/posY are the box's corner.
            // Backgrounds, the hero and HUD elements are never counted as tiles.
            if (sprite && t && sprite->texture && !store.getComponent<ParallaxLayer>(id) &&
                !store.getComponent<RovanController>(id) && !store.getComponent<UIComponent>(id) &&
                t->anchor == TOP_LEFT)
                tiles.push_back(
                    {Rect(t->posX, t->posY, sprite->textureWidth * t->sizeX, sprite->textureHeight * t->sizeY),
                     pictureOf(sprite->texture)});
        }
    }

    // Matches by texture pointer against each terrain picture of this level's palette. A tile
    // drawn with another palette's texture therefore comes back as "?".
    std::string pictureOf(SDL_Texture* texture) {
        for (const char* name :
             {"ground", "ground2", "ground4", "groundFill", "groundFill2", "groundFill4", "slopeUp", "slopeDown", "wall",
              "wall2", "wall4", "slopeUpLong", "slopeDownLong", "platform", "lip"})
            if (TextureManager::getInstance()->getTexture("resources/sprites/terrain/" + GetParam().palette + "/" +
                                                          name + ".png") == texture)
                return name;
        return "?";
    }

    TempWorkDir dir;
    std::unique_ptr<SceneSnapshot> run;
    Scene* scene = nullptr;
    std::vector<Collider*> terrain;
    std::vector<Tile> tiles;
};

}  // namespace

// Reads the raw file as ordered_json so component keys keep their written order, which the
// camera-first check below depends on.
TEST_P(LevelLayout, FileLayout) {
    std::ifstream in(kSource / "resources/scenes" / (GetParam().scene + ".scene"));
    const auto document = nlohmann::ordered_json::parse(in);
    EXPECT_EQ(document.at("name"), GetParam().scene);
    const auto& entities = document.at("entities");
    // More than three entities, so indexing the first and last entities is valid.
    ASSERT_GT(entities.size(), 3u);

    std::vector<std::string> first;
    // The first entity's components must be exactly Transform, Camera, RovanCamera, in that order.
    for (const auto& [key, value] : entities[0].at("components").items()) first.push_back(key);
    EXPECT_EQ(first, (std::vector<std::string>{"Transform", "Camera", "RovanCamera"})) << "the camera comes first";

    int backgrounds = 0, heroes = 0;
    std::vector<std::string> hud, placed;
    for (const auto& e : entities) {
        if (e.contains("prefab")) {
            const std::string prefab = e.at("prefab");
            if (prefab != "rovan") {
                (prefab.rfind("hud", 0) == 0 ? hud : placed).push_back(prefab);
                continue;
            }
            EXPECT_TRUE(e.contains("posX") && e.contains("posY"));
            ++heroes;
            continue;
        }
        const auto& components = e.at("components");
        if (components.contains("ParallaxLayer")) {
            ++backgrounds;
            // The one background's texture path must begin with this stage's palette folder under
            // sprites/backgrounds.
            EXPECT_EQ(components.at("Sprite").at("texturePath").get<std::string>().rfind(
                          "sprites/backgrounds/" + GetParam().palette + "/", 0),
                      0u);
        }
    }
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(heroes, 1);
    // Compared as an ordered vector, so the life bar must also precede the weapon bar in the file.
    EXPECT_EQ(hud, (std::vector<std::string>{"hudLifeBar", "hudWeaponBar"})) << "the HUD life and weapon bars";
    EXPECT_EQ(std::count(placed.begin(), placed.end(), "rovanArmor"), 1) << "one armour suit to find";
    EXPECT_EQ(std::count(placed.begin(), placed.end(), "igloo"), GetParam().igloos) << "igloos in the ice stage only";
    // value() yields "" for a last entity with no prefab, so the check fails instead of throwing.
    EXPECT_EQ(entities.back().value("prefab", ""), "rovan") << "the hero is drawn over the tiles";
}

// Runs 30 frames first, so the static BVH is checked as it stands once play has begun.
TEST_P(LevelLayout, TerrainIsStaticStillAndPartOfTheStartingSet) {
    EntityManager& store = scene->getEntityManager();
    ASSERT_GT(terrain.size(), 10u);
    run->run(30);
    std::vector<Collider*> staticSet;
    ASSERT_NE(scene->getCollisionSystem().getStaticBVH(), nullptr);
    const BVH& bvh = *scene->getCollisionSystem().getStaticBVH();
    // A negative root means an empty tree. staticSet then stays empty and cannot match the more
    // than ten terrain pieces.
    if (bvh.root() >= 0) bvh.GetAllColliders(bvh.root(), staticSet);
    // Set equality checks both directions: no terrain piece is missing from the static BVH, and
    // nothing else is in it.
    EXPECT_EQ(std::set<Collider*>(staticSet.begin(), staticSet.end()),
              std::set<Collider*>(terrain.begin(), terrain.end()));
    // After those frames each piece must still be kinematic, unmoved (zero velocity) and solid
    // rather than a trigger.
    for (Collider* c : terrain) {
        auto* body = store.getComponent<Rigidbody>(c->entityId);
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->kinematic);
        EXPECT_EQ(body->velocityX, 0.0f);
        EXPECT_EQ(body->velocityY, 0.0f);
        EXPECT_FALSE(c->isTriggerCol());
    }
}

TEST_P(LevelLayout, EveryPieceIsDrawnExactlyWhereItCollides) {
    ASSERT_FALSE(tiles.empty());
    for (const Tile& t : tiles) {
        EXPECT_NE(t.picture, "?") << "terrain is drawn with the level's own tiles";
        // Only x is tested against the grid; y positions are not.
        EXPECT_EQ(std::fmod(t.box.x, 64.0f), 0.0f) << "tiles sit on the 64-pixel grid";
    }
    // Pieces may share edges but no area; every pair is tested once.
    for (std::size_t i = 0; i < terrain.size(); ++i)
        for (std::size_t j = i + 1; j < terrain.size(); ++j)
            EXPECT_FALSE(overlaps(terrain[i]->getBoundingBox(), terrain[j]->getBoundingBox()));

    std::map<Collider*, float> drawn;  // area of the tiles inside each piece
    for (const Tile& t : tiles) {
        int holders = 0;
        for (Collider* c : terrain)
            if (inside(c->getBoundingBox(), t.box)) {
                ++holders;
                drawn[c] += t.box.w * t.box.h;
            }
        EXPECT_EQ(holders, 1) << t.picture << " tile at " << t.box.x << ", " << t.box.y
                              << " must lie in exactly one terrain piece";
    }
    for (Collider* c : terrain) {
        const Rect b = c->getBoundingBox();
        SCOPED_TRACE(std::to_string(b.x) + ", " + std::to_string(b.y));
        if (c->isFull()) {
            // Tiles are not checked against each other, so this compares summed tile area with the
            // box area.
            EXPECT_EQ(drawn[c], b.w * b.h) << "a box is covered by its tiles";
            continue;
        }
        // A slope keeps the two triangles under its diagonal; its tiles cover
        // the half below the diagonal: slanted tiles plus fill.
        EXPECT_FALSE(c->checkTop);
        EXPECT_TRUE(c->checkBottom);
        // Exactly one side is checked, and that side picks the tile family: checkRight means
        // slopeUp tiles, otherwise slopeDown.
        EXPECT_NE(c->checkLeft, c->checkRight);
        // For a 256 by 128 slope: 256*128/2 = 16384 plus 256*32 = 8192, so its tiles must total
        // 24576 square pixels.
        EXPECT_EQ(drawn[c], b.w * b.h / 2 + b.w * 32) << "the half below the diagonal and the slanted tiles' tops";
        const std::string slanted = c->checkRight ? "slopeUp" : "slopeDown";
        int bands = 0;
        for (const Tile& t : tiles)
            if (inside(b, t.box) && t.picture.rfind(slanted, 0) == 0) {
                ++bands;
                // The tile's slanted edge lies on the piece's diagonal.
                const float along = (t.box.x - b.x) / b.w;
                // Piece (0,0,256,128), tile at x 128: along is 0.5. A slopeUp tile's top is then
                // 128*0.5 - 64 = 0; a slopeDown tile's top is 64.
                const float expectedTop = c->checkRight ? b.y + b.h * (1 - along) - t.box.h : b.y + b.h * along;
                EXPECT_EQ(t.box.y, expectedTop);
            }
        // One slanted tile per 64-pixel row of the slope's height: a 128-high slope has two.
        EXPECT_EQ(bands, static_cast<int>(b.h / 64.0f));
    }
}

TEST_P(LevelLayout, SectionsLeadToAnArenaAroundTheBossPoint) {
    const float pointX = GetParam().arenaX, pointY = GetParam().arenaY;
    std::shared_ptr<RovanCamera> camera;
    scene->getEntityManager().findComponent(camera);
    ASSERT_TRUE(camera);
    // Triggers and the min and max bound lists are parallel arrays, one entry per section.
    ASSERT_GE(camera->cameraTriggers.size(), 3u);
    EXPECT_EQ(camera->cameraMinBounds.size(), camera->cameraTriggers.size());
    EXPECT_EQ(camera->cameraMaxBounds.size(), camera->cameraTriggers.size());
    int pictures = 0;
    for (const CameraTrigger& t : camera->cameraTriggers) {
        EXPECT_NE(t.x, CameraTrigger::unbounded) << "every section has an F1 point";
        // A point just inside the trigger's own x and y must test as contained.
        EXPECT_TRUE(t.contains(t.x + 1, t.y + 1)) << "the F1 point lies in its own trigger";
        if (!t.texturePath.empty()) {
            ++pictures;
            EXPECT_TRUE(fs::exists(t.texturePath)) << t.texturePath;
        }
    }
    EXPECT_GE(pictures, 1) << "the background changes somewhere";

    // The last section locks the view on the arena, with the boss's point in view and in open air.
    const Vector2D lockMin = camera->cameraMinBounds.back(), lockMax = camera->cameraMaxBounds.back();
    // Equal min and max bounds pin the camera to one position for the fight.
    EXPECT_EQ(lockMin, lockMax);
    // The boss point must lie within 336 px across and 236 px up or down of that locked position.
    EXPECT_LT(std::abs(lockMin.x - pointX), 400.0f - 64.0f);
    EXPECT_LT(std::abs(lockMin.y - pointY), 300.0f - 64.0f);
    // Scans every piece whose horizontal span covers the point, keeping the nearest top below it
    // and the nearest bottom above it. With no floor found, floorBelow stays 1e9 and the view
    // check fails.
    float floorBelow = 1e9f, ceilingAbove = -1e9f;
    for (Collider* c : terrain) {
        const Rect b = c->getBoundingBox();
        EXPECT_FALSE(b.x <= pointX && pointX <= b.x + b.w && b.y <= pointY && pointY <= b.y + b.h);
        if (b.x <= pointX && pointX <= b.x + b.w) {
            if (b.y > pointY) floorBelow = std::min(floorBelow, b.y);
            if (b.y + b.h < pointY) ceilingAbove = std::max(ceilingAbove, b.y + b.h);
        }
    }
    EXPECT_LT(floorBelow - pointY, 300.0f) << "the arena floor is in view below the point";
    // More than 320 px between floor and ceiling. With no ceiling found, ceilingAbove stays -1e9
    // and this check passes.
    EXPECT_GT(floorBelow - ceilingAbove, 5 * 64.0f) << "room to fight";

    float rightmost = -1e9f;
    for (Collider* c : terrain) rightmost = std::max(rightmost, c->getBoundingBox().x + c->getBoundingBox().w);
    if (GetParam().bossExists) {
        const CameraTrigger& lock = camera->cameraTriggers.back();
        // The boss line is the last trigger's gX, and the boss must spawn past it but left of the
        // rightmost terrain edge.
        EXPECT_EQ(camera->bossTrigger, lock.gX) << "the boss rises as the hero walks in and the view locks";
        EXPECT_LT(camera->bossTrigger, pointX);
        EXPECT_GT(camera->bossSpawnX, camera->bossTrigger);
        EXPECT_LT(camera->bossSpawnX, rightmost);
    } else {
        EXPECT_GE(camera->bossTrigger, rightmost) << "the boss line lies beyond reach until the boss exists";
    }
    EXPECT_EQ(camera->bossName, GetParam().bossName);
}

// A hero that falls or walks back from a section to where it has been before
// stays in view: every place to stand that an earlier section showed is still
// shown by the bounds in force later. The arena's lock is the exception: it
// holds the boss fight.
TEST_P(LevelLayout, EarlierPlacesStayInViewAfterLaterTriggers) {
    std::shared_ptr<RovanCamera> camera;
    scene->getEntityManager().findComponent(camera);
    ASSERT_TRUE(camera);
    struct Bounds {
        Vector2D min, max;
    };
    // Section 0 is the camera's starting bounds; each trigger's bounds follow in order.
    std::vector<Bounds> sections = {{{camera->minX, camera->minY}, {camera->maxX, camera->maxY}}};
    for (std::size_t i = 0; i < camera->cameraTriggers.size(); ++i)
        sections.push_back({camera->cameraMinBounds[i], camera->cameraMaxBounds[i]});
    // A final locked section is dropped, since it is allowed to lose earlier places.
    if (sections.back().min == sections.back().max) sections.pop_back();

    // Where the hero's centre is when it stands on terrain with room above it;
    // the map's top row is the roof over the level, where nobody stands.
    float roof = 1e9f;
    // The smallest terrain top is the roof; pieces starting at that height are skipped as places
    // to stand.
    for (Collider* c : terrain) roof = std::min(roof, c->getBoundingBox().y);
    std::vector<Vector2D> spots;
    for (Collider* c : terrain) {
        const Rect b = c->getBoundingBox();
        if (!c->isFull() || b.y <= roof) continue;
        // Samples every 16 px, 18 px (half the hero's width) in from each end. The 36 by 80 box
        // sits 1 px above the top, so its centre is at b.y - 41.
        for (float x = b.x + 18; x <= b.x + b.w - 18; x += 16) {
            const Rect hero(x - 18, b.y - 81, 36, 80);
            bool free = true;
            for (Collider* other : terrain) {
                const Rect o = other->getBoundingBox();
                free = free && !overlaps(hero, o);
            }
            if (free) spots.push_back({x, b.y - 41});
        }
    }
    auto shows = [](const Bounds& s, const Vector2D& p) {
        // Clamping gives the nearest camera position the bounds allow. With max.x 1000 and point x
        // 1370, the gap is 370 <= 374, so the point is shown.
        const float cx = std::clamp(p.x, s.min.x, s.max.x), cy = std::clamp(p.y, s.min.y, s.max.y);
        return std::abs(p.x - cx) <= 400.0f - 18.0f - 8.0f && std::abs(p.y - cy) <= 300.0f - 40.0f - 8.0f;
    };
    // Every later section is compared against every earlier one, but only for spots the earlier
    // section showed.
    for (std::size_t later = 1; later < sections.size(); ++later)
        for (std::size_t earlier = 0; earlier < later; ++earlier)
            for (const Vector2D& p : spots) {
                if (!shows(sections[earlier], p)) continue;
                EXPECT_TRUE(shows(sections[later], p)) << "section " << later << " loses the hero at " << p.x << ", "
                                                       << p.y << " that section " << earlier << " showed";
            }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayout, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                             // Test names take the part after '/', giving "frostling" and
                             // "tuskar".
                             return info.param.scene.substr(info.param.scene.find('/') + 1);
                         });
