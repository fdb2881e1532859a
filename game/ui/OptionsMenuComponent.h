#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Component.h"

class Camera;
class EntityManager;

struct OptionsMenuComponentParameters {
    Camera* camera = nullptr;
    EntityManager* manager = nullptr;

    OptionsMenuComponentParameters() = default;
    OptionsMenuComponentParameters(Camera* camera_, EntityManager* manager_) : camera(camera_), manager(manager_) {}
};

// The options screen, drawn entirely in bitmap text: nine rebindable actions,
// the learning-boss switch, music and sound volumes, a reset of the bindings
// and an exit that saves both files and returns to the title.
//
// W and S move between rows, A and D step a volume or set the switch (at most
// once per auto-repeat tick), Space selects. Selecting a key row waits for the
// key to bind; the wait only arms once the Space that opened it is up, so that
// Space's own auto-repeat is never taken for the new key. Space selects only
// once this screen has seen it up: a Space held over from the title (or pressed
// as the screen opens) never starts a key wait.
//
// advancedIAEnabled picks the learning bosses; it lasts for the run and is
// read when a level's camera is loaded.
class OptionsMenuComponent : public Component {
public:
    static bool advancedIAEnabled;

    static constexpr float REPEAT_INTERVAL = 0.12f;  // seconds between A/D ticks
    static constexpr int MAX_VOLUME = 128;
    static constexpr const char* CONTROLS_FILE = "controls.config";
    static constexpr const char* DEFAULT_CONTROLS_FILE = "default_controls.config";

    // Fixed rows after the key rows.
    static constexpr std::uint32_t ADVANCED_IA_ROW = 9;
    static constexpr std::uint32_t MUSIC_ROW = 10;
    static constexpr std::uint32_t SOUNDS_ROW = 11;
    static constexpr std::uint32_t RESET_ROW = 12;
    static constexpr std::uint32_t EXIT_ROW = 13;

    explicit OptionsMenuComponent(const OptionsMenuComponentParameters& p);

    void start() override;
    void update(float dt) override;
    void render(EntityManager& entities, SDL_Renderer* renderer) override;

    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();
    void select();

    // What a key row shows for its action: the key's name in lower case, the
    // mouse button, or "unbound".
    static std::string bindingText(const std::string& action);

    std::vector<std::string> labels{"jump",        "shoot",     "dash",       "weapon next", "weapon prev",
                                    "move left",   "move right", "exit armor", "pause"};
    std::vector<std::string> actions{"Jump",     "Shoot",    "Dash",      "WeaponNext", "WeaponPrev",
                                     "MoveLeft", "MoveRight", "ExitArmor", "Pause"};
    std::uint32_t keyRowCount = 9;
    std::uint32_t rowCount = 14;
    std::uint32_t selected = 0;
    bool canMove = true;
    bool waitingForKey = false;
    bool keyWaitArmed = false;
    Camera* camera = nullptr;
    EntityManager* manager = nullptr;
    float repeatTimer = REPEAT_INTERVAL;
    bool repeatReady = true;
    bool spaceSeenUp = false;  // Space has been up in a frame since start()

private:
    void stepVolume(int delta);
    void updateKeyWait();
    void saveAndExit();
};

class OptionsMenuComponentLoader {
public:
    static OptionsMenuComponentParameters fromJSON(const nlohmann::json& j, EntityManager& entityManager);
};
