#pragma once

#include <string>

// Replaces a file without ever leaving it half written: the text goes to
// "<path>.tmp" in the same folder, is flushed to disk and checked, and only
// then renamed over the old file. On any failure the old file is untouched,
// the temporary file is removed and `error` says what went wrong.
//
// A file that this run found there but could not read is never replaced: what
// it holds is unknown (a player's settings, what a boss learned).
class SafeFileWriter {
public:
    static bool write(const std::string& path, const std::string& text, std::string& error);
};
