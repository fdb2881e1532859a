#pragma once

#include <fstream>
#include <mutex>
#include <string>

// The program's one log: every line goes to standard output and, while file
// logging is on, is appended to logs/<name>. Error lines also throw.
class Debug {
public:
    enum LogLevel { LOG = 0, WARNING = 1, ERROR = 2 };

    static void Log(const std::string& message);
    static void Warning(const std::string& message);
    [[noreturn]] static void Error(const std::string& message);
    static void WriteLog(const std::string& line, int level);

    static void EnableFileLogging(const std::string& fileName);
    static void DisableFileLogging();
    static bool isFileLoggingEnabled();

private:
    static std::ofstream logFile;
    static std::mutex logMutex;
};
