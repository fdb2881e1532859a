// rovan_snapshot: renders a scene headless and writes a PNG, so a scene can be
// looked at without playing.
//   rovan_snapshot <scene> <frames> <out.png> [width height]
// Run it from the folder that holds resources/. "loading_scene" (the fader) is
// loaded first, as in the game.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "SceneSnapshot.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: rovan_snapshot <scene> <frames> <out.png> [width height]" << std::endl;
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string scene = argv[1];
    const int frames = std::atoi(argv[2]);
    const int width = argc >= 6 ? std::atoi(argv[4]) : 800;
    const int height = argc >= 6 ? std::atoi(argv[5]) : 600;
    try {
        SceneSnapshot snapshot(width, height);
        if (scene != "loading_scene" && std::filesystem::exists("resources/scenes/loading_scene.scene"))
            snapshot.load("loading_scene");
        snapshot.load(scene);
        snapshot.run(frames);
        snapshot.render();
        if (!snapshot.savePng(argv[3])) {
            std::cerr << "Could not write " << argv[3] << ": " << SDL_GetError() << std::endl;
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "Snapshot failed: " << e.what() << std::endl;
        return 1;
    }
    std::cout << "Wrote " << argv[3] << std::endl;
    return 0;
}
