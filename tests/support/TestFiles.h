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
