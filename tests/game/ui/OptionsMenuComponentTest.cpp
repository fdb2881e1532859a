/*
 * Drives the options screen through MenuHarness, reloading the shipped default bindings into the
 * shared DynamicInputManager before each screen so rebinding in one case cannot reach the next.
 * Frames are mostly run with dt equal to the repeat interval, so each frame with A or D held is
 * exactly one step, which keeps the volume arithmetic exact. The cases cover row movement with
 * wrap, clamped volume steps, the learning-boss switch, the key wait fed by key-down events, the
 * text a key row shows, reset, and exit writing controls.config and volume.save before asking the
 * fader for the title.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AudioManager.h"
#include "DynamicInputManager.h"
#include "game/ui/MenuHarness.h"
#include "ui/OptionsMenuComponent.h"

namespace fs = std::filesystem;

namespace {

constexpr SDL_Scancode W = SDL_SCANCODE_W;
constexpr SDL_Scancode S = SDL_SCANCODE_S;
constexpr SDL_Scancode A = SDL_SCANCODE_A;
constexpr SDL_Scancode D = SDL_SCANCODE_D;
constexpr SDL_Scancode SPACE = SDL_SCANCODE_SPACE;
constexpr SDL_Scancode CTRL = SDL_SCANCODE_LCTRL;
constexpr SDL_Scancode NONE = SDL_SCANCODE_UNKNOWN;
constexpr float TICK = OptionsMenuComponent::REPEAT_INTERVAL;  // every frame is an A/D tick

// Indexed by key row: ACTIONS[row] is the action that row rebinds, row 0 Jump through row 8 Pause,
// and all nine are expected in the saved file.
const char* const ACTIONS[] = {"Jump",     "Shoot",     "Dash",      "WeaponNext", "WeaponPrev",
                               "MoveLeft", "MoveRight", "ExitArmor", "Pause"};

// Reads the whole file into a string; the exit test compares the saved volumes as raw text.
std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

DynamicInputManager& bindings() { return DynamicInputManager::getInstance(); }

class OptionsMenuTest : public testing::Test {
protected:
    static void SetUpTestSuite() { MenuHarness::openAudio(); }
    static void TearDownTestSuite() { MenuHarness::closeAudio(); }
    // advancedIAEnabled is static, so it is set back here to keep one test's switch from leaking
    // into the next.
    void TearDown() override { OptionsMenuComponent::advancedIAEnabled = false; }

    // The options scene after its first frame, with the shipped default bindings.
    static std::unique_ptr<MenuHarness> optionsScreen(const std::string& volume = "50 50",
                                                      std::set<SDL_Scancode> held = {}) {
        auto menu = std::make_unique<MenuHarness>("optionsMenu", volume);
        // Cleared first so only the defaults file decides the starting keys.
        bindings().clearBindings();
        bindings().loadFromJson("default_controls.config");
        // The held keys go into the first frame, letting a case open the screen with Space already
        // down.
        menu->load(std::move(held));
        return menu;
    }
};

}  // namespace

TEST_F(OptionsMenuTest, WAndSWalkTheFourteenRowsAndWrap) {
    struct Case {
        std::vector<std::set<SDL_Scancode>> frames;
        std::uint32_t selected;
    };
    // Fourteen rows, 0 to 13: W on 0 wraps to 13; W, empty, S wraps back to 0; held S moves once
    // to 1; three separate S presses reach 3; S, D, S stays at 1.
    const std::vector<Case> cases = {
        {{{W}}, 13},
        {{{W}, {}, {S}}, 0},
        {{{S}, {S}, {S}}, 1},
        {{{S}, {}, {S}, {}, {S}}, 3},
        {{{S}, {D}, {S}}, 1},  // D closes the gate like the other menu keys
    };
    for (const Case& c : cases) {
        auto menu = optionsScreen();
        auto* options = menu->component<OptionsMenuComponent>();
        for (const auto& held : c.frames) menu->frame(held, NONE, TICK);
        EXPECT_EQ(options->selected, c.selected);
    }
}

TEST_F(OptionsMenuTest, VolumeStepsAreClampedAndCtrlOnlyWidensTheRaise) {
    struct Case {
        std::string file;  // "music sound" in volume.save
        std::uint32_t row;
        std::set<SDL_Scancode> held;
        int frames;
        int music, sound;
    };
    const std::uint32_t MUSIC = OptionsMenuComponent::MUSIC_ROW, SOUNDS = OptionsMenuComponent::SOUNDS_ROW;
    // Worked: D adds 1 per tick (50 to 51) and A takes 1 (three ticks give 47); A at 0 stays 0;
    // Ctrl+D adds 10 per tick (two ticks give 70), capped at 128 (125 gives 128); Ctrl+A still
    // takes only 1 (60 to 59); four D ticks from 127 stop at 128. Out-of-range saved values load
    // as they are: D on 300 lands at 128 and A on -5 lands at 0, while the other volume keeps its
    // odd value.
    const std::vector<Case> cases = {
        {"50 50", MUSIC, {D}, 1, 51, 50},
        {"50 50", MUSIC, {A}, 3, 47, 50},
        {"0 50", MUSIC, {A}, 2, 0, 50},
        {"50 50", MUSIC, {D, CTRL}, 2, 70, 50},
        {"125 50", MUSIC, {D, CTRL}, 1, 128, 50},
        {"128 50", MUSIC, {D}, 1, 128, 50},
        {"50 60", SOUNDS, {A, CTRL}, 1, 50, 59},
        {"50 127", SOUNDS, {D}, 4, 50, 128},
        {"300 -5", MUSIC, {D}, 1, 128, -5},
        {"300 -5", SOUNDS, {A}, 1, 300, 0},
        {"50 50", 0, {D}, 1, 50, 50},  // other rows leave the volumes alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " row " + std::to_string(c.row) + " frames " + std::to_string(c.frames));
        auto menu = optionsScreen(c.file);
        auto* options = menu->component<OptionsMenuComponent>();
        options->selected = c.row;
        // Every frame uses dt = TICK, so c.frames is also the number of steps taken.
        for (int i = 0; i < c.frames; ++i) menu->frame(c.held, NONE, TICK);
        EXPECT_EQ(AudioManager::getInstance()->getMusicVolume(), c.music);
        EXPECT_EQ(AudioManager::getInstance()->getSoundVolume(), c.sound);
    }
}

TEST_F(OptionsMenuTest, HeldDActsOncePerRepeatTick) {
    auto menu = optionsScreen();
    menu->component<OptionsMenuComponent>()->selected = OptionsMenuComponent::MUSIC_ROW;
    // Ticks fall every 0.12 s: at 0.05 s a frame that is every third frame.
    for (int i = 0; i < 9; ++i) menu->frame({D}, NONE, 0.05f);
    // Nine frames of 0.05 s at one step every third frame give three steps: 50 + 3 = 53.
    EXPECT_EQ(AudioManager::getInstance()->getMusicVolume(), 53);
}

TEST_F(OptionsMenuTest, TheLearningBossSwitch) {
    auto menu = optionsScreen();
    auto* options = menu->component<OptionsMenuComponent>();
    options->selected = OptionsMenuComponent::ADVANCED_IA_ROW;
    // D on this row turns the switch on rather than toggling it.
    menu->frame({D}, NONE, TICK);
    EXPECT_TRUE(OptionsMenuComponent::advancedIAEnabled);
    // The empty frame reopens the gate; Space then toggles the switch off.
    menu->frame({}, NONE, TICK);
    menu->frame({SPACE}, NONE, TICK);
    EXPECT_FALSE(OptionsMenuComponent::advancedIAEnabled);
    menu->frame({SPACE}, NONE, TICK);
    EXPECT_FALSE(OptionsMenuComponent::advancedIAEnabled) << "a held Space toggles once";
    menu->frame({}, NONE, TICK);
    menu->frame({SPACE}, NONE, TICK);
    EXPECT_TRUE(OptionsMenuComponent::advancedIAEnabled);
    // A on this row turns the switch off.
    menu->frame({A}, NONE, TICK);
    EXPECT_FALSE(OptionsMenuComponent::advancedIAEnabled);
}

TEST_F(OptionsMenuTest, TheKeyWaitBindsTheFirstKeyAfterSpaceIsUp) {
    struct Frame {
        std::set<SDL_Scancode> held;
        SDL_Scancode keyDown;
    };
    struct Case {
        std::string what;
        std::uint32_t row;
        // Each Frame gives the held keys and the key-down event, if any, for one frame.
        std::vector<Frame> frames;  // after the frame whose Space opened the wait
        SDL_Scancode bound;         // the row's key afterwards
        bool stillWaiting;
    };
    const SDL_Scancode K = SDL_SCANCODE_K;
    const auto NAMELESS = static_cast<SDL_Scancode>(1);  // SDL has no name for it
    // The cases still waiting show each row keeps its shipped key: Z on Jump, X on Shoot, Q on row
    // 4 and Escape on Pause.
    const std::vector<Case> cases = {
        {"a tap of Space, then K", 0, {{{}, NONE}, {{K}, K}}, K, false},
        {"Space's auto-repeat, with key-less frames between repeats, is never taken",
         0,
         {{{SPACE}, NONE}, {{SPACE}, SPACE}, {{SPACE}, NONE}, {{SPACE}, SPACE}},
         SDL_SCANCODE_Z,
         true},
        {"a key pressed while Space is still down is not taken",
         1,
         {{{SPACE, K}, K}, {{}, NONE}},
         SDL_SCANCODE_X,
         true},
        {"after Space is up, Space itself can be bound", 2, {{{SPACE}, SPACE}, {{}, NONE}, {{SPACE}, SPACE}},
         SPACE, false},
        {"W is bound, not used to move", 3, {{{}, NONE}, {{W}, W}}, W, false},
        {"no key-down event: nothing bound", 4, {{{}, NONE}, {{}, NONE}, {{}, NONE}}, SDL_SCANCODE_Q, true},
        {"a key without a name is refused and the wait goes on", 8, {{{}, NONE}, {{}, NAMELESS}}, SDL_SCANCODE_ESCAPE,
         true},
        {"then the next named key is bound", 8, {{{}, NONE}, {{}, NAMELESS}, {{K}, K}}, K, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto menu = optionsScreen();
        auto* options = menu->component<OptionsMenuComponent>();
        options->selected = c.row;
        // Space held with its key-down event on the chosen row opens the wait in this frame.
        menu->frame({SPACE}, SPACE);
        ASSERT_TRUE(options->waitingForKey);
        for (const Frame& f : c.frames) menu->frame(f.held, f.keyDown);
        // No key given during the wait, W included, may move the selection.
        EXPECT_EQ(options->selected, c.row);
        EXPECT_EQ(bindings().getBind(ACTIONS[c.row]), c.bound)
            << SDL_GetScancodeName(bindings().getBind(ACTIONS[c.row]));
        EXPECT_EQ(options->waitingForKey, c.stillWaiting);
        if (!c.stillWaiting) {
            EXPECT_FALSE(options->canMove) << "the bound key must be let go first";
        }
    }
}

TEST_F(OptionsMenuTest, ASpaceFromBeforeTheScreenNeverStartsAKeyWait) {
    struct Case {
        std::string what;
        std::vector<std::set<SDL_Scancode>> heldFrames;  // from the first frame on
    };
    const std::vector<Case> cases = {
        {"Space still down from the title, then let go", {{SPACE}, {SPACE}, {SPACE}, {}}},
        {"Space pressed in the frame that opened the screen", {{SPACE}, {}}},
        {"Space held, then S: S moves, it is not bound", {{SPACE}, {SPACE, S}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto menu = std::make_unique<MenuHarness>("optionsMenu");
        bindings().clearBindings();
        bindings().loadFromJson("default_controls.config");
        // The first held set goes into the frame that starts the screen, so Space is already down
        // when the menu begins.
        menu->load(c.heldFrames.front());
        auto* options = menu->component<OptionsMenuComponent>();
        for (std::size_t i = 1; i < c.heldFrames.size(); ++i) {
            const auto& held = c.heldFrames[i];
            // S gets a key-down event only in frames where it is held, as a real press would.
            menu->frame(held, held.count(S) ? S : NONE);
        }
        EXPECT_FALSE(options->waitingForKey);
        // Had a wait been opened, this S would be bound to Jump instead of moving; the two checks
        // below show no key changed.
        menu->tap(S);
        EXPECT_EQ(bindings().getBind("Jump"), SDL_SCANCODE_Z) << "Jump keeps its key";
        EXPECT_EQ(bindings().getBind("Shoot"), SDL_SCANCODE_X);
        // A Space pressed on a row once the screen is shown waits as ever.
        menu->tap(SPACE);
        EXPECT_TRUE(options->waitingForKey);
    }
}

TEST_F(OptionsMenuTest, WhatAKeyRowShows) {
    struct Case {
        std::string action;
        std::function<void()> bind;
        std::string text;
    };
    // Keyboard keys show as lower-case names, a mouse bind made through the Uint8 overload shows
    // as "mouse left", and a removed bind shows "unbound".
    const std::vector<Case> cases = {
        {"Jump", [] { bindings().bindAction("Jump", SDL_SCANCODE_K); }, "k"},
        {"Dash", [] { bindings().bindAction("Dash", SDL_SCANCODE_LCTRL); }, "left ctrl"},
        {"Pause", [] {}, "escape"},
        {"Shoot", [] { bindings().bindAction("Shoot", Uint8{1}); }, "mouse left"},
        {"ExitArmor", [] { bindings().unbindAction("ExitArmor"); }, "unbound"},
    };
    auto menu = optionsScreen();
    for (const Case& c : cases) {
        c.bind();
        EXPECT_EQ(OptionsMenuComponent::bindingText(c.action), c.text);
    }
    // A missing action is drawn, not thrown over.
    EXPECT_NO_THROW(menu->snapshot("/tmp/rovan-optionsMenu-unbound.png"));
}

TEST_F(OptionsMenuTest, ResetBindsAllNineActionsEvenWithoutADefaultsFile) {
    struct Case {
        std::string what;
        std::function<void()> prepare;
    };
    // Each prepare step runs after Jump has been moved to K, so reset must bring it back to Z from
    // whatever defaults remain.
    const std::vector<Case> cases = {
        {"shipped defaults", [] {}},
        {"defaults file missing", [] { fs::remove("resources/input_config/default_controls.config"); }},
        {"defaults file lacking an action",
         [] {
             std::ofstream("resources/input_config/default_controls.config")
                 << R"({"Jump": {"isMouseInput": false, "input": "Z"}})";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto menu = optionsScreen();
        auto* options = menu->component<OptionsMenuComponent>();
        bindings().bindAction("Jump", SDL_SCANCODE_K);
        c.prepare();
        options->selected = OptionsMenuComponent::RESET_ROW;
        menu->frame({SPACE}, SPACE);
        // After reset, getBind must succeed for all nine actions, even with the defaults file
        // removed or holding only Jump.
        for (const char* action : ACTIONS) EXPECT_NO_THROW(bindings().getBind(action)) << action;
        EXPECT_EQ(bindings().getBind("Jump"), SDL_SCANCODE_Z);
        // The frame after a reset must also run without throwing.
        EXPECT_NO_THROW(menu->frame({}));
        EXPECT_FALSE(fs::exists("resources/input_config/controls.config")) << "reset writes nothing";
    }
}

TEST_F(OptionsMenuTest, ExitSavesBothFilesAndReturnsToTheTitle) {
    auto menu = optionsScreen();
    auto* options = menu->component<OptionsMenuComponent>();
    options->selected = 0;
    // Opens the key wait on Jump; the empty frame lets Space up, so the K frame binds Jump to K.
    menu->frame({SPACE}, SPACE);
    menu->frame({});
    menu->frame({SDL_SCANCODE_K}, SDL_SCANCODE_K);
    options->selected = OptionsMenuComponent::MUSIC_ROW;
    // One Ctrl+D tick on the music row raises it from 50 to 60, the value expected in volume.save
    // after exit.
    menu->frame({D, CTRL}, NONE, TICK);
    ASSERT_EQ(bindings().getBind("Jump"), SDL_SCANCODE_K);
    EXPECT_FALSE(fs::exists("resources/input_config/controls.config"));
    EXPECT_EQ(readFile("volume.save"), "50 50") << "nothing is written before exit";

    options->selected = OptionsMenuComponent::EXIT_ROW;
    // The empty frame reopens the gate that the held D and Ctrl closed, so the next Space can act.
    menu->frame({}, NONE, TICK);
    menu->frame({SPACE}, SPACE);
    const auto saved = nlohmann::json::parse(readFile("resources/input_config/controls.config"));
    EXPECT_EQ(saved.at("Jump").at("input"), "K");
    // Every one of the nine actions is written, with Jump stored under the key name K.
    EXPECT_EQ(saved.size(), 9u);
    EXPECT_EQ(readFile("volume.save"), "60 50");
    EXPECT_EQ(menu->fader()->sceneToLoad, "mainMenu");
    EXPECT_EQ(menu->fader()->sceneToRemove, "optionsMenu");
}

TEST_F(OptionsMenuTest, AFailedSaveIsLoggedAndTheMenuStillLeaves) {
    auto menu = optionsScreen();
    auto* options = menu->component<OptionsMenuComponent>();
    // Directories in the files' places: nothing can be renamed over them.
    fs::create_directories("resources/input_config/controls.config");
    // volume.save is removed and made a directory, so neither save can replace its file.
    fs::remove("volume.save");
    fs::create_directories("volume.save");
    options->selected = OptionsMenuComponent::EXIT_ROW;
    testing::internal::CaptureStdout();
    // Both streams are captured; the warnings are looked for on stdout only and stderr is thrown
    // away.
    testing::internal::CaptureStderr();
    menu->frame({SPACE}, SPACE);
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("[WARNING] Options: key bindings not saved to 'resources/input_config/controls.config'"),
              std::string::npos);
    EXPECT_NE(out.find("[WARNING] Options: volumes not saved to 'volume.save'"), std::string::npos);
    // The directory is left in place after the failed save.
    EXPECT_TRUE(fs::is_directory("resources/input_config/controls.config"));
    // The exit still asks the fader for the title even though both saves failed.
    EXPECT_EQ(menu->fader()->sceneToLoad, "mainMenu");
}

TEST_F(OptionsMenuTest, DrawsTheRowsWithTheSelectedOneHighlighted) {
    auto menu = optionsScreen("64 100");
    auto* options = menu->component<OptionsMenuComponent>();
    auto whiteIn = [&](int x0, int y0, int w, int h) {
        int count = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) count += menu->canvas.pixel(x, y) == Rgba{255, 255, 255, 255};
        return count;
    };
    // Label rows start at y = 120 + 30 * row and span 21 rows and x 200 to 439; row 3 covers y 210
    // to 230.
    auto labelRow = [&](std::uint32_t row) { return whiteIn(200, 120 + 30 * static_cast<int>(row), 240, 21); };

    menu->snapshot("/tmp/rovan-optionsMenu.png");
    EXPECT_GT(labelRow(0), 0);
    EXPECT_EQ(labelRow(1), 0);

    options->selected = 3;
    // Opens the key wait on row 3, so its label is highlighted and the prompt appears in the same
    // band.
    menu->frame({SPACE}, SPACE);
    menu->snapshot("/tmp/rovan-optionsMenu-wait.png");
    EXPECT_GT(labelRow(3), 0);
    EXPECT_EQ(labelRow(0), 0);
    // x 480 to 752 on row 3's band, to the right of its label.
    EXPECT_GT(whiteIn(480, 210, 273, 21), 0) << "\"press any key\" in the selected font";
}
