#pragma once

#include <cstdint>
#include <mutex>
#include <string>

// The program's one log: every line goes to standard output and, while file
// logging is on, is appended to logs/<name>. Error lines also throw.
//
// The file is appended across runs but bounded: a line that would take it past
// the size limit first moves it to logs/<name>.1 (replacing the one before) and
// starts a new one, headed by the usual "File logging enabled: " line. So the
// two files together never hold much more than twice the limit.
//
// Several processes (the game and the editor, two editors) may write the same
// log at once: the size and identity of the file are read from the file system
// rather than counted, only the process that finds the file at the path full
// moves it aside, and a writer left on a file moved aside or replaced goes on
// in the one now at the path.
class Debug {
public:
    enum LogLevel { LOG = 0, WARNING = 1, ERROR = 2 };

    static constexpr std::uintmax_t DEFAULT_MAX_FILE_BYTES = std::uintmax_t{16} << 20;

    static void Log(const std::string& message);
    static void Warning(const std::string& message);
    [[noreturn]] static void Error(const std::string& message);
    static void WriteLog(const std::string& line, int level);

    static void EnableFileLogging(const std::string& fileName);
    static void DisableFileLogging();
    static bool isFileLoggingEnabled();

    // The size a log file may reach; applies from the next line. For tests.
    static void SetMaxFileBytes(std::uintmax_t bytes);

private:
    // How a full file was dealt with: moved aside here, found moved aside by
    // another process, found with room after all, or started afresh because it
    // could not be moved aside.
    enum class Switch { Done, Elsewhere, Fits, Restarted };

    static void appendToFile(const std::string& line, bool opening);
    static Switch switchFullFile(std::uintmax_t lineBytes);
    static bool reopen(bool& headed);
    static bool writeLine(int fd, const std::string& line);
    static std::string openingLine(const std::string& path);

    // A descriptor opened for appending, -1 while file logging is off.
    static int logFile;
    static std::mutex logMutex;
    static std::string logPath;
    static std::uintmax_t maxFileBytes;
};
