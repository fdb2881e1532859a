/*
 * Writes a file by way of a temporary sibling and a rename, so the path holds either the old
 * content or the whole new text. The kind-checked overload first asks DataFileReader whether the
 * text would be refused when read back, and only then defers to the plain overload.
 */
#include "SafeFileWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "DataFileReader.h"

namespace {
// Errors are ignored here, because the caller is already reporting the failure that led to this
// cleanup.
void discard(const std::string& tempPath) {
    std::error_code ignored;
    std::filesystem::remove(tempPath, ignored);
}
}  // namespace

bool SafeFileWriter::write(const std::string& path, const std::string& text, DataFileReader::Kind kind,
                           std::string& error) {
    const std::string refused = DataFileReader::refusal(text, kind, path);
    if (!refused.empty()) {
        error = "not written, it would not be read back: " + refused;
        return false;
    }
    return write(path, text, error);
}

bool SafeFileWriter::write(const std::string& path, const std::string& text, std::string& error) {
    if (DataFileReader::stillUnreadable(path)) {
        error = "'" + path + "' is there but cannot be read and is left as it is";
        return false;
    }
    const std::string tempPath = path + ".tmp";
    std::FILE* file = std::fopen(tempPath.c_str(), "wb");
    if (!file) {
        error = "cannot open '" + tempPath + "': " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fsync pushes the data to disk before the rename, so the new name never points at text still
    // held in memory.
    const bool flushed = written && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // fclose may change errno, so the cause of a write or flush failure is kept first; if the
    // close itself fails, its own errno is reported instead.
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        error = "cannot write '" + tempPath + "': " + std::strerror(closed ? savedErrno : errno);
        discard(tempPath);
        return false;
    }
    std::error_code ec;
    // The rename replaces the existing file in one step.
    std::filesystem::rename(tempPath, path, ec);
    if (ec) {
        error = "cannot replace '" + path + "': " + ec.message();
        discard(tempPath);
        return false;
    }
    return true;
}
