#pragma once

#include <filesystem>
#include <string>

#include "support/TestFiles.h"

// A scratch working directory that reads like the shipped game: resources/
// holds links to the repository's files, but scenes/, prefabs/ and
// input_config/ are real folders of per-file links, so a test can put its own
// (damaged) file there, or replace a shipped one, without ever writing through
// a link into the repository.
class DataSandbox {
public:
    DataSandbox() {
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(ROVAN_SOURCE_DIR) / "resources";
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const std::string name = entry.path().filename().string();
            const fs::path here = dir.path / "resources" / name;
            if (name == "scenes" || name == "prefabs" || name == "input_config") {
                for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
                    if (!file.is_regular_file()) continue;
                    const fs::path link = here / fs::relative(file.path(), entry.path());
                    fs::create_directories(link.parent_path());
                    fs::create_symlink(file.path(), link);
                }
            } else {
                fs::create_directory_symlink(entry.path(), here);
            }
        }
        fs::create_directories(dir.path / "logs");
    }

    // Writes a file of the sandbox, replacing a link rather than its target.
    void put(const std::string& relative, const std::string& text) const {
        std::filesystem::remove(dir.path / relative);
        dir.write(relative, text);
    }

    static std::string shippedText(const std::string& relative) {
        std::ifstream in(std::filesystem::path(ROVAN_SOURCE_DIR) / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempWorkDir dir;
};
