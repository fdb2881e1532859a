#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reads the data files the game loads (scenes, prefabs, key bindings, the
// volume file, learned tables), which a player, a tool or a broken disk may
// have damaged. A file larger than its kind ever needs is refused before it is
// read, and JSON nested deeper than any of the game's data is refused before it
// is parsed, so that neither can stall the game nor overflow the stack.
class DataFileReader {
public:
    enum class Kind { Scene, Prefab, Bindings, Volume, QTable };
    // CannotOpen: nothing is there. Unreadable: something is there that cannot
    // be opened or read (a permission, a folder, a link to nowhere); it is
    // remembered until a later reading finds it gone or readable, and
    // SafeFileWriter will not replace it meanwhile, since what it holds is
    // unknown.
    enum class Result { Read, CannotOpen, Unreadable, Refused };

    // Deeper than any scene, prefab, bindings file or learned table needs
    // (the shipped data stay below 10).
    static constexpr std::size_t MAX_JSON_DEPTH = 32;

    static std::size_t maxBytes(Kind kind);
    static const char* kindName(Kind kind);

    // Reads the whole file into `text`. Refused: `error` says why (too large,
    // or, for JSON kinds, nested too deep); `text` is then empty. CannotOpen
    // and Unreadable: `error` holds the system's reason.
    static Result read(const std::string& path, Kind kind, std::string& text, std::string& error);

    // Why `text` as the content of the `kind` file at `path` would be refused
    // (too large, or nested too deep); empty when it would not.
    static std::string refusal(std::string_view text, Kind kind, const std::string& path);

    // Whether anything is at `path`, even what cannot be opened. Also true
    // when the question itself fails, so that nothing unknown counts as missing.
    static bool exists(const std::string& path);

    // Whether the last reading of `path` in this run found it Unreadable
    // (under any spelling of the path).
    static bool foundUnreadable(const std::string& path);
    // The same, after reading a file so found once more: true while it is
    // still there and unreadable, false once it has been removed or mended.
    static bool stillUnreadable(const std::string& path);

    // Deepest nesting of arrays and objects outside strings; counting stops
    // just past `limit`.
    static std::size_t jsonDepth(std::string_view text, std::size_t limit = MAX_JSON_DEPTH);
};
