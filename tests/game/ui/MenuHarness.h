#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include "AudioManager.h"
#include "Game.h"
#include "InputManager.h"
#include "Scene.h"
#include "SceneManager.h"
#include "player/RovanLevelsManager.h"
#include "support/SoftwareCanvas.h"
#include "support/TestFiles.h"

// Runs a menu scene the way the game does, from a scratch working directory:
// the shipped scenes and bindings are copied in, the sprites are linked, and
// "loading_scene" (the fader) is loaded first. Each frame() is one pass of the
// frame loop with the keys given held and, optionally, one key-down event.
class MenuHarness {
public:
    static void openAudio() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 256) == 0)
            Mix_AllocateChannels(16);
        Game("test", 800, 600).registro();
    }
    static void closeAudio() { Mix_CloseAudio(); }

    explicit MenuHarness(const std::string& menu, const std::string& volume = "50 50") : menuName(menu) {
        namespace fs = std::filesystem;
        const fs::path source = fs::path(ROVAN_SOURCE_DIR) / "resources";
        fs::create_directory_symlink(source / "sprites", "resources/sprites");
        fs::copy(source / "input_config", "resources/input_config");
        for (const char* scene : {"loading_scene", "mainMenu", "optionsMenu"})
            fs::copy_file(source / "scenes" / (std::string(scene) + ".scene"),
                          fs::path("resources/scenes") / (std::string(scene) + ".scene"));
        dir.write("volume.save", volume);
        AudioManager::resetInstance();
        InputManager::resetForTest();
        canvas.bindTextures();
        scenes.setRenderer(canvas.renderer);
        scenes.setClock([] { return 0u; });  // no start-up time taken off dt
    }
    ~MenuHarness() {
        InputManager::resetForTest();
        AudioManager::resetInstance();
    }

    // Loads the fader and the menu and runs the first frame, which starts them.
    void load(std::set<SDL_Scancode> held = {}) {
        scenes.addScene("loading_scene");
        scenes.addScene(menuName);
        frame(std::move(held));
    }

    void frame(std::set<SDL_Scancode> held, SDL_Scancode keyDown = SDL_SCANCODE_UNKNOWN, float dt = 1.0f / 60.0f) {
        InputManager::updatePreviousState();
        for (int key = 0; key < InputManager::KEY_COUNT; ++key)
            InputManager::setKeyStateForTest(static_cast<SDL_Scancode>(key), held.count(static_cast<SDL_Scancode>(key)));
        if (keyDown != SDL_SCANCODE_UNKNOWN) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.keysym.scancode = keyDown;
            InputManager::handleEvents(event);
        }
        scenes.update(dt);
        InputManager::resetInputState();
    }

    // A press of one key: down for a frame (with its key-down event), then up.
    void tap(SDL_Scancode key) {
        frame({key}, key);
        frame({});
    }

    // The first T in the menu's scene (or in the scene named), null if none.
    template <class T>
    T* component(const std::string& scene = "") {
        Scene* in = scenes.getScene(scene.empty() ? menuName : scene);
        if (!in) return nullptr;
        std::shared_ptr<T> found;
        in->getEntityManager().findComponent(found);
        return found.get();
    }

    RovanLevelsManager* fader() { return RovanLevelsManager::getInstance(); }

    // Draws every scene and keeps a copy of the picture.
    void snapshot(const std::string& png) {
        canvas.clear(Rgba{0, 0, 0, 255});
        scenes.render();
        SDL_RenderFlush(canvas.renderer);
        IMG_SavePNG(canvas.surface, png.c_str());
    }

    TempWorkDir dir;
    SoftwareCanvas canvas;
    SceneManager scenes;

private:
    std::string menuName;
};
