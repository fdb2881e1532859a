// The engine must build and make sense without the game: nothing under engine/
// may include a file of game/. The game library puts game/ on every include
// path, so such an include would compile quietly there; this test makes it loud.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = ROVAN_SOURCE_DIR;

// The include of `file` that reaches into game/, or "" when it stays out.
std::string gameInclude(const fs::path& file, const std::string& target) {
    if (target.rfind("game/", 0) == 0) return target;
    const bool engineSide = fs::exists(file.parent_path() / target) || fs::exists(kSource / "engine" / target) ||
                            fs::exists(kSource / target);
    if (!engineSide && fs::exists(kSource / "game" / target)) return target;
    return "";
}

}  // namespace

TEST(EngineLayout, NoEngineFileIncludesTheGame) {
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    int scanned = 0;
    std::vector<std::string> offenders;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "engine")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++scanned;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line))
            if (std::regex_search(line, match, include)) {
                const auto bad = gameInclude(entry.path(), match[1]);
                if (!bad.empty()) offenders.push_back(fs::relative(entry.path(), kSource).string() + " -> " + bad);
            }
    }
    EXPECT_GT(scanned, 20);
    for (const auto& offender : offenders) ADD_FAILURE() << offender;
}
