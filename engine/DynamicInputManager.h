#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

// Maps action names ("Jump", "Shoot", ...) to one key or mouse button each.
// Bindings files live in "resources/input_config/": "controls.config" (the
// player's) and "default_controls.config" (the factory set). Answers follow the
// InputManager frame contract: a key action reads pressed in every frame while
// held, a mouse action only in the frame of its click.
//
// Loading never leaves the game without bindings: a file is parsed whole into a
// separate table and only a fully valid one replaces the bindings; afterwards
// every one of the nine game actions that is still unbound takes its binding
// from "default_controls.config", or from the built-in set (equal to the
// shipped defaults) when that file cannot be used either.
class DynamicInputManager {
public:
    struct InputBinding {
        SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
        Uint8 mouseButton = 0;
        bool isMouse = false;

        explicit InputBinding(SDL_Scancode key) : scancode(key) {}
        explicit InputBinding(Uint8 button) : mouseButton(button), isMouse(true) {}
        bool operator==(const InputBinding&) const = default;
    };

    static constexpr const char* CONFIG_DIR = "resources/input_config/";
    static constexpr const char* DEFAULTS_FILE = "default_controls.config";

    static DynamicInputManager& getInstance();

    // Both return false, keeping the old binding, for a key or button that a
    // bindings file could not name (a scancode without SDL name, a button
    // other than 1 to 5). Pass buttons as Uint8: a plain int is refused at
    // compile time, since it would silently pick the mouse overload.
    bool bindAction(const std::string& action, SDL_Scancode key);
    bool bindAction(const std::string& action, Uint8 button);
    bool bindAction(const std::string& action, int) = delete;

    bool isActionPressed(const std::string& action) const;
    bool isActionHeld(const std::string& action) const;
    bool isActionReleased(const std::string& action) const;
    // The bound key (0 for a mouse binding); throws std::runtime_error when unbound.
    SDL_Scancode getBind(const std::string& action) const;

    void unbindAction(const std::string& action);
    void clearBindings();
    const std::unordered_map<std::string, InputBinding>& getBindings() const { return bindings; }

    // File names are relative to "resources/input_config/". A file that was
    // there but could not be opened when last read is never saved over:
    // saveToJson then writes nothing and returns false.
    bool saveToJson(const std::string& file) const;
    bool loadFromJson(const std::string& file);

    static std::string mouseButtonToName(Uint8 button);
    static Uint8 nameToMouseButton(const std::string& name);

private:
    using Table = std::unordered_map<std::string, InputBinding>;

    DynamicInputManager();
    static bool readFile(const std::string& path, Table& table, std::vector<std::string>* entryLines);
    void bindMissingActions(bool tryDefaultsFile);
    const InputBinding* find(const std::string& action) const;

    Table bindings;
};
