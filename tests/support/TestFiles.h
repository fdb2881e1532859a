#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A temporary working directory with its own resources/ tree; the previous
// working directory is restored when it goes.
class TempWorkDir {
public:
    TempWorkDir() : previous(std::filesystem::current_path()) {
        path = std::filesystem::temp_directory_path() /
               ("rovan-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "resources" / "scenes");
        std::filesystem::create_directories(path / "resources" / "prefabs");
        std::filesystem::current_path(path);
    }
    ~TempWorkDir() {
        std::filesystem::current_path(previous);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }

    void write(const std::string& relative, const std::string& text) const {
        const auto file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::filesystem::path path;

private:
    static int& counter() {
        static int value = 0;
        return value;
    }
    std::filesystem::path previous;
};

// A scratch level world: the shipped prefabs, sprites, sounds and bindings
// linked in, the real loading_scene with its fader, and empty "pauseMenu" and
// "levelSelectorMenu" scenes for the hero's pause and death to hand over to.
inline void linkLevelWorld(const TempWorkDir& dir) {
    namespace fs = std::filesystem;
    const fs::path source = ROVAN_SOURCE_DIR;
    for (const char* shared : {"prefabs", "sprites", "sound_effects", "input_config"}) {
        fs::remove_all(dir.path / "resources" / shared);
        fs::create_directory_symlink(source / "resources" / shared, dir.path / "resources" / shared);
    }
    fs::create_directories(dir.path / "logs");
    fs::copy_file(source / "resources/scenes/loading_scene.scene", dir.path / "resources/scenes/loading_scene.scene");
    for (const char* name : {"pauseMenu", "levelSelectorMenu"})
        dir.write(std::string("resources/scenes/") + name + ".scene",
                  std::string(R"({"name":")") + name + R"(","entities":[]})");
}
