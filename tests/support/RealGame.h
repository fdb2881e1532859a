#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AudioManager.h"
#include "InputManager.h"
#include "SceneSnapshot.h"
#include "support/TestFiles.h"

// The shipped game run headless: a scratch working directory whose resources/
// is the repository's (files the game writes land in the scratch folder),
// scenes loaded and run by SceneSnapshot on a fixed clock, input and audio
// reset on both ends.
class RealGame {
public:
    RealGame() {
        namespace fs = std::filesystem;
        fs::remove_all(dir.path / "resources");
        fs::create_directory_symlink(fs::path(ROVAN_SOURCE_DIR) / "resources", dir.path / "resources");
        fs::create_directories(dir.path / "logs");
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        InputManager::resetForTest();
        AudioManager::resetInstance();
        run = std::make_unique<SceneSnapshot>();
        run->scenes().setClock([] { return 0u; });
    }
    ~RealGame() {
        InputManager::resetForTest();
        run.reset();
        AudioManager::resetInstance();
    }
    RealGame(const RealGame&) = delete;
    RealGame& operator=(const RealGame&) = delete;

    TempWorkDir dir;
    std::unique_ptr<SceneSnapshot> run;
};
