#include "DataFileReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

namespace {

// Files found there but unreadable at their last reading, by absolute path.
// Asked by the scene loader, the savers and the learning bosses; the lock keeps
// the set whole should any of them run off the main thread.
std::mutex unreadableMutex;
std::set<std::string> unreadablePaths;

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

void forget(const std::string& path) {
    std::lock_guard<std::mutex> lock(unreadableMutex);
    if (!unreadablePaths.empty()) unreadablePaths.erase(absolutePath(path));
}

// A file that could not be opened or read: missing (which also ends an earlier
// mark: the player may have removed the file), or there and remembered.
DataFileReader::Result notRead(const std::string& path, int cause, std::string& error) {
    error = std::strerror(cause);
    if (!DataFileReader::exists(path)) {
        forget(path);
        return DataFileReader::Result::CannotOpen;
    }
    std::lock_guard<std::mutex> lock(unreadableMutex);
    unreadablePaths.insert(absolutePath(path));
    return DataFileReader::Result::Unreadable;
}

// Opens `path` and reads up to `buffer.size()` bytes into it; false when the
// file cannot be opened or read (then `cause` holds errno). `got` is how much
// was read.
bool readStart(const std::string& path, std::string& buffer, std::size_t& got, int& cause) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        cause = errno;
        return false;
    }
    got = std::fread(buffer.data(), 1, buffer.size(), file);
    const bool failed = std::ferror(file) != 0;
    cause = errno;
    std::fclose(file);
    return !failed;
}

}  // namespace

std::size_t DataFileReader::maxBytes(Kind kind) {
    switch (kind) {
        case Kind::Scene: return 4u << 20;     // a whole stage is a few hundred KiB
        case Kind::Prefab: return 1u << 20;    // the largest, the hero, is some 35 KiB
        case Kind::Bindings: return 64u << 10; // nine actions take under 1 KiB
        case Kind::Volume: return 64;          // two numbers
        case Kind::QTable: return 1u << 20;    // a boss's states times actions
    }
    return 0;
}

const char* DataFileReader::kindName(Kind kind) {
    switch (kind) {
        case Kind::Scene: return "scene";
        case Kind::Prefab: return "prefab";
        case Kind::Bindings: return "bindings";
        case Kind::Volume: return "volume";
        case Kind::QTable: return "Q-table";
    }
    return "data";
}

DataFileReader::Result DataFileReader::read(const std::string& path, Kind kind, std::string& text,
                                            std::string& error) {
    // Read at most one byte past the limit: that is enough to know a file is too
    // large without reading all of it (a pipe or a growing file has no honest size).
    const std::size_t limit = maxBytes(kind);
    text.assign(limit + 1, '\0');
    std::size_t got = 0;
    int cause = 0;
    if (!readStart(path, text, got, cause)) {
        text.clear();
        return notRead(path, cause, error);
    }
    forget(path);
    text.resize(got);
    error = refusal(text, kind, path);
    if (!error.empty()) {
        text.clear();
        return Result::Refused;
    }
    return Result::Read;
}

std::string DataFileReader::refusal(std::string_view text, Kind kind, const std::string& path) {
    const std::size_t limit = maxBytes(kind);
    if (text.size() > limit)
        return std::string("The ") + kindName(kind) + " file '" + path + "' is larger than " + std::to_string(limit) +
               " bytes; refused";
    if (kind != Kind::Volume && jsonDepth(text) > MAX_JSON_DEPTH)
        return std::string("The ") + kindName(kind) + " file '" + path + "' nests deeper than " +
               std::to_string(MAX_JSON_DEPTH) + " levels; refused";
    return {};
}

bool DataFileReader::exists(const std::string& path) {
    std::error_code ec;
    // The link itself counts, so a broken one is not taken for a missing file.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

bool DataFileReader::stillUnreadable(const std::string& path) {
    if (!foundUnreadable(path)) return false;
    // Read it again: its first bytes tell whether it can be read now.
    std::string start(4096, '\0');
    std::size_t got = 0;
    int cause = 0;
    std::string error;
    if (readStart(path, start, got, cause))
        forget(path);
    else
        notRead(path, cause, error);
    return foundUnreadable(path);
}

bool DataFileReader::foundUnreadable(const std::string& path) {
    std::lock_guard<std::mutex> lock(unreadableMutex);
    return !unreadablePaths.empty() && unreadablePaths.count(absolutePath(path)) != 0;
}

std::size_t DataFileReader::jsonDepth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}
