// Every shipped scene, drawn on the software renderer at several window shapes
// and camera positions, gives the same pixels with the render system's
// shortcuts (opaque pictures without blending, nothing under the bars, only
// the background tiles the view shows) as when it draws everything.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Camera.h"
#include "RenderSystem.h"
#include "Scene.h"
#include "SpriteRenderer.h"
#include "Transform.h"
#include "support/RealGame.h"

namespace fs = std::filesystem;

namespace {

// Every scene file under resources/scenes/, by the name the game loads it with.
std::vector<std::string> shippedScenes() {
    const fs::path root = fs::path(ROVAN_SOURCE_DIR) / "resources" / "scenes";
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().extension() == ".scene")
            names.push_back(fs::relative(entry.path(), root).replace_extension().generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Shape {
    int width, height;
};
// As designed, bars left and right, bars above and below, and an odd size.
constexpr Shape kShapes[] = {{800, 600}, {1000, 600}, {800, 700}, {917, 533}};

class SceneDrawing : public testing::TestWithParam<std::string> {
protected:
    void TearDown() override { RenderSystem::setShortcuts(true); }

    // The frame as drawn with the shortcuts switched `on`.
    std::vector<unsigned char> frame(SceneSnapshot& run, bool on) {
        RenderSystem::setShortcuts(on);
        run.render();
        const SDL_Surface* surface = run.surface();
        const auto* pixels = static_cast<const unsigned char*>(surface->pixels);
        return {pixels, pixels + static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h)};
    }

    // Camera places to draw from: where the scene leaves it, and for a scene
    // larger than the view a grid over everything it draws, off the whole pixel.
    static std::vector<SDL_FPoint> places(EntityManager& store, const Transform& eye) {
        std::vector<SDL_FPoint> result{{eye.posX, eye.posY}};
        float left = eye.posX, right = eye.posX, top = eye.posY, bottom = eye.posY;
        for (const auto& [id, component] : store.list<SpriteRenderer>()) {
            if (const auto* t = store.getComponent<Transform>(id)) {
                left = std::min(left, t->posX), right = std::max(right, t->posX);
                top = std::min(top, t->posY), bottom = std::max(bottom, t->posY);
            }
        }
        if (right - left < 800.0f && bottom - top < 600.0f) return result;
        constexpr int kColumns = 9, kRows = 4;
        for (int i = 0; i <= kColumns; ++i)
            for (int j = 0; j <= kRows; ++j)
                result.push_back({left + (right - left) * static_cast<float>(i) / kColumns + 0.37f,
                                  top + (bottom - top) * static_cast<float>(j) / kRows + 0.61f});
        return result;
    }
};

TEST_P(SceneDrawing, ShortcutsLeaveEveryPixelAsDrawingEverything) {
    const std::string name = GetParam();
    for (const Shape& shape : kShapes) {
        RealGame game;
        game.run.reset();
        game.run = std::make_unique<SceneSnapshot>(shape.width, shape.height);
        SceneSnapshot& run = *game.run;
        run.scenes().setClock([] { return 0u; });
        if (name != "loading_scene") run.load("loading_scene");
        run.load(name);
        run.run(20);  // the hero lands, animations and fades move on
        Scene* scene = run.scenes().getScene(name);
        ASSERT_NE(scene, nullptr) << name;
        EntityManager& store = scene->getEntityManager();
        Camera* camera = RenderSystem::findCamera(store);
        ASSERT_TRUE(camera && camera->target) << name;
        Transform& eye = *camera->target;

        int drawn = 0;
        for (const SDL_FPoint& place : places(store, eye)) {
            eye.posX = place.x;
            eye.posY = place.y;
            const auto quick = frame(run, true);
            const auto everything = frame(run, false);
            ASSERT_EQ(quick.size(), everything.size());
            EXPECT_TRUE(std::memcmp(quick.data(), everything.data(), quick.size()) == 0)
                << name << " at " << shape.width << "x" << shape.height << ", camera (" << place.x << ", "
                << place.y << ")";
            drawn += std::any_of(quick.begin(), quick.end(), [](unsigned char c) { return c != 0; });
        }
        // The loading scene is the fader, see-through until a level changes.
        if (name != "loading_scene") {
            EXPECT_GT(drawn, 0) << name << " draws nothing at all";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneDrawing, testing::ValuesIn(shippedScenes()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string id = info.param;
                             std::replace(id.begin(), id.end(), '/', '_');
                             return id;
                         });

}  // namespace
