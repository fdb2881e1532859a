/*
 * Keeps one table from action name to a single key or mouse button, and answers queries by passing
 * that binding to InputManager's key or mouse state. bindAction accepts only inputs that a
 * bindings file can name. saveToJson writes each binding as {isMouseInput, input} through
 * SafeFileWriter. loadFromJson has readFile parse the file into a separate table, swaps it in only
 * if the whole file is valid, and then calls bindMissingActions to fill any of the nine built-in
 * actions still unbound. Lines about single entries are held back until the outcome is known, so
 * they are logged after the decision.
 */
#include "DynamicInputManager.h"

#include <array>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "DataFileReader.h"
#include "Debug.h"
#include "InputManager.h"
#include "SafeFileWriter.h"

namespace {
// The nine actions the game reads and the options menu shows, with the factory
// keys; the same set as the shipped "default_controls.config".
const std::array<std::pair<const char*, SDL_Scancode>, 9> BUILT_IN = {{
    {"Jump", SDL_SCANCODE_Z},
    {"Shoot", SDL_SCANCODE_X},
    {"Dash", SDL_SCANCODE_C},
    {"WeaponNext", SDL_SCANCODE_E},
    {"WeaponPrev", SDL_SCANCODE_Q},
    {"MoveLeft", SDL_SCANCODE_LEFT},
    {"MoveRight", SDL_SCANCODE_RIGHT},
    {"ExitArmor", SDL_SCANCODE_V},
    {"Pause", SDL_SCANCODE_ESCAPE},
}};

// Entry i names SDL mouse button i + 1, so the five names cover buttons 1 to 5.
const std::array<const char*, 5> BUTTON_NAMES = {"SDL_BUTTON_LEFT", "SDL_BUTTON_MIDDLE", "SDL_BUTTON_RIGHT",
                                                 "SDL_BUTTON_X1", "SDL_BUTTON_X2"};

// A key can be bound only if a bindings file can name it and read it back.
bool nameableKey(SDL_Scancode key) {
    // The range test runs first, so SDL_GetScancodeName is only asked about scancodes inside SDL's
    // table; a scancode SDL has no name for gives an empty string and is refused.
    return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES && *SDL_GetScancodeName(key) != '\0';
}

// Example: button 0 or button 6 is refused, and button 3 names as "SDL_BUTTON_RIGHT".
bool nameableButton(Uint8 button) { return button >= 1 && button <= BUTTON_NAMES.size(); }
}  // namespace

DynamicInputManager& DynamicInputManager::getInstance() {
    // A function-local static, built on the first call; every later call returns the same object.
    static DynamicInputManager instance;
    return instance;
}

DynamicInputManager::DynamicInputManager() { Debug::Log("DynamicInputManager instance created."); }

bool DynamicInputManager::bindAction(const std::string& action, SDL_Scancode key) {
    if (!nameableKey(key)) {
        Debug::Warning("Cannot bind action '" + action + "' to key " + std::to_string(key) +
                       ": the key has no name.");
        return false;
    }
    // Replaces any earlier binding of the action, so an action holds one input. Nothing stops one
    // key from serving several actions.
    bindings.insert_or_assign(action, InputBinding(key));
    Debug::Log("Bound action '" + action + "' to key '" + SDL_GetScancodeName(key) + "'.");
    return true;
}

bool DynamicInputManager::bindAction(const std::string& action, Uint8 button) {
    if (!nameableButton(button)) {
        Debug::Warning("Cannot bind action '" + action + "' to mouse button " + std::to_string(button) +
                       ": unknown button.");
        return false;
    }
    bindings.insert_or_assign(action, InputBinding(button));
    Debug::Log("Bound action '" + action + "' to mouse button '" + mouseButtonToName(button) + "'.");
    return true;
}

// Every query for an unbound action writes a log line, once for each call.
const DynamicInputManager::InputBinding* DynamicInputManager::find(const std::string& action) const {
    const auto it = bindings.find(action);
    if (it != bindings.end()) return &it->second;
    Debug::Log("Action '" + action + "' not found in bindings.");
    return nullptr;
}

bool DynamicInputManager::isActionPressed(const std::string& action) const {
    const InputBinding* b = find(action);
    if (!b) return false;
    // A mouse binding is read from the button state and a key binding from the key state; the
    // other field of InputBinding is never looked at.
    return b->isMouse ? InputManager::isMouseButtonPressed(b->mouseButton) : InputManager::isKeyPressed(b->scancode);
}

bool DynamicInputManager::isActionHeld(const std::string& action) const {
    const InputBinding* b = find(action);
    if (!b) return false;
    return b->isMouse ? InputManager::isMouseButtonHeld(b->mouseButton) : InputManager::isKeyHeld(b->scancode);
}

bool DynamicInputManager::isActionReleased(const std::string& action) const {
    const InputBinding* b = find(action);
    if (!b) return false;
    return b->isMouse ? InputManager::isMouseButtonReleased(b->mouseButton)
                      : InputManager::isKeyReleased(b->scancode);
}

// Uses the table directly rather than find, so a miss throws without a log line.
SDL_Scancode DynamicInputManager::getBind(const std::string& action) const {
    const auto it = bindings.find(action);
    if (it == bindings.end()) throw std::runtime_error("Action '" + action + "' not found in bindings.");
    return it->second.scancode;
}

void DynamicInputManager::unbindAction(const std::string& action) {
    if (bindings.erase(action))
        Debug::Log("Unbound action '" + action + "'.");
    else
        Debug::Log("Failed to unbind action '" + action + "': not found.");
}

void DynamicInputManager::clearBindings() {
    Debug::Log("Clearing all input bindings.");
    bindings.clear();
}

std::string DynamicInputManager::mouseButtonToName(Uint8 button) {
    // "Unknown" is also readFile's default name; nameToMouseButton maps it to 0, so it never loads
    // back as a button.
    return nameableButton(button) ? BUTTON_NAMES[button - 1] : "Unknown";
}

Uint8 DynamicInputManager::nameToMouseButton(const std::string& name) {
    // Exact, case-sensitive match. Returns i + 1, so "SDL_BUTTON_LEFT" gives 1, and any other
    // string gives 0.
    for (std::size_t i = 0; i < BUTTON_NAMES.size(); ++i)
        if (name == BUTTON_NAMES[i]) return static_cast<Uint8>(i + 1);
    return 0;
}

bool DynamicInputManager::saveToJson(const std::string& file) const {
    const std::string path = CONFIG_DIR + file;
    // ordered_json keeps insertion order, but the actions are taken from an unordered_map, so
    // their order in the file is the map's iteration order.
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const auto& [action, b] : bindings) {
        document[action] = {{"isMouseInput", b.isMouse},
                            {"input", b.isMouse ? mouseButtonToName(b.mouseButton) : SDL_GetScancodeName(b.scancode)}};
    }
    std::string error;
    // The JSON is indented by four spaces and ends with a newline.
    if (!SafeFileWriter::write(path, document.dump(4) + "\n", DataFileReader::Kind::Bindings, error)) {
        Debug::Warning("Failed to save input config to '" + path + "': " + error);
        return false;
    }
    Debug::Log("Saved input config to '" + path + "'.");
    return true;
}

// Reads a whole bindings file into `table`. Entries naming no key or button
// are skipped; anything else that is wrong fails the whole file. The lines
// about single entries go to `entryLines` when given, so that the caller can
// log them after it has decided whether the file replaces the bindings.
bool DynamicInputManager::readFile(const std::string& path, Table& table, std::vector<std::string>* entryLines) {
    // With a buffer, skip lines and loaded lines are both kept for the caller. Without one, only
    // skip lines (always set) are logged, and they are logged at once.
    auto entryLine = [entryLines](const std::string& line, bool always) {
        if (entryLines)
            entryLines->push_back(line);
        else if (always)
            Debug::Log(line);
    };
    std::string text;
    std::string error;
    // Queried before the read, so it reflects earlier reads only. A file already known to be
    // unreadable falls through to the quieter CannotOpen line instead of warning again.
    const bool knownUnreadable = DataFileReader::foundUnreadable(path);
    switch (DataFileReader::read(path, DataFileReader::Kind::Bindings, text, error)) {
        case DataFileReader::Result::Unreadable:
            // Said once; no save writes over it (SafeFileWriter refuses).
            if (!knownUnreadable) {
                Debug::Warning("Input config '" + path + "' exists but cannot be read (" + error +
                               "); it is left as it is and not saved over.");
                return false;
            }
            [[fallthrough]];
        case DataFileReader::Result::CannotOpen:
            Debug::Log("Failed to open file '" + path + "' for loading input config.");
            return false;
        // The error text from DataFileReader is itself the warning.
        case DataFileReader::Result::Refused: Debug::Warning(error); return false;
        case DataFileReader::Result::Read: break;
    }
    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number beyond double
        Debug::Log("JSON parse error in '" + path + "': " + e.what());
        return false;
    }
    // Example: a top-level array, or a bare number, fails here.
    if (!document.is_object()) {
        Debug::Warning("Input config '" + path + "' is not a JSON object.");
        return false;
    }
    try {
        for (const auto& [action, entry] : document.items()) {
            if (!entry.is_object()) throw std::runtime_error("the entry of '" + action + "' is not an object");
            // value() uses the default only when the member is missing, so a missing isMouseInput
            // means a key. A member of the wrong type, such as "isMouseInput": "yes", makes
            // value() throw, which fails the whole file at the catch below.
            const bool isMouse = entry.value("isMouseInput", false);
            const std::string name = entry.value("input", std::string("Unknown"));
            if (isMouse) {
                const Uint8 button = nameToMouseButton(name);
                if (!button) {
                    entryLine("Invalid mouse button '" + name + "' for action '" + action + "'. Skipping.", true);
                    continue;
                }
                table.insert_or_assign(action, InputBinding(button));
                entryLine("Loaded binding: '" + action + "' -> mouse button '" + name + "'.", false);
            } else {
                // SDL_GetScancodeFromName gives SDL_SCANCODE_UNKNOWN for a name it does not know,
                // and nameableKey rejects that.
                const SDL_Scancode key = SDL_GetScancodeFromName(name.c_str());
                if (!nameableKey(key)) {
                    entryLine("Invalid key '" + name + "' for action '" + action + "'. Skipping.", true);
                    continue;
                }
                table.insert_or_assign(action, InputBinding(key));
                entryLine("Loaded binding: '" + action + "' -> key '" + name + "'.", false);
            }
        }
    } catch (const std::exception& e) {
        // The table may already hold entries read before the failure; both callers discard it when
        // false is returned.
        Debug::Warning("Invalid input config '" + path + "': " + e.what());
        return false;
    }
    return true;
}

// Example: if "controls.config" fails, the old bindings stay and the defaults file is still tried
// for the missing actions. If the defaults file itself fails, the missing actions go straight to
// the built-in set.
bool DynamicInputManager::loadFromJson(const std::string& file) {
    const std::string path = CONFIG_DIR + file;
    Table loaded;
    std::vector<std::string> entryLines;
    const bool ok = readFile(path, loaded, &entryLines);
    if (ok) {
        // The file's table replaces the bindings whole, so an action absent from the file stays
        // unbound until bindMissingActions.
        bindings = std::move(loaded);
        Debug::Log("Cleared existing bindings before loading from '" + path + "'.");
    }
    // Logged after the swap, so the buffered entry lines follow the "Cleared" line.
    for (const std::string& line : entryLines) Debug::Log(line);
    if (ok) {
        Debug::Log("Finished loading input config from '" + path + "'.");
    } else {
        Debug::Warning("Input config '" + path + "' not loaded; the previous bindings stay.");
    }
    // A defaults file that just failed is not worth a second try.
    bindMissingActions(ok || file != DEFAULTS_FILE);
    return ok;
}

void DynamicInputManager::bindMissingActions(bool tryDefaultsFile) {
    bool complete = true;
    // The defaults file is read only when one of the nine actions is unbound.
    for (const auto& [action, key] : BUILT_IN) complete = complete && bindings.count(action);
    if (complete) return;

    Table defaults;
    const std::string path = std::string(CONFIG_DIR) + DEFAULTS_FILE;
    // A failed read may leave a partly filled table, so it is emptied and the built-in set is used
    // for every missing action.
    if (!tryDefaultsFile || !readFile(path, defaults, nullptr)) defaults.clear();
    for (const auto& [action, key] : BUILT_IN) {
        if (bindings.count(action)) continue;
        const auto it = defaults.find(action);
        // For each missing action, an entry in the defaults file wins over BUILT_IN. Entries in
        // that file for other actions are ignored.
        const InputBinding binding = it != defaults.end() ? it->second : InputBinding(key);
        bindings.insert_or_assign(action, binding);
        // One warning for each action filled in.
        Debug::Warning(std::string("Action '") + action + "' had no binding; using the default from " +
                       (it != defaults.end() ? "'" + path + "'" : std::string("the built-in set")) + ".");
    }
}
