/*
 * Tests the TextureManager singleton that SpriteRendererLoader::initialize creates and cleanup
 * removes. Also covers texture loading and per-path caching, the error messages and logging on bad
 * files, the renderer-thread rule, full-opacity detection and atlas building. After the first
 * test, each test gets its instance through SoftwareCanvas::bindTextures and runs in a TempWorkDir
 * where it writes its image files.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <future>
#include <string>
#include <vector>

#include "SpriteRenderer.h"
#include "TextureManager.h"
#include "support/SoftwareCanvas.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"

namespace {

// Returns the runtime_error message getTexture throws, or "no error"; other exception types pass
// through.
std::string errorOf(TextureManager* textures, const std::string& path) {
    try {
        textures->getTexture(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(TextureManager, ExistsOnlyOnceStartUpMadeIt) {
    // Cleanup first, so that no instance is left over from another test; getInstance without one
    // must throw.
    SpriteRendererLoader::cleanup();
    EXPECT_EQ(SpriteRendererLoader::textureManager, nullptr);
    try {
        TextureManager::getInstance();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TextureManager no inicializado");
    }

    SoftwareCanvas canvas, other;
    TextureManager* made = SpriteRendererLoader::initialize(canvas.renderer);
    EXPECT_EQ(made->getRenderer(), canvas.renderer);
    // A second initialize with another renderer returns the first instance unchanged.
    EXPECT_EQ(SpriteRendererLoader::initialize(other.renderer), made);
    EXPECT_EQ(TextureManager::getInstance(other.renderer), made) << "later arguments are ignored";
    EXPECT_EQ(TextureManager::getInstance(), made);
    // Cleanup must clear both static pointers.
    SpriteRendererLoader::cleanup();
    EXPECT_EQ(TextureManager::instance, nullptr);
    EXPECT_EQ(SpriteRendererLoader::textureManager, nullptr);
}

TEST(TextureManager, LoadsPngAndBmpOnceAndSharesThem) {
    TempWorkDir dir;
    SoftwareCanvas canvas;
    canvas.bindTextures();
    TextureManager* textures = TextureManager::getInstance();
    writePng("resources/a.png", 3, 2, Rgba{1, 2, 3, 255});
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 5, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(SDL_SaveBMP(surface, "resources/b.bmp"), 0);
    SDL_FreeSurface(surface);
    // A one-byte file with an unsupported extension.
    dir.write("resources/c.jpg", "x");

    struct Case {
        std::string path;
        int w, h;  // 0 by 0: no texture
    };
    // The last three paths give a null texture without throwing, since getTexture is called
    // directly and not through errorOf.
    const Case cases[] = {
        {"resources/a.png", 3, 2}, {"resources/b.bmp", 5, 4}, {"resources/c.jpg", 0, 0},
        {"resources/A.PNG", 0, 0},  // extensions are compared case-sensitively
        {"resources/noextension", 0, 0},
    };
    for (const Case& c : cases) {
        SDL_Texture* first = textures->getTexture(c.path);
        // A repeated call must return the same pointer, null included.
        EXPECT_EQ(first, textures->getTexture(c.path)) << c.path;
        int w = 0, h = 0;
        if (first) SDL_QueryTexture(first, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, c.w) << c.path;
        EXPECT_EQ(h, c.h) << c.path;
    }
    EXPECT_EQ(textures->size(), 2u) << "only loaded textures are cached";

    // A cached path is never read again, even when the file is gone.
    std::filesystem::remove("resources/a.png");
    EXPECT_NE(textures->getTexture("resources/a.png"), nullptr);
}

TEST(TextureManager, UnreadableFilesThrowAndAreNotCached) {
    TempWorkDir dir;
    SoftwareCanvas canvas;
    canvas.bindTextures();
    TextureManager* textures = TextureManager::getInstance();
    dir.write("resources/broken.png", "not a png");
    dir.write("resources/broken.bmp", "not a bmp");
    const std::string prefix = "Error al cargar textura: ";
    // Missing and corrupt files of both supported types must throw.
    for (const char* path : {"resources/missing.png", "resources/missing.bmp", "resources/broken.png",
                             "resources/broken.bmp"}) {
        testing::internal::CaptureStdout();
        const std::string error = errorOf(textures, path);
        const std::string out = testing::internal::GetCapturedStdout();
        // rfind with position 0 is a starts-with test.
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << path << ": " << error;
        // The same message must also be printed once, prefixed with "[LOG] ".
        EXPECT_EQ(out, "[LOG] " + error + "\n") << path;
    }
    EXPECT_EQ(textures->size(), 0u);
}

TEST(TextureManager, RefusesToCreateTexturesOffTheRendererThread) {
    TempWorkDir dir;
    SoftwareCanvas canvas;
    canvas.bindTextures();
    writePng("resources/a.png", 2, 2, Rgba{9, 9, 9, 255});
    TextureManager* textures = TextureManager::getInstance();
    // std::launch::async runs getTexture on another thread, where it must throw without caching
    // anything. The same path then loads on the test thread.
    const std::string error = std::async(std::launch::async, [&] { return errorOf(textures, "resources/a.png"); }).get();
    EXPECT_EQ(error, "Textures can only be created on the renderer's thread: resources/a.png");
    EXPECT_EQ(textures->size(), 0u);
    EXPECT_NE(textures->getTexture("resources/a.png"), nullptr);
}

TEST(TextureManager, KnowsWhichPicturesAreFullyOpaque) {
    TempWorkDir dir;
    SoftwareCanvas canvas;
    canvas.bindTextures();
    TextureManager* textures = TextureManager::getInstance();
    writePng("resources/solid.png", 4, 3, Rgba{9, 8, 7, 255});
    writePng("resources/onehole.png", 4, 3,
             [](int x, int y) { return Rgba{9, 8, 7, x == 3 && y == 2 ? Uint8(254) : Uint8(255)}; });
    writePng("resources/clear.png", 4, 3, Rgba{0, 0, 0, 0});
    // A 24-bit BMP has no alpha channel and must count as opaque.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 5, 4, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_EQ(SDL_SaveBMP(surface, "resources/noalpha.bmp"), 0);
    SDL_FreeSurface(surface);

    const std::pair<const char*, bool> cases[] = {{"resources/solid.png", true},
                                                  {"resources/onehole.png", false},
                                                  {"resources/clear.png", false},
                                                  {"resources/noalpha.bmp", true}};
    for (const auto& [path, opaque] : cases)
        EXPECT_EQ(TextureManager::isOpaque(textures->getTexture(path)), opaque) << path;
    EXPECT_FALSE(TextureManager::isOpaque(nullptr));
}

TEST(TextureManager, AnAtlasHoldsEachPictureInItsOwnCellOnce) {
    TempWorkDir dir;
    SoftwareCanvas canvas;
    canvas.bindTextures();
    TextureManager* textures = TextureManager::getInstance();
    writePng("resources/a.png", 3, 2, Rgba{1, 2, 3, 255});
    writePng("resources/b.png", 5, 4, Rgba{4, 5, 6, 128});
    const std::vector<std::string> paths{"resources/a.png", "resources/b.png", "resources/a.png"};

    std::vector<SDL_Rect> cells;
    // cells is filled in the same order as paths, one cell per entry.
    SDL_Texture* atlas = textures->getAtlas(paths, cells);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(cells.size(), 3u);
    // The repeated a.png still gets its own cell of its own size.
    const int sizes[][2] = {{3, 2}, {5, 4}, {3, 2}};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].w, sizes[i][0]);
        EXPECT_EQ(cells[i].h, sizes[i][1]);
        // Compares every pair of cells once (j < i) to check that none overlap.
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(SDL_HasIntersection(&cells[i], &cells[j])) << i << " " << j;
    }
    std::vector<SDL_Rect> again;
    EXPECT_EQ(textures->getAtlas(paths, again), atlas) << "made once per list";
    EXPECT_EQ(again.size(), cells.size());
    EXPECT_EQ(textures->size(), 0u) << "the pictures themselves are not cached as textures";
    // An empty list gives no atlas and must also empty cells.
    EXPECT_EQ(textures->getAtlas({}, again), nullptr);
    EXPECT_TRUE(again.empty());
    EXPECT_THROW(textures->getAtlas({"resources/missing.png"}, again), std::runtime_error);
}
