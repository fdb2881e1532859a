/*
 * Exercises the singleton binding table end to end: binding and refusing inputs, saving to and
 * loading from JSON files under resources/input_config, and answering per-frame queries through
 * InputManager's test hooks. The fixture resets input state and clears the bindings before each
 * test, so no test sees another's table. `table()` flattens the bindings into plain strings so
 * that whole tables can be compared before and after an operation. The tests expect loading to
 * fall back from the named file to default_controls.config and then to a built-in set, and they
 * expect a failed load or save to leave the previous table and file in place.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DynamicInputManager.h"
#include "InputManager.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The defaults file in the source tree; shipDefaults copies it into the test's folder so a load
// can see the real shipped set.
const char* const SHIPPED_DEFAULTS = ROVAN_SOURCE_DIR "/resources/input_config/default_controls.config";
// The nine actions a full set covers; bindCustom pairs them by index with its key array, and the
// fallback test expects every load from an empty table to bind all of them.
const char* const ACTIONS[] = {"Jump",     "Shoot",     "Dash",      "WeaponNext", "WeaponPrev",
                               "MoveLeft", "MoveRight", "ExitArmor", "Pause"};

// The bindings as "action" -> "key:<SDL name>" or "mouse:<button name>".
std::map<std::string, std::string> table() {
    // A std::map keeps the actions sorted, so two tables compare equal whatever order getBindings
    // yields them in.
    std::map<std::string, std::string> out;
    // Keys are rendered through SDL_GetScancodeName, so SDL_SCANCODE_SPACE becomes "key:Space";
    // that is the form every expected table below uses.
    for (const auto& [action, b] : DynamicInputManager::getInstance().getBindings())
        out[action] = b.isMouse ? "mouse:" + DynamicInputManager::mouseButtonToName(b.mouseButton)
                                : std::string("key:") + SDL_GetScancodeName(b.scancode);
    return out;
}

// Builds one JSON member as raw text rather than through the JSON library, so a test can write
// exactly the broken or odd entries it needs; entry("Jump", false, "space") gives "Jump":
// {"isMouseInput": false, "input": "space"}.
std::string entry(const std::string& action, bool mouse, const std::string& input) {
    return "\"" + action + "\": {\"isMouseInput\": " + (mouse ? "true" : "false") + ", \"input\": \"" + input + "\"}";
}

// Returns the file's exact text, so tests can check layout and whether a failed save left the old
// bytes untouched.
std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DynamicInputManagerTest : public testing::Test {
protected:
    // The paths are relative and the folder must exist before a save; the last case of the
    // write-failure test removes it to show that a save does not create it.
    void SetUp() override {
        fs::create_directories("resources/input_config");
        // The manager is a singleton, so bindings and key or mouse state from an earlier test
        // would otherwise carry into this one.
        InputManager::resetForTest();
        inputs.clearBindings();
    }
    void TearDown() override { InputManager::resetForTest(); }

    void config(const std::string& file, const std::string& text) { dir.write("resources/input_config/" + file, text); }
    // std::filesystem::copy_file with default options fails when the target already exists, so a
    // test may call this only once.
    void shipDefaults() { fs::copy_file(SHIPPED_DEFAULTS, "resources/input_config/default_controls.config"); }
    // A full custom set, distinct from the defaults.
    void bindCustom() {
        // Every key here differs from the shipped defaults, so a table equal to this set cannot
        // have come from the defaults by accident.
        const SDL_Scancode keys[] = {SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_J, SDL_SCANCODE_U, SDL_SCANCODE_Y,
                                     SDL_SCANCODE_H, SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_TAB};
        for (int i = 0; i < 9; ++i) inputs.bindAction(ACTIONS[i], keys[i]);
        // Rebinding Shoot to a mouse button replaces its key, which leaves exactly one mouse
        // binding for the round trip to check.
        inputs.bindAction("Shoot", Uint8{SDL_BUTTON_RIGHT});
    }

    TempWorkDir dir;
    DynamicInputManager& inputs = DynamicInputManager::getInstance();
};

TEST_F(DynamicInputManagerTest, SaveAndLoadRoundTrip) {
    bindCustom();
    const auto before = table();
    ASSERT_TRUE(inputs.saveToJson("controls.config"));

    const auto saved = nlohmann::json::parse(readFile("resources/input_config/controls.config"));
    // Nine members, one per action: the second bind of Shoot replaced its key entry instead of
    // adding a member.
    EXPECT_EQ(saved.size(), 9u);
    EXPECT_EQ(saved["Shoot"], (nlohmann::json{{"isMouseInput", true}, {"input", "SDL_BUTTON_RIGHT"}}));
    EXPECT_EQ(saved["Pause"], (nlohmann::json{{"isMouseInput", false}, {"input", "Tab"}}));
    // A newline followed by four spaces and a quote appears only if the members are indented by
    // four spaces.
    EXPECT_NE(readFile("resources/input_config/controls.config").find("\n    \""), std::string::npos)
        << "indented by four spaces";

    // Clearing first means the comparison can only pass if the load itself restored all nine
    // bindings.
    inputs.clearBindings();
    ASSERT_TRUE(inputs.loadFromJson("controls.config"));
    EXPECT_EQ(table(), before);
    // The save is expected to go through controls.config.tmp and leave no temporary file behind.
    EXPECT_FALSE(fs::exists("resources/input_config/controls.config.tmp"));
}

// Entries that name no key or button are skipped and the rest loads; actions
// the file leaves unbound take the default binding.
TEST_F(DynamicInputManagerTest, LoadSkipsUnnamedInputsAndAnswersByFrame) {
    // The shipped defaults supply the bindings for actions whose entries are skipped.
    shipDefaults();
    // One entry of each kind: a valid key, a valid button, an unknown key name, an empty name, an
    // unknown button, an entry with no input field, and an action outside ACTIONS.
    config("controls.config", "{" + entry("Jump", false, "space") + "," + entry("Shoot", true, "SDL_BUTTON_LEFT") +
                                  "," + entry("Dash", false, "NoSuchKey") + "," + entry("WeaponNext", false, "") +
                                  "," + entry("WeaponPrev", true, "SDL_BUTTON_X9") +
                                  ", \"MoveLeft\": {\"isMouseInput\": false}," + entry("Extra", false, "F5") + "}");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(inputs.loadFromJson("controls.config"));
    const std::string log = testing::internal::GetCapturedStdout();
    const std::string path = "resources/input_config/controls.config";
    // The entry with no input field is reported as key 'Unknown'. The empty WeaponNext name has no
    // expected line here, so only its fallback binding is checked.
    const std::string lines[] = {"[LOG] Cleared existing bindings before loading from '" + path + "'.",
                                 "[LOG] Loaded binding: 'Jump' -> key 'space'.",
                                 "[LOG] Loaded binding: 'Shoot' -> mouse button 'SDL_BUTTON_LEFT'.",
                                 "[LOG] Invalid key 'NoSuchKey' for action 'Dash'. Skipping.",
                                 "[LOG] Invalid mouse button 'SDL_BUTTON_X9' for action 'WeaponPrev'. Skipping.",
                                 "[LOG] Invalid key 'Unknown' for action 'MoveLeft'. Skipping.",
                                 "[LOG] Finished loading input config from '" + path + "'."};
    std::size_t at = 0;
    for (const std::string& line : lines) {
        // Searching from the previous match makes the check fail when a line is missing and also
        // when lines appear out of order.
        const auto found = log.find(line + "\n", at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        at = found;
    }
    // Dash, WeaponNext, WeaponPrev and MoveLeft keep their defaults because their entries were
    // skipped. Extra is kept even though it is not one of the nine actions.
    const std::map<std::string, std::string> expected = {
        {"Jump", "key:Space"},      {"Shoot", "mouse:SDL_BUTTON_LEFT"}, {"Dash", "key:C"},
        {"WeaponNext", "key:E"},    {"WeaponPrev", "key:Q"},            {"MoveLeft", "key:Left"},
        {"MoveRight", "key:Right"}, {"ExitArmor", "key:V"},             {"Pause", "key:Escape"},
        {"Extra", "key:F5"}};
    EXPECT_EQ(table(), expected);
    EXPECT_EQ(inputs.getBind("Jump"), SDL_SCANCODE_SPACE);
    // getBind on a mouse binding answers SDL_SCANCODE_UNKNOWN instead of throwing.
    EXPECT_EQ(inputs.getBind("Shoot"), SDL_SCANCODE_UNKNOWN);

    // Space held over three frames; the left button clicked in the first only.
    InputManager::setKeyStateForTest(SDL_SCANCODE_SPACE, true);
    // Each frame runs updatePreviousState, then sets the test input, then calls handleKeyboard,
    // queries, and finally calls resetInputState. Jump must read as pressed on all three frames
    // while Space stays down, while Shoot, whose button is set only in frame 0, must read as
    // pressed only then.
    for (int frame = 0; frame < 3; ++frame) {
        InputManager::updatePreviousState();
        if (frame == 0) InputManager::setMouseButtonForTest(SDL_BUTTON_LEFT, true);
        InputManager::handleKeyboard();
        EXPECT_TRUE(inputs.isActionPressed("Jump"));
        EXPECT_TRUE(inputs.isActionHeld("Jump"));
        EXPECT_FALSE(inputs.isActionReleased("Jump"));
        EXPECT_EQ(inputs.isActionPressed("Shoot"), frame == 0);
        EXPECT_FALSE(inputs.isActionPressed("Dash"));
        InputManager::resetInputState();
    }
}

TEST_F(DynamicInputManagerTest, DamagedOrMissingFileKeepsTheOldTable) {
    bindCustom();
    const auto before = table();
    // Each text fails as a whole: empty, truncated, an array, a non-object entry, or a mistyped
    // field after a valid Dash entry. The valid entry must not be applied either, since the table
    // has to stay as it was.
    const std::string damaged[] = {
        "",
        "{ \"Jump\": ",
        "[1, 2]",
        "{\"Jump\": 5}",
        "{" + entry("Dash", false, "C") + ", \"Jump\": {\"isMouseInput\": \"yes\", \"input\": \"Z\"}}",
        "{" + entry("Dash", false, "C") + ", \"Jump\": {\"isMouseInput\": false, \"input\": 7}}",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        config("controls.config", text);
        EXPECT_FALSE(inputs.loadFromJson("controls.config"));
        EXPECT_EQ(table(), before);
    }
    // The table is not empty here, so a missing file leaves it untouched; the fallback test below
    // starts from an empty table instead.
    fs::remove("resources/input_config/controls.config");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(inputs.loadFromJson("controls.config"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "[LOG] Failed to open file 'resources/input_config/controls.config' for loading input config.\n"),
              std::string::npos);
    EXPECT_EQ(table(), before);
}

// Starting from no bindings (game start, or the options menu's reset), every
// load ends with all nine actions bound.
TEST_F(DynamicInputManagerTest, FallbackChainBindsAllNineActions) {
    const std::string customDefaults = "{" + entry("Jump", false, "K") + "," + entry("Shoot", false, "L") + "," +
                                       entry("Dash", false, "J") + "," + entry("WeaponNext", false, "U") + "," +
                                       entry("WeaponPrev", false, "Y") + "," + entry("MoveLeft", false, "H") + "," +
                                       entry("MoveRight", false, "N") + "," + entry("ExitArmor", false, "M") + "," +
                                       entry("Pause", false, "Tab") + "}";
    // The built-in set is captured from a load that finds no file at all, so the cases below
    // compare against it rather than against a hard-coded list.
    std::map<std::string, std::string> builtIn;
    {
        TempWorkDir empty;  // no bindings files at all
        fs::create_directories("resources/input_config");
        EXPECT_FALSE(inputs.loadFromJson("controls.config"));
        builtIn = table();
    }
    // A nullopt text means that file is absent. `loaded` is the expected return value, and
    // `expect` maps the built-in set to the expected table.
    struct Case {
        const char* name;
        std::optional<std::string> controls, defaults;
        bool loaded;
        std::map<std::string, std::string> (*expect)(const std::map<std::string, std::string>&);
    };
    auto asBuiltIn = [](const std::map<std::string, std::string>& b) { return b; };
    auto asCustom = [](const std::map<std::string, std::string>&) {
        return std::map<std::string, std::string>{{"Jump", "key:K"},      {"Shoot", "key:L"},     {"Dash", "key:J"},
                                                  {"WeaponNext", "key:U"}, {"WeaponPrev", "key:Y"}, {"MoveLeft", "key:H"},
                                                  {"MoveRight", "key:N"},  {"ExitArmor", "key:M"},  {"Pause", "key:Tab"}};
    };
    auto jumpOnly = [](const std::map<std::string, std::string>& b) {
        auto out = b;
        out["Jump"] = "key:P";
        return out;
    };
    // The return value is true only when controls.config itself parses. A fallback to the defaults
    // file still returns false, and a partial file is completed from the built-in set, not from
    // the defaults file.
    const Case cases[] = {
        {"controls missing, defaults file used", std::nullopt, customDefaults, false, asCustom},
        {"controls damaged, defaults file used", "{ broken", customDefaults, false, asCustom},
        {"both damaged, built-in set", "{ broken", "{\"Jump\": 5}", false, asBuiltIn},
        {"both missing, built-in set", std::nullopt, std::nullopt, false, asBuiltIn},
        {"partial controls, rest built-in", "{" + entry("Jump", false, "P") + "}", std::nullopt, true, jumpOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed before every case so one case's files cannot reach the next.
        // fs::remove simply returns false when a file is absent.
        fs::remove("resources/input_config/controls.config");
        fs::remove("resources/input_config/default_controls.config");
        if (c.controls) config("controls.config", *c.controls);
        if (c.defaults) config("default_controls.config", *c.defaults);
        // Each case starts from an empty table, which is the condition the fallback chain applies
        // to.
        inputs.clearBindings();
        EXPECT_EQ(inputs.loadFromJson("controls.config"), c.loaded);
        EXPECT_EQ(table(), c.expect(builtIn));
    }
}

// The shipped defaults bind all nine actions to keys the game does not read
// raw (Escape is the pause key either way), and the built-in set equals them.
TEST_F(DynamicInputManagerTest, ShippedDefaultsEqualTheBuiltInSet) {
    // The fixture cleared the table and the folder holds no file, so this failed load leaves the
    // built-in set in place.
    EXPECT_FALSE(inputs.loadFromJson("controls.config"));
    const auto builtIn = table();
    shipDefaults();
    ASSERT_TRUE(inputs.loadFromJson("default_controls.config"));
    const auto shipped = table();
    EXPECT_EQ(shipped, builtIn);
    ASSERT_EQ(shipped.size(), 9u);
    const std::set<std::string> raw = {"key:P", "key:F1", "key:1", "key:2", "key:3", "key:4",
                                       "key:W", "key:A",  "key:S", "key:D", "key:Space"};
    for (const char* action : ACTIONS) {
        SCOPED_TRACE(action);
        ASSERT_TRUE(shipped.count(action));
        // rfind with position 0 can only match at the start, so this is a starts-with test.
        EXPECT_EQ(shipped.at(action).rfind("key:", 0), 0u) << "keys only";
        EXPECT_FALSE(raw.count(shipped.at(action)));
    }
    EXPECT_EQ(shipped.at("Pause"), "key:Escape");
}

TEST_F(DynamicInputManagerTest, WriteFailureKeepsTheOldFileAndReportsIt) {
    bindCustom();
    ASSERT_TRUE(inputs.saveToJson("controls.config"));
    const std::string old = readFile("resources/input_config/controls.config");
    // After this change a new save would differ from `old`, so an unchanged file shows the failed
    // save wrote nothing.
    inputs.bindAction("Jump", SDL_SCANCODE_G);

    struct Case { const char* name; const char* blocker; };
    for (const Case& c : {Case{"temporary file blocked", "resources/input_config/controls.config.tmp"},
                          Case{"target is a folder", "resources/input_config/controls.config"}}) {
        SCOPED_TRACE(c.name);
        // create_directories reports an error when the path exists as a regular file, so the saved
        // controls.config must be removed before it can become a folder.
        if (fs::is_regular_file(c.blocker)) fs::remove(c.blocker);
        fs::create_directories(c.blocker);
        EXPECT_FALSE(inputs.saveToJson("controls.config"));
        // In the folder case the target is no longer a regular file, so the byte comparison
        // applies only when the temporary path was blocked.
        if (fs::is_regular_file("resources/input_config/controls.config")) {
            EXPECT_EQ(readFile("resources/input_config/controls.config"), old);
        }
        // fs::remove deletes the now-empty directory, clearing the way for the next case.
        fs::remove(c.blocker);
    }
    EXPECT_FALSE(fs::exists("resources/input_config/controls.config.tmp"));

    // A file that its own reader would refuse is a failed save as well.
    ASSERT_TRUE(inputs.saveToJson("controls.config"));
    const std::string good = readFile("resources/input_config/controls.config");
    // 3000 extra bindings push the file past the size the test expects the reader to accept, so
    // the save must be refused and the good file kept.
    for (int i = 0; i < 3000; ++i) inputs.bindAction("Extra" + std::to_string(i), SDL_SCANCODE_F);
    EXPECT_FALSE(inputs.saveToJson("controls.config")) << "larger than the reader takes";
    EXPECT_EQ(readFile("resources/input_config/controls.config"), good);
    EXPECT_FALSE(fs::exists("resources/input_config/controls.config.tmp"));

    // With the folder gone the save fails; it does not recreate the folder.
    fs::remove_all("resources/input_config");
    EXPECT_FALSE(inputs.saveToJson("controls.config")) << "missing folder";
}

TEST_F(DynamicInputManagerTest, UnnameableInputsAndUnboundActionsAreRefused) {
    inputs.bindAction("Jump", SDL_SCANCODE_Z);
    // Each of these scancodes has no SDL key name, so the bind is refused and the Z binding
    // remains.
    for (SDL_Scancode key : {SDL_SCANCODE_UNKNOWN, static_cast<SDL_Scancode>(1), SDL_NUM_SCANCODES}) {
        EXPECT_FALSE(inputs.bindAction("Jump", key)) << key;
    }
    // Buttons 0 and 6 fall outside the named buttons, the highest of which is SDL_BUTTON_X2 at 5,
    // as checked below.
    for (Uint8 button : {Uint8{0}, Uint8{6}}) EXPECT_FALSE(inputs.bindAction("Jump", button)) << int(button);
    EXPECT_EQ(inputs.getBind("Jump"), SDL_SCANCODE_Z) << "the old binding stays";

    // Queries on an unknown action answer false, but getBind throws a runtime_error that names the
    // action.
    EXPECT_FALSE(inputs.isActionPressed("Fly"));
    EXPECT_FALSE(inputs.isActionHeld("Fly"));
    EXPECT_FALSE(inputs.isActionReleased("Fly"));
    try {
        inputs.getBind("Fly");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Action 'Fly' not found in bindings.");
    }
    // Unbinding removes the entry entirely, so Jump, the only binding, leaves an empty table.
    inputs.unbindAction("Jump");
    EXPECT_TRUE(inputs.getBindings().empty());

    EXPECT_EQ(DynamicInputManager::nameToMouseButton("SDL_BUTTON_X2"), 5);
    // Unmatched lookups in either direction answer 0 or "Unknown" instead of failing.
    EXPECT_EQ(DynamicInputManager::nameToMouseButton("Unknown"), 0);
    EXPECT_EQ(DynamicInputManager::mouseButtonToName(9), "Unknown");
}

}  // namespace
