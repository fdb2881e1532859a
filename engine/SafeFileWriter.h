#pragma once

#include <string>

#include "DataFileReader.h"

// Replaces a file without ever leaving it half written: the text goes to
// "<path>.tmp" in the same folder, is flushed to disk and checked, and only
// then renamed over the old file. On any failure the old file is untouched,
// the temporary file is removed and `error` says what went wrong.
//
// A file that this run found there but could not read is not replaced while it
// stays so: what it holds is unknown (a player's settings, what a boss
// learned). Once it is gone or readable again, saves go on as usual.
class SafeFileWriter {
public:
    static bool write(const std::string& path, const std::string& text, std::string& error);
    // The same for a file the game reads back as `kind`: a text its reader
    // would refuse (too large, nested too deep) is not written either.
    static bool write(const std::string& path, const std::string& text, DataFileReader::Kind kind,
                      std::string& error);
};
