#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <typeindex>

#include "Engine.h"
#include "EntityManager.h"
#include "Scene.h"
#include "SceneManager.h"
#include "support/TestFiles.h"

namespace {

// In its first update asks for a scene, as a menu or the fader would, and then
// the window is closed before the next frame.
struct RequestThenClose : Component {
    SceneManager* scenes = nullptr;
    int updates = 0;
    void update(float) override {
        if (++updates != 1) return;
        scenes->loadSceneAsync("broken");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
};

// 0: a clean quit, the scene neither built nor pending; 1: an exception escaped
// the loop or the shutdown; 2: the scene was kept or built; 3: the frame of the
// close was updated.
int closeAfterABrokenSceneWasRequested() {
    TempWorkDir dir;
    dir.write("resources/scenes/broken.scene", R"({"name": "broken", "entities": [)");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // the dummy driver has no OpenGL window
    Engine* engine = Engine::getInstance("quit test", 80, 60);
    SceneManager* scenes = engine->getSceneManager();
    auto* scene = new Scene("asker");
    EntityManager& store = scene->getEntityManager();
    const EntityId id = store.createEntity();
    auto asker = std::make_shared<RequestThenClose>();
    asker->scenes = scenes;
    store.addComponent(id, std::type_index(typeid(RequestThenClose)), asker);
    scenes->adoptScene("asker", scene);
    try {
        engine->run();
    } catch (...) {
        return 1;
    }
    if (scenes->isSceneLoading("broken") || scenes->isSceneLoaded("broken")) return 2;
    return asker->updates == 1 ? 0 : 3;
}

}  // namespace

// Through the real frame loop, in a child process: the shutdown releases SDL,
// which the other tests still use.
TEST(Engine, AWindowCloseEndsTheFrameBeforeItsUpdate) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(closeAfterABrokenSceneWasRequested()), testing::ExitedWithCode(0), "");
}
