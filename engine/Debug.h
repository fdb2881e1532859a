#pragma once

#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>

// The program's one log: every line goes to standard output and, while file
// logging is on, is appended to logs/<name>. Error lines also throw.
//
// The file is appended across runs but bounded: a line that would take it past
// the size limit first moves it to logs/<name>.1 (replacing the one before) and
// starts a new one, headed by the usual "File logging enabled: " line. So the
// two files together never hold much more than twice the limit.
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
    static void appendToFile(const std::string& line);
    static void moveFileAside();
    static std::string openingLine(const std::string& path);

    static std::ofstream logFile;
    static std::mutex logMutex;
    static std::string logPath;
    // Kept by hand, so that a line costs no question to the file system.
    static std::uintmax_t fileBytes;
    static std::uintmax_t maxFileBytes;
};
