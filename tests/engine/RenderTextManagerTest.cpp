/*
 * Checks the text renderer against a software canvas. Fonts are loaded from folders of PNG files
 * written in SetUp, one glyph for each file whose name is a single character. Text is placed by
 * view fractions, and the cases turn those into pixel boxes. Each test binds the canvas's textures
 * before using the RenderTextManager singleton, because loading fails without a renderer. The log
 * lines printed to stdout are captured and matched as part of what is checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "RenderTextManager.h"
#include "Scene.h"
#include "SceneLoader.h"
#include "support/SoftwareCanvas.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"

namespace {

const Rgba kGrey{60, 60, 60, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};

class RenderTextManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The plain folder holds two usable glyphs (a and b), a two-character name that is
        // skipped, and a folder c whose one-character name passes the name check but whose texture
        // load fails. The none folder holds only a long name, so it yields no glyphs.
        writePng("resources/fonts/plain/a.png", 7, 7, kRed);
        writePng("resources/fonts/plain/b.png", 3, 5, kGreen);  // drawn at the font's size, whatever its own
        writePng("resources/fonts/plain/ab.png", 7, 7, kRed);
        std::filesystem::create_directories("resources/fonts/plain/c");
        writePng("resources/fonts/none/long.png", 7, 7, kRed);
        // The camera sits far from the origin at (900, -40), yet the text boxes expected below do
        // not depend on that position.
        dir.write("resources/scenes/view.scene",
                  R"({"name":"view","entities":[{"components":{"Transform":{"posX":900,"posY":-40},"Camera":{}}}]})");
    }

    // Loaded from the file written in SetUp; the caller owns the returned scene.
    std::unique_ptr<Scene> viewScene() {
        return std::unique_ptr<Scene>(SceneLoader::getInstance()->loadScene("resources/scenes/view.scene"));
    }

    TempWorkDir dir;
};

// Counts the pixels exactly equal to colour, which tells how much of a glyph colour was drawn.
int countOf(SoftwareCanvas& canvas, Rgba colour) {
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) count += canvas.pixel(x, y) == colour;
    return count;
}

}  // namespace

TEST_F(RenderTextManagerTest, LoadsOneGlyphPerOneCharacterFile) {
    SoftwareCanvas canvas;
    canvas.bindTextures();
    RenderTextManager* text = RenderTextManager::getInstance();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(text->loadFont("plain", "fonts/plain", 7, 7));
    const std::string out = testing::internal::GetCapturedStdout();
    const RenderTextManager::FontData* font = text->getFont("plain");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->glyphs.size(), 2u);
    EXPECT_EQ(font->glyphs.count('a') + font->glyphs.count('b'), 2u);
    // Only presence is checked, not order. The c folder shows that a one-character entry which is
    // not a file is still tried, fails, and is left out of the count of 2.
    for (const std::string line :
         {"[LOG] Loading font: plain from path: fonts/plain with size 7x7\n",
          "[LOG] FontData constructed with width: 7, height: 7\n",
          "[LOG] Resource path set to: resources/fonts/plain\n",
          "[LOG] Found valid character file: resources/fonts/plain/c for char: c\n",
          "Failed to load texture for resources/fonts/plain/c\n",
          "[LOG] Texture load failed for: resources/fonts/plain/c\n",
          "[LOG] Texture loaded successfully for char: a\n", "[LOG] Checking file: resources/fonts/plain/ab.png\n",
          "[LOG] Font plain loaded with 2 characters\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line;
}

TEST_F(RenderTextManagerTest, FailuresLeaveTheFontUnloaded) {
    SoftwareCanvas canvas;
    canvas.bindTextures();
    RenderTextManager* text = RenderTextManager::getInstance();
    struct Case {
        std::string directory;
        std::string expected;
    };
    // fonts/none exists but no name in it qualifies. fonts/missing does not exist and prints both
    // a directory error and a filesystem log line, so it is checked as two cases.
    const Case cases[] = {
        {"fonts/none", "[LOG] Font broken failed to load: no valid characters found\n"},
        {"fonts/missing", "Error reading font directory resources/fonts/missing: "},
        {"fonts/missing", "[LOG] Filesystem error: "},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(text->loadFont("broken", c.directory, 7, 7));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
    auto scene = viewScene();
    testing::internal::CaptureStdout();
    // A failed load leaves nothing registered under the name, so rendering it only logs that the
    // font is missing.
    text->renderText("broken", "a", 0, 0, 1, 1, &scene->getEntityManager());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[LOG] Font not found: broken\n");

    // Without a renderer nothing loads.
    text->cleanup();
    // After cleanup, the next getInstance builds a fresh manager, which logs its creation and has
    // no renderer to load with.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(RenderTextManager::getInstance()->loadFont("plain", "fonts/plain", 7, 7));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[LOG] RenderTextManager instance created\n[LOG] loadFont failed: renderer is null\n");
}

TEST_F(RenderTextManagerTest, PenPositionsAndGlyphBoxesFollowTheView) {
    struct Case {
        int outW, outH;
        int x0, top, size;  // first glyph's corner and the glyph box side
    };
    // "ab a", 7 by 7 font at scale 4, from view fraction (0.3, 0.7).
    const Case cases[] = {
        {800, 600, 240, 420, 28},
        {1600, 1200, 480, 840, 56},
        {1000, 600, 340, 420, 28},
        {800, 700, 240, 470, 28},
        {1001, 600, 340, 420, 28},
    };
    // The expected numbers fit an 800 by 600 view scaled by the smaller ratio and centred. At
    // 1000x600 the scale is 1 with 100 px bars, so x0 = 100 + 0.3 * 800 = 340. At 800x700 the bar
    // above is 50 px, so top = 50 + 0.7 * 600 = 470. At 1600x1200 the box is 7 * 4 * 2 = 56.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
        SoftwareCanvas canvas(c.outW, c.outH);
        canvas.bindTextures();
        RenderTextManager* text = RenderTextManager::getInstance();
        ASSERT_TRUE(text->loadFont("plain", "fonts/plain", 7, 7));
        auto scene = viewScene();
        canvas.clear(kGrey);
        scene->render(canvas.renderer);
        text->renderText("plain", "ab a", 0.3f, 0.7f, 4.0f, 4.0f, &scene->getEntityManager());

        const int s = c.size;
        // b fills a full s by s box although its image is 3 by 5, and it sits one box to the right
        // of the first a.
        EXPECT_EQ(canvas.boundsOf(kGreen), (SDL_Rect{c.x0 + s, c.top, s, s})) << "b";
        EXPECT_EQ(canvas.boundsOf(kRed), (SDL_Rect{c.x0, c.top, 4 * s, s})) << "a ... a";
        // Each character advances one box: "ab a" spans x0 to x0 + 4s, with two red boxes and an
        // empty one at x0 + 2s.
        EXPECT_EQ(countOf(canvas, kRed), 2 * s * s) << "the space leaves one glyph width empty";
        EXPECT_EQ(canvas.pixel(c.x0 + 2 * s, c.top), kGrey);
    }

    // A store without a camera gets no text.
    SoftwareCanvas canvas;
    canvas.bindTextures();
    RenderTextManager::getInstance()->loadFont("plain", "fonts/plain", 7, 7);
    EntityManager empty("empty");
    canvas.clear(kGrey);
    // With no camera in the store nothing is drawn, so the whole default 800 by 600 canvas stays
    // grey.
    RenderTextManager::getInstance()->renderText("plain", "a", 0.5f, 0.5f, 1, 1, &empty);
    EXPECT_EQ(countOf(canvas, kGrey), 800 * 600);
}
