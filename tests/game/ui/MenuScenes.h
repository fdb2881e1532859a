#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "EntityManager.h"
#include "Game.h"
#include "InputManager.h"
#include "PrefabManager.h"
#include "Scene.h"
#include "SceneManager.h"
#include "SpriteRenderer.h"
#include "TextureManager.h"
#include "support/SoftwareCanvas.h"
#include "support/TestFiles.h"

// Menu tests run the shipped scene and prefab files and art in a temporary
// working directory (so a test can add a level scene of its own), drawn on a
// software canvas and driven through the input test seam with a fixed dt.
class MenuSceneTest : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    static void SetUpTestSuite() { Game("test", 800, 600).registro(); }

    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path source = fs::path(ROVAN_SOURCE_DIR) / "resources";
        fs::remove_all(dir.path / "resources" / "prefabs");
        fs::create_directory_symlink(source / "prefabs", dir.path / "resources" / "prefabs");
        fs::create_directory_symlink(source / "sprites", dir.path / "resources" / "sprites");
        canvas.bindTextures();
        scenes.setClock([] { return std::uint32_t(1000); });
        scenes.setRenderer(canvas.renderer);
    }

    void TearDown() override { InputManager::resetForTest(); }

    // Loads a shipped scene by name.
    Scene* load(const std::string& name) {
        namespace fs = std::filesystem;
        const fs::path file = dir.path / "resources" / "scenes" / (name + ".scene");
        fs::create_directories(file.parent_path());
        if (!fs::exists(file))
            fs::create_symlink(fs::path(ROVAN_SOURCE_DIR) / "resources" / "scenes" / (name + ".scene"), file);
        scenes.addScene(name);
        return scenes.getScene(name);
    }

    // A scene of no entities, standing in for a level.
    Scene* emptyScene(const std::string& name) {
        dir.write("resources/scenes/" + name + ".scene", R"({"name": ")" + name + R"(", "entities": []})");
        scenes.addScene(name);
        return scenes.getScene(name);
    }

    template <class T>
    static std::shared_ptr<T> find(Scene* scene) {
        std::shared_ptr<T> found;
        scene->getEntityManager().findComponent<T>(found);
        return found;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) scenes.update(kDt);
    }

    static void hold(SDL_Scancode key) { InputManager::setKeyStateForTest(key, true); }
    static void release(SDL_Scancode key) { InputManager::setKeyStateForTest(key, false); }
    // One press: held for a frame of `scene` (or the component), then let go.
    template <class Fn>
    static void press(SDL_Scancode key, Fn&& frame) {
        hold(key);
        frame();
        release(key);
        frame();
    }

    static SDL_Texture* picture(const std::string& path) { return TextureManager::getInstance()->getTexture(path); }

    // Draws the scene and, when ROVAN_SNAPSHOT_DIR is set, saves the picture there.
    void draw(Scene* scene, const std::string& snapshot) {
        canvas.clear(Rgba{0, 0, 0, 255});
        scene->render(canvas.renderer);
        SDL_RenderFlush(canvas.renderer);
        if (const char* out = std::getenv("ROVAN_SNAPSHOT_DIR"))
            IMG_SavePNG(canvas.surface, (std::string(out) + "/" + snapshot + ".png").c_str());
    }

    TempWorkDir dir;
    SoftwareCanvas canvas;
    SceneManager scenes;
};
