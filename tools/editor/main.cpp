// Opens a level scene with the terrain editor on its camera:
//   rovan_editor levels/frostling
// run from a folder holding resources/ and logs/ (the repository root).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "Debug.h"
#include "EditorScene.h"
#include "Engine.h"
#include "Game.h"
#include "SceneManager.h"

namespace {

int usage() {
    std::cerr << "usage: rovan_editor SCENE   (a scene name such as levels/frostling or levels/tuskar)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !EditorScene::validName(argv[1])) return usage();
    const std::string name = argv[1];
    try {
        Engine* engine = Engine::getInstance("Rovan editor", 800, 600);
        if (!engine->isInitialized()) return 1;
        Game("Rovan editor", 800, 600).registro();
        Debug::EnableFileLogging("debug.log");
        SceneManager* scenes = engine->getSceneManager();
        scenes->addScene("loading_scene");  // the fader the hero's death asks for
        scenes->adoptScene(name, EditorScene::load(name));
        engine->run();
        Debug::DisableFileLogging();
    } catch (const std::exception& e) {
        std::cerr << "rovan_editor: " << e.what() << std::endl;
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    std::cout << "Editor finished." << std::endl;
    return 0;
}
