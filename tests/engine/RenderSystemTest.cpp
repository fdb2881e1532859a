/*
 * Checks the render system by writing real scene files and pictures into a temporary working
 * directory, loading them through SceneLoader and drawing them onto a SoftwareCanvas whose pixels
 * are then inspected. The tests cover the 4:3 viewport and its black letterbox bars, how sprite
 * edges round to pixels, camera choice, draw order, alpha and flipping, rotation, UI placement,
 * parallax tiling and its visible parts, empty outputs, sprite boxes, loader errors and positions
 * beyond the range of int. Each scene is built from component JSON by the small helpers and
 * rewritten to the same scene path for each load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "Camera.h"
#include "ParallaxLayer.h"
#include "Pixel.h"
#include "RenderTextManager.h"
#include "RenderSystem.h"
#include "Scene.h"
#include "SceneLoader.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "UIComponent.h"
#include "support/SoftwareCanvas.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"

namespace {

using json = nlohmann::ordered_json;

// The canvas is cleared to this grey, so grey pixels mark what nothing drew; black is expected
// only from letterbox bars.
const Rgba kGrey{60, 60, 60, 255};
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kGreen{0, 255, 0, 255};

// Builds Transform JSON from a position and a scale; both scales default to 1.
json transformAt(float x, float y, float sx = 1.0f, float sy = 1.0f) {
    return json{{"posX", x}, {"posY", y}, {"sizeX", sx}, {"sizeY", sy}};
}

json cameraAt(float x, float y) { return json{{"Transform", transformAt(x, y)}, {"Camera", json::object()}}; }

// Keys in extra are copied into the Sprite object after texturePath, so an extra key of the same
// name replaces it.
json sprite(const std::string& picture, json transform, json extra = json::object()) {
    json spriteObject{{"texturePath", picture}};
    for (auto& [key, value] : extra.items()) spriteObject[key] = value;
    return json{{"Transform", std::move(transform)}, {"Sprite", std::move(spriteObject)}};
}

// A scene file made of the given entities' component objects, loaded for real.
std::unique_ptr<Scene> loadScene(const TempWorkDir& dir, const std::vector<json>& entities) {
    json document{{"name", "view"}, {"entities", json::array()}};
    // Each entity becomes an object whose components key holds the given component object.
    for (const auto& components : entities) document["entities"].push_back(json{{"components", components}});
    // Every call writes the same path, so each load replaces the scene file of the one before.
    dir.write("resources/scenes/view.scene", document.dump());
    // The test takes ownership of the loaded scene.
    return std::unique_ptr<Scene>(SceneLoader::getInstance()->loadScene("resources/scenes/view.scene"));
}

// Counts exact colour matches over the whole canvas, for checks where every pixel of a colour must
// be accounted for.
int countOf(SoftwareCanvas& canvas, Rgba colour) {
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) count += canvas.pixel(x, y) == colour;
    return count;
}

class RenderSystemTest : public testing::Test {
protected:
    // Pictures and the scene file are written below resources/ in this directory.
    TempWorkDir dir;
};

}  // namespace

// The letterbox values are the whole leftover margin, not half of it. At 1000 by 600 the height of
// 600 is kept and 600 * 4 / 3 = 800 wide, leaving 200. At 801 by 601, 601 * 4 / 3 is over 801, so
// the width binds and 801 * 3 / 4 = 600.75 truncates to 600, leaving 1 row. A zero side gives a 0
// by 0 view, and 1 by 600 gives height 0.
TEST(RenderSystem, Largest43Resolution) {
    struct Case {
        int w, h, vpW, vpH, lbX, lbY;
    };
    const Case cases[] = {
        {800, 600, 800, 600, 0, 0},   {1000, 600, 800, 600, 200, 0}, {800, 700, 800, 600, 0, 100},
        {1600, 1200, 1600, 1200, 0, 0}, {1001, 600, 800, 600, 201, 0}, {801, 601, 801, 600, 0, 1},
        {0, 600, 0, 0, 0, 600},       {800, 0, 0, 0, 800, 0},        {1, 600, 1, 0, 0, 600},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows up any output the call leaves unwritten.
        int vpW = -1, vpH = -1, lbX = -1, lbY = -1;
        RenderSystem::largest_4_3_resolution(c.w, c.h, &vpW, &vpH, &lbX, &lbY);
        EXPECT_EQ((std::vector<int>{vpW, vpH, lbX, lbY}), (std::vector<int>{c.vpW, c.vpH, c.lbX, c.lbY}))
            << c.w << "x" << c.h;
    }
}

// At 1000 by 600 the 200-pixel margin splits into two 100-pixel bars and the view starts at x 100,
// so the centred 32-pixel sprite sits at 100 + 400 - 16 = 484. At 1600 by 1200 the zoom is 2 and
// the sprite is 64 pixels, at 800 - 32 = 768.
TEST_F(RenderSystemTest, ViewportBarsZoomAndSpriteRectangle) {
    struct Case {
        int outW, outH;
        int vpW, vpH, lbX, lbY;
        float zoom;
        std::vector<SDL_Rect> bars;
        SDL_Rect sprite;  // a 32-pixel texture at the camera's position, centre anchor
    };
    const Case cases[] = {
        {800, 600, 800, 600, 0, 0, 1.0f, {}, {384, 284, 32, 32}},
        {1000, 600, 800, 600, 200, 0, 1.0f, {{0, 0, 100, 600}, {900, 0, 100, 600}}, {484, 284, 32, 32}},
        {800, 700, 800, 600, 0, 100, 1.0f, {{0, 0, 800, 50}, {0, 650, 800, 50}}, {384, 334, 32, 32}},
        {1600, 1200, 1600, 1200, 0, 0, 2.0f, {}, {768, 568, 64, 64}},
        // Odd margin: bars take the integer half, the view the float half (x 484.5),
        // whose near edge is floored and far edge ceiled.
        {1001, 600, 800, 600, 201, 0, 1.0f, {{0, 0, 100, 600}, {901, 0, 100, 600}}, {484, 284, 33, 32}},
    };
    writePng("resources/red32.png", 32, 32, kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
        SoftwareCanvas canvas(c.outW, c.outH);
        canvas.bindTextures();
        // A fresh scene is loaded per case; its camera values below are read after rendering to
        // this output.
        auto scene = loadScene(dir, {cameraAt(0, 0), sprite("red32.png", transformAt(0, 0))});
        canvas.clear(kGrey);
        scene->render(canvas.renderer);

        // The camera is entity 0, the first entity in the scene file.
        const Camera* camera = scene->getEntityManager().getComponent<Camera>(0);
        EXPECT_EQ((std::vector<int>{camera->viewportWidth, camera->viewportHeight, camera->letterboxX,
                                    camera->letterboxY, camera->windowWidth, camera->windowHeight}),
                  (std::vector<int>{c.vpW, c.vpH, c.lbX, c.lbY, c.vpW, c.vpH}));
        EXPECT_FLOAT_EQ(camera->zoom, c.zoom);
        EXPECT_FLOAT_EQ(camera->aspectRatio, 4.0f / 3.0f);
        EXPECT_EQ(canvas.boundsOf(kRed), c.sprite);

        int barArea = 0;
        for (const SDL_Rect& bar : c.bars) {
            barArea += bar.w * bar.h;
            EXPECT_EQ(canvas.pixel(bar.x, bar.y), kBlack) << bar;
            EXPECT_EQ(canvas.pixel(bar.x + bar.w - 1, bar.y + bar.h - 1), kBlack) << bar;
        }
        // The black count must equal the bar area exactly, so no black lies outside the bars and
        // the bars do not overlap.
        EXPECT_EQ(countOf(canvas, kBlack), barArea);
    }
}

TEST_F(RenderSystemTest, NearEdgesFlooredFarEdgesCeiled) {
    struct Case {
        float posX, sizeX;  // top-left anchor, 10-pixel texture, camera at 0: screen x = 400 + posX
        int left, width;
    };
    const Case cases[] = {
        {-389.6f, 2.03f, 10, 21},  // left 10.4, width 20.3: ceil(30.7) - 10
        {-390.0f, 2.0f, 10, 20},   // whole pixels stay as they are
        {-389.5f, 1.0f, 10, 11},   // 10.5 .. 20.5
    };
    writePng("resources/red10.png", 10, 10, kRed);
    SoftwareCanvas canvas;
    canvas.bindTextures();
    for (const Case& c : cases) {
        // A posY of -300 with a top-left anchor puts the sprite's top on screen row 0, because the
        // view's centre row is 300.
        auto scene = loadScene(dir, {cameraAt(0, 0), sprite("red10.png", transformAt(c.posX, -300.0f, c.sizeX, 1.0f),
                                                            json{{"anchor", "TOP_LEFT"}})});
        canvas.clear(kGrey);
        scene->render(canvas.renderer);
        EXPECT_EQ(canvas.boundsOf(kRed), (SDL_Rect{c.left, 0, c.width, 10})) << c.posX << " " << c.sizeX;
    }
}

TEST_F(RenderSystemTest, CameraChoiceDrawOrderAlphaAndFlip) {
    writePng("resources/red32.png", 32, 32, kRed);
    writePng("resources/blue32.png", 32, 32, kBlue);
    writePng("resources/halves.png", 32, 32, [](int x, int) { return x < 16 ? kRed : kBlue; });
    SoftwareCanvas canvas;
    canvas.bindTextures();

    // Entity 0 (no camera), 1 red sprite, 2 blue sprite overlapping it, 3 camera at 100,
    // 4 a half-transparent blue sprite, 5 a mirrored two-colour sprite.
    auto scene = loadScene(dir, {json{{"Transform", transformAt(0, 0)}}, sprite("red32.png", transformAt(100, 0)),
                                 sprite("blue32.png", transformAt(116, 0)), cameraAt(100, 0),
                                 sprite("blue32.png", transformAt(300, 200), json{{"alpha", 0}}),
                                 sprite("halves.png", transformAt(100, 100))});
    // Entity 5 is the two-colour sprite; flipping it after loading puts its blue half on the left.
    scene->getEntityManager().getComponent<SpriteRenderer>(5)->flip = SDL_FLIP_HORIZONTAL;
    canvas.clear(kGrey);
    scene->render(canvas.renderer);

    // The camera is entity 3 at x 100, not entity 0, which has only a Transform. The red sprite at
    // 100 is therefore centred on screen column 400 and covers 384 to 415.
    EXPECT_EQ(canvas.pixel(383, 300), kGrey);
    EXPECT_EQ(canvas.pixel(384, 300), kRed);
    EXPECT_EQ(canvas.pixel(399, 300), kRed);
    EXPECT_EQ(canvas.pixel(400, 300), kBlue) << "the later entity covers the earlier one";
    // The transparent sprite at 300, 200 would be centred on screen point 600, 500.
    EXPECT_EQ(canvas.pixel(600, 500), kGrey) << "alpha 0 leaves nothing";
    EXPECT_EQ(canvas.pixel(390, 400), kBlue) << "mirrored: blue half on the left";
    EXPECT_EQ(canvas.pixel(410, 400), kRed);
    // The shared blue texture is drawn opaque again after the transparent one.
    canvas.clear(kGrey);
    // Entity 2 draws before entity 4 in each pass, so any alpha that entity 4 left on the shared
    // blue texture could only show in this second pass.
    scene->render(canvas.renderer);
    EXPECT_EQ(canvas.pixel(400, 300), kBlue);

    // Without any camera nothing is drawn, not even bars.
    SoftwareCanvas wide(1000, 600);
    wide.bindTextures();
    auto noCamera = loadScene(dir, {sprite("red32.png", transformAt(0, 0))});
    wide.clear(kGrey);
    noCamera->render(wide.renderer);
    // Every pixel of the 1000-wide canvas stays grey, so neither the sprite nor bars for the
    // 200-pixel margin are drawn.
    EXPECT_EQ(countOf(wide, kGrey), 1000 * 600);
}

TEST_F(RenderSystemTest, RotationTurnsAboutTheTransformPosition) {
    writePng("resources/bar.png", 40, 10, kRed);
    SoftwareCanvas canvas;
    canvas.bindTextures();
    struct Case {
        const char* anchor;
        SDL_Rect expected;  // a 40 by 10 bar at (0, 0) turned 90 degrees clockwise
    };
    // The bar's position is screen point 400, 300. Centred, it turns about its middle into a 10 by
    // 40 box spanning 395 to 405 and 280 to 320. Anchored top-left, it turns about its corner, so
    // it reaches down to 340 and left to 390.
    const Case cases[] = {{"CENTER", {395, 280, 10, 40}}, {"TOP_LEFT", {390, 300, 10, 40}}};
    for (const Case& c : cases) {
        json transform = transformAt(0, 0);
        transform["rotZ"] = 90.0f;
        auto scene = loadScene(dir, {cameraAt(0, 0), sprite("bar.png", transform, json{{"anchor", c.anchor}})});
        canvas.clear(kGrey);
        scene->render(canvas.renderer);
        const SDL_Rect bounds = canvas.boundsOf(kRed);
        // One pixel of slack is allowed on each value of the turned box.
        EXPECT_NEAR(bounds.x, c.expected.x, 1) << c.anchor;
        EXPECT_NEAR(bounds.y, c.expected.y, 1) << c.anchor;
        EXPECT_NEAR(bounds.w, c.expected.w, 1) << c.anchor;
        EXPECT_NEAR(bounds.h, c.expected.h, 1) << c.anchor;
    }
}

TEST_F(RenderSystemTest, UiPlacementFollowsTheViewNotTheCamera) {
    struct Case {
        int outW, outH;
        SDL_Rect centred;  // 40 by 20 texture at 0.5, 0.5, centre anchor
        SDL_Rect corner;   // 40 by 20 texture at 0.25, 0.1, top-left anchor, scale 2 by 1
    };
    // Positions are fractions of the 4:3 view plus half its margin; the camera at 5000, -700 plays
    // no part. At 800 by 600 the centred 40 by 20 image sits at 400 - 20 = 380 and 300 - 10 = 290,
    // and the corner one at 0.25 * 800 = 200 and 0.1 * 600 = 60. At 1600 by 1200 the positions
    // scale with the view and the sizes double with the zoom.
    const Case cases[] = {
        {800, 600, {380, 290, 40, 20}, {200, 60, 80, 20}},
        {1000, 600, {480, 290, 40, 20}, {300, 60, 80, 20}},
        {800, 700, {380, 340, 40, 20}, {200, 110, 80, 20}},
        {1600, 1200, {760, 580, 80, 40}, {400, 120, 160, 40}},
        {1001, 600, {480, 290, 40, 20}, {300, 60, 80, 20}},  // integer half of the margin
    };
    writePng("resources/red.png", 40, 20, kRed);
    writePng("resources/blue.png", 40, 20, kBlue);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
        SoftwareCanvas canvas(c.outW, c.outH);
        canvas.bindTextures();
        json centred = sprite("red.png", transformAt(0.5f, 0.5f));
        centred["UIComponent"] = json::object();
        json corner = sprite("blue.png", transformAt(0.25f, 0.1f, 2.0f, 1.0f), json{{"anchor", "TOP_LEFT"}});
        corner["UIComponent"] = json::object();
        auto scene = loadScene(dir, {cameraAt(5000, -700), centred, corner});
        canvas.clear(kGrey);
        scene->render(canvas.renderer);
        EXPECT_EQ(canvas.boundsOf(kRed), c.centred);
        EXPECT_EQ(canvas.boundsOf(kBlue), c.corner);
    }
}

TEST_F(RenderSystemTest, ParallaxTilesRepeatAndScrollWithTheCamera) {
    // A 500-pixel texture, blue on its left half and green on its right: each tile is
    // 1500 pixels wide, so a tile's first column is blue and its last green.
    writePng("resources/sky.png", 500, 50, [](int x, int) { return x < 250 ? kBlue : kGreen; });
    struct Case {
        int outW;
        float cameraX;
        int flip;
        int seam;  // first screen column of the second tile
    };
    // The offset is the camera's x times the 0.5 speed, taken modulo the 1500-pixel tile. A camera
    // x of 2000 gives 1000, so the second tile starts at 1500 - 1000 = 500.
    const Case cases[] = {
        {800, 2000.0f, 0, 500},   // offset 1000: the first tile starts at -1000
        {800, -100.0f, 0, 50},    // offset -50 wraps to 1450
        {800, 6000.0f, 0, 1500},  // offset 0: one tile covers the view
        {1000, 2000.0f, 0, 600},  // shifted by half the margin
        {800, 2000.0f, 1, 500},   // mirrored tiles: green first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outW) + " camera " + std::to_string(c.cameraX));
        SoftwareCanvas canvas(c.outW, 600);
        canvas.bindTextures();
        json layer = sprite("sky.png", transformAt(0, 0));
        layer["ParallaxLayer"] = json{{"speed", 0.5}};
        // The layer must fill the view's height whatever the camera's y of 123 is, which the
        // checks on rows 0 and 599 confirm.
        auto scene = loadScene(dir, {cameraAt(c.cameraX, 123), layer});
        scene->start();
        scene->getEntityManager().getComponent<SpriteRenderer>(1)->flip = c.flip;
        const auto* parallax = scene->getEntityManager().getComponent<ParallaxLayer>(1);
        // The 500 by 50 picture gives tiles 1500 wide that stay 50 high.
        EXPECT_EQ(parallax->tileWidth, 1500);
        EXPECT_EQ(parallax->tileHeight, 50);
        canvas.clear(kGrey);
        scene->render(canvas.renderer);

        const Rgba first = c.flip ? kGreen : kBlue;
        const Rgba last = c.flip ? kBlue : kGreen;
        // The view starts after half the margin, which is 100 pixels at width 1000.
        const int viewLeft = (c.outW - 800) / 2;
        // When the seam falls inside the view, the columns on either side of it show a tile's last
        // and first colours. Otherwise one tile covers the view, and its first colour shows at the
        // left edge.
        if (c.seam < viewLeft + 800) {
            EXPECT_EQ(canvas.pixel(c.seam - 1, 0), last);
            EXPECT_EQ(canvas.pixel(c.seam, 0), first);
            EXPECT_EQ(canvas.pixel(c.seam, 599), first) << "stretched to the view's height";
        } else {
            EXPECT_EQ(canvas.pixel(viewLeft, 300), first);
        }
        if (viewLeft > 0) {
            EXPECT_EQ(canvas.pixel(viewLeft - 1, 300), kBlack) << "bars cover the rest";
        }
    }
}

// The background is left out under opaque sprites: each visible pixel of the
// tile lies in a part, parts sit on the texel grid, and they skip nearly all
// of what the covers hide.
TEST(ParallaxParts, CoverEveryVisiblePixelOnTheTexelGrid) {
    // A fixed seed makes the 200 random rounds the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pos(-80, 880), size(1, 300), cell(1, 3), tiles(0, 40);
    std::vector<SDL_Rect> covers, parts;
    std::vector<unsigned char> inPart(800 * 600), underCover(800 * 600);
    for (int round = 0; round < 200; ++round) {
        // Cell sizes of 1 to 3 are the screen pixels per texel of the stretched picture.
        const int cw = cell(random),
                  ch = cell(random);  // a 1000 x 300 picture stretched
        // The tile's left edge lies between -980 and -20 and its top between -39 and 39, because %
        // keeps the sign of a negative position.
        const SDL_Rect tile{pos(random) - 900, pos(random) % 40, 1000 * cw, 300 * ch};
        // Odd rounds show the full 800 by 600; even rounds show a 700-wide view from x 50, as
        // letterboxing would leave.
        const SDL_Rect shown = round % 2 ? SDL_Rect{0, 0, 800, 600} : SDL_Rect{50, 0, 700, 600};
        covers.clear();
        for (int k = tiles(random); k > 0; --k)
            covers.push_back({pos(random), pos(random) - 150, size(random), size(random)});
        if (round % 3 == 0)  // a floor of 64-pixel tiles, as a level draws it
            for (int x = -16; x < 800; x += 64) covers.push_back({x, 537, 64, 64});
        // parts receives the rectangles to draw; the checks below hold it to the texel grid, to
        // the tile and to full coverage.
        ParallaxLayer::visibleParts(tile, shown, cw, ch, covers, parts);

        std::fill(inPart.begin(), inPart.end(), 0);
        std::fill(underCover.begin(), underCover.end(), 0);
        for (const SDL_Rect& p : parts) {
            // Each part starts a whole number of cells from the tile's corner and spans whole
            // cells, so no texel is cut.
            ASSERT_EQ((p.x - tile.x) % cw, 0);
            ASSERT_EQ((p.y - tile.y) % ch, 0);
            ASSERT_EQ(p.w % cw, 0);
            ASSERT_EQ(p.h % ch, 0);
            SDL_Rect inside;
            ASSERT_TRUE(SDL_IntersectRect(&p, &tile, &inside) && SDL_RectEquals(&inside, &p)) << "within the tile";
            // The marks are clipped to the 800 by 600 buffers, since parts and covers may reach
            // past them.
            for (int y = std::max(p.y, 0); y < std::min(p.y + p.h, 600); ++y)
                for (int x = std::max(p.x, 0); x < std::min(p.x + p.w, 800); ++x) inPart[y * 800 + x] = 1;
        }
        for (const SDL_Rect& c : covers)
            for (int y = std::max(c.y, 0); y < std::min(c.y + c.h, 600); ++y)
                for (int x = std::max(c.x, 0); x < std::min(c.x + c.w, 800); ++x) underCover[y * 800 + x] = 1;
        // These are tallied over the checked area: pixels under any cover, and those of them that
        // a part still draws.
        long hiddenButDrawn = 0, hidden = 0;
        SDL_Rect area;
        // Only the pixels of the tile inside the shown area are checked; the shown area lies
        // within the buffers, so the indexes stay in range.
        SDL_IntersectRect(&tile, &shown, &area);
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) {
                const int i = y * 800 + x;
                ASSERT_TRUE(inPart[i] || underCover[i]) << "pixel " << x << "," << y << " round " << round;
                hidden += underCover[i];
                hiddenButDrawn += underCover[i] && inPart[i];
            }
        // Only cell-wide margins round the covers are drawn again.
        EXPECT_LE(hiddenButDrawn, hidden / 2 + 6000) << "round " << round;
    }
}

TEST_F(RenderSystemTest, EmptyOutputDrawsNothingAndKeepsTheView) {
    writePng("resources/red32.png", 32, 32, kRed);
    SoftwareCanvas canvas(800, 600);
    canvas.bindTextures();
    auto scene = loadScene(dir, {cameraAt(0, 0), sprite("red32.png", transformAt(0, 0))});
    Camera* camera = scene->getEntityManager().getComponent<Camera>(0);
    scene->render(canvas.renderer);

    camera->updateScaling(1000, 0);  // a minimised window's resize event
    camera->updateScaling(0, 0);
    // Updates with a zero side leave the earlier 800 by 600 sizes, zoom and ratio as they were.
    EXPECT_EQ(camera->windowWidth, 800);
    EXPECT_EQ(camera->windowHeight, 600);
    EXPECT_FLOAT_EQ(camera->zoom, 1.0f);
    EXPECT_FLOAT_EQ(camera->aspectRatio, 4.0f / 3.0f);

    // By the 4:3 rule, 800 by 0 and 1 by 600 both give an empty view; rendering to them keeps the
    // camera's earlier 800-wide view and draws no red.
    for (auto [w, h] : {std::pair{800, 0}, std::pair{1, 600}}) {
        SoftwareCanvas empty(w, h);
        scene->render(empty.renderer);
        EXPECT_EQ(camera->viewportWidth, 800) << w << "x" << h;
        EXPECT_FLOAT_EQ(camera->zoom, 1.0f);
        EXPECT_EQ(countOf(empty, kRed), 0);
    }
}

TEST_F(RenderSystemTest, SpriteBoxFollowsTheTransform) {
    writePng("resources/red10.png", 10, 20, kRed);
    SoftwareCanvas canvas;
    canvas.bindTextures();
    auto scene = loadScene(dir, {sprite("red10.png", transformAt(100.7f, 50.2f, 3.0f, 1.5f)),
                                 sprite("red10.png", transformAt(100.7f, 50.2f, 3.0f, 1.5f),
                                        json{{"anchor", "TOP_LEFT"}})});
    auto& store = scene->getEntityManager();
    // Before any update the box is the picture's own 10 by 20 at the origin.
    EXPECT_EQ(store.getComponent<SpriteRenderer>(0)->destRect, (SDL_Rect{0, 0, 10, 20})) << "before any update";
    // The scene has no camera, so the box stays in world units: 30 by 30 from scales of 3 and 1.5
    // on the 10 by 20 picture.
    scene->update(0.0f);
    // Centred, 100.7 - 15 = 85.7 and 50.2 - 15 = 35.2 lose their fractions to become 85 and 35;
    // anchored top-left, the box keeps 100 and 50.
    EXPECT_EQ(store.getComponent<SpriteRenderer>(0)->destRect, (SDL_Rect{85, 35, 30, 30}));
    EXPECT_EQ(store.getComponent<SpriteRenderer>(1)->destRect, (SDL_Rect{100, 50, 30, 30}));
}

TEST_F(RenderSystemTest, LoaderErrors) {
    writePng("resources/red10.png", 10, 10, kRed);
    dir.write("resources/notes.txt", "not a picture");
    SoftwareCanvas canvas;
    canvas.bindTextures();
    struct Case {
        json components;
        std::string message;
    };
    const json at = transformAt(0, 0);
    // Each case must fail to load with exactly this message. For the tall case, 2.0e6 times the
    // 10-pixel picture is 2e7, past the 1e7 limit, and its message names the file, the entity
    // index and the component.
    const Case cases[] = {
        {json{{"Transform", at}, {"Sprite", {{"texturePath", "red10.png"}, {"alpha", 256}}}},
         "Valor de alpha fuera de rango (0-255)"},
        {json{{"Transform", at}, {"Sprite", {{"texturePath", "red10.png"}, {"alpha", -1}}}},
         "Valor de alpha fuera de rango (0-255)"},
        {json{{"Transform", at}, {"Sprite", json::object()}}, "Ruta de textura no especificada en JSON"},
        {json{{"Transform", at}, {"Sprite", {{"texturePath", ""}}}}, "Ruta de textura no especificada en JSON"},
        {json{{"Transform", at}, {"Sprite", {{"texturePath", "notes.txt"}}}},
         "No se pudo cargar la textura: resources/notes.txt"},
        {json{{"Sprite", {{"texturePath", "red10.png"}}}}, "SpriteRenderer requiere un componente Transform"},
        {json{{"Transform", transformAt(0, 0, 1.0f, 2.0e6f)}, {"Sprite", {{"texturePath", "red10.png"}}}},
         "resources/scenes/view.scene: entity 0: Sprite: drawn height (sizeY times the picture's 10 px) is 2e+07, "
         "outside -1e+07 to 1e+07"},
        {json{{"Camera", json::object()}}, "Camera requiere un componente Transform"},
        {json{{"UIComponent", json::object()}}, "UIComponent requiere un componente Transform"},
    };
    for (const Case& c : cases) {
        try {
            // A load that returns instead of throwing std::runtime_error fails the case; any other
            // exception type escapes the loop and ends the test.
            loadScene(dir, {c.components});
            ADD_FAILURE() << "loaded: " << c.components.dump();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.components.dump();
        }
    }

    // After this cleanup, loading a sprite must fail for want of a texture manager, so this step
    // comes after every case that needs textures.
    SpriteRendererLoader::cleanup();
    try {
        loadScene(dir, {json{{"Transform", at}, {"Sprite", {{"texturePath", "red10.png"}}}}});
        ADD_FAILURE() << "loaded without a texture manager";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TextureManager no inicializado");
    }
}

// Places no int holds (reached at run time; the loaders refuse them in data)
// are pinned or left out where drawing turns them into pixels: sprites, UI
// images, the background and text, far away, huge or not numbers at all, and
// turned by such angles.
TEST_F(RenderSystemTest, PlacesBeyondIntAreDrawnWithoutOverflow) {
    writePng("resources/red10.png", 10, 10, kRed);
    writePng("resources/sky.png", 50, 50, kBlue);
    writePng("resources/fonts/plain/a.png", 7, 7, kGreen);
    SoftwareCanvas canvas;
    canvas.bindTextures();
    RenderTextManager* text = RenderTextManager::getInstance();
    // The font is loaded from the folder that holds the one 7 by 7 picture written above.
    ASSERT_TRUE(text->loadFont("plain", "fonts/plain", 7, 7));
    json ui = sprite("red10.png", transformAt(0.5f, 0.5f));
    ui["UIComponent"] = json::object();
    json layer = sprite("sky.png", transformAt(0, 0));
    layer["ParallaxLayer"] = json{{"speed", 0.5}};
    auto scene = loadScene(dir, {cameraAt(0, 0), sprite("red10.png", transformAt(0, 0)),
                                 sprite("red10.png", transformAt(0, 0), json{{"anchor", "TOP_LEFT"}}), ui, layer});
    scene->start();
    EntityManager& store = scene->getEntityManager();
    const float inf = std::numeric_limits<float>::infinity();
    // 2.2e9 lies just past the int maximum of about 2.147e9; the other values go far beyond it, up
    // to the infinities and NaN.
    for (const float far : {3.0e9f, -3.0e9f, 2.2e9f, 1.0e30f, -1.0e38f, inf, -inf, std::nanf("")}) {
        SCOPED_TRACE(far);
        // Entities 1 to 3 are the centred sprite, the top-left sprite and the UI image; each gets
        // the far value as its position and width.
        for (EntityId id : {1u, 2u, 3u}) {
            Transform* t = store.getComponent<Transform>(id);
            t->posX = far;
            t->posY = -far;
            t->sizeX = far;
            t->sizeY = 2.0f;
        }
        store.getComponent<Transform>(0)->posX = far;  // the camera, followed by the background
        scene->update(0.0f);
        for (EntityId id : {1u, 2u}) {
            // Only the boxes of the two world sprites are checked, and each of their values must
            // stay within 1.5 times Pixel::limit.
            const SDL_Rect& box = store.getComponent<SpriteRenderer>(id)->destRect;
            for (const int v : {box.x, box.y, box.w, box.h})
                EXPECT_LE(std::abs(static_cast<double>(v)), 1.5 * Pixel::limit) << id;  // pinned, less half its size
        }
        canvas.clear(kGrey);
        // Drawing carries no pixel checks; the render and text calls pass by completing.
        scene->render(canvas.renderer);
        // Text is drawn at the far place at normal scale, and again scaled by the far value.
        for (const float scale : {1.0f, far}) text->renderText("plain", "aaaa", far, far, scale, scale, &store);

        // In view, turned by such an angle.
        store.getComponent<Transform>(0)->posX = 0.0f;
        *store.getComponent<Transform>(2) = Transform(TransformParameters(0.0f, 0.0f, far, 1.0f, 1.0f, CENTER));
        scene->update(0.0f);
        // The view is back at the origin and entity 2 is turned by the far value, so that angle
        // reaches drawing.
        scene->render(canvas.renderer);
    }
}
