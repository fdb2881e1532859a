// Saves the key bindings, the volumes and a Q-table over and over, switching
// between two known contents, so that a script can kill it at random moments
// and check that every file is always one whole content or the other.
//
//   rovan_save_loop --reference DIR   writes both contents: DIR/a/..., DIR/b/...
//   rovan_save_loop --loop DIR        saves in DIR until killed ("saving" once started)
//   rovan_save_loop --load DIR        loads DIR's files through the game's loaders;
//                                     exit status 0 when all three load whole
#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "AudioManager.h"
#include "DynamicInputManager.h"
#include "EntityManager.h"
#include "ai/ReinforcementIAComponent.h"

namespace fs = std::filesystem;

namespace {

const char* const ACTIONS[] = {"Jump", "Shoot", "Dash", "WeaponNext", "WeaponPrev",
                               "MoveLeft", "MoveRight", "ExitArmor", "Pause"};
const char* const TABLE_FILE = "table.json";

EntityManager& store() {
    static EntityManager s("killtest");
    return s;
}

ReinforcementIAComponent brain() {
    return ReinforcementIAComponent(ReinforcementIALoader::fromJSON(
        nlohmann::json::parse(R"({"states": [{"name": "Idle", "actions": ["Jump", "Stay", "Dash"]},
                                            {"name": "Fall", "actions": ["Dive", "Turn"]}]})"),
        store()));
}

// Content 0 or 1 of all three files, saved through the game's own writers.
bool saveAll(int which) {
    DynamicInputManager& input = DynamicInputManager::getInstance();
    input.clearBindings();
    for (int i = 0; i < 9; ++i)
        input.bindAction(ACTIONS[i], static_cast<SDL_Scancode>(SDL_SCANCODE_A + (i + which * 9) % 26));
    AudioManager* audio = AudioManager::getInstance();
    audio->setMusicVolume(which ? 110 : 10);
    audio->setSoundVolume(which ? 20 : 120);
    ReinforcementIAComponent ai = brain();
    for (auto& [key, q] : ai.qTable) q = which ? 1.5f : -2.25f;
    // Large enough that a write takes a while: a kill lands inside one often.
    for (int i = 0; i < 200; ++i) ai.registerAction("Idle", "move" + std::to_string(i), nullptr);
    return input.saveToJson("controls.config") && audio->save() && ai.saveQTable(TABLE_FILE);
}

int load() {
    DynamicInputManager& input = DynamicInputManager::getInstance();
    input.clearBindings();
    bool ok = input.loadFromJson("controls.config");
    for (const char* action : ACTIONS) ok = ok && input.getBindings().count(action);
    AudioManager* audio = AudioManager::getInstance();
    ok = ok && ((audio->getMusicVolume() == 10 && audio->getSoundVolume() == 120) ||
                (audio->getMusicVolume() == 110 && audio->getSoundVolume() == 20));
    ReinforcementIAComponent ai = brain();
    ok = ok && ai.loadQTable(TABLE_FILE);
    return ok ? 0 : 1;
}

void enter(const fs::path& dir) {
    fs::create_directories(dir / "resources/input_config");
    fs::current_path(dir);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: rovan_save_loop --reference|--loop|--load DIR" << std::endl;
        return 2;
    }
    const std::string mode = argv[1];
    const fs::path dir = fs::absolute(argv[2]);
    std::cout.setf(std::ios::unitbuf);
    if (!std::freopen("/dev/null", "w", stdout)) return 2;  // the managers log every binding
    if (mode == "--reference") {
        for (int which : {0, 1}) {
            enter(dir / (which ? "b" : "a"));
            if (!saveAll(which)) return 1;
        }
        return 0;
    }
    enter(dir);
    if (mode == "--load") return load();
    if (mode != "--loop") return 2;
    std::fprintf(stderr, "saving\n");
    // Either content may come first, so that kills find both old and new.
    for (int i = static_cast<int>(::getpid() % 2);; ++i)
        if (!saveAll(i % 2)) return 1;
}
