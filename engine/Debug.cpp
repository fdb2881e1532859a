#include "Debug.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

std::ofstream Debug::logFile;
std::mutex Debug::logMutex;
std::string Debug::logPath;
std::uintmax_t Debug::fileBytes = 0;
std::uintmax_t Debug::maxFileBytes = Debug::DEFAULT_MAX_FILE_BYTES;

void Debug::Log(const std::string& message) { WriteLog("[LOG] " + message, LOG); }

void Debug::Warning(const std::string& message) { WriteLog("[WARNING] " + message, WARNING); }

void Debug::Error(const std::string& message) {
    const std::string line = "[ERROR] " + message;
    WriteLog(line, ERROR);
    throw std::runtime_error(line);
}

void Debug::WriteLog(const std::string& line, int level) {
    {
        // The scene-load path and the frame loop may log from different threads.
        std::lock_guard<std::mutex> lock(logMutex);
        std::cout << line << std::endl;
        if (logFile.is_open()) appendToFile(line);
    }
    if (level == ERROR) throw std::runtime_error(line);
}

std::string Debug::openingLine(const std::string& path) { return "[LOG] File logging enabled: " + path; }

// Called with logMutex held, so a line never straddles the switch to a new file.
void Debug::appendToFile(const std::string& line) {
    const std::uintmax_t bytes = line.size() + 1;
    if (fileBytes > 0 && fileBytes + bytes > maxFileBytes) {
        moveFileAside();
        if (!logFile.is_open()) return;
        const std::string header = openingLine(logPath);
        logFile << header << std::endl;
        fileBytes = header.size() + 1;
    }
    logFile << line << std::endl;
    fileBytes += bytes;
}

// Called with logMutex held: the full file becomes <path>.1 and an empty one opens.
void Debug::moveFileAside() {
    logFile.close();
    std::error_code ec;
    std::filesystem::rename(logPath, logPath + ".1", ec);
    // A log that cannot be moved aside is started afresh: it stays bounded.
    if (ec) std::cerr << "[DEBUG ERROR] Failed to keep the old log as " << logPath << ".1: " << ec.message() << std::endl;
    logFile.open(logPath, ec ? std::ios::out | std::ios::trunc : std::ios::out | std::ios::app);
    fileBytes = 0;
    if (!logFile.is_open()) std::cerr << "[DEBUG ERROR] Failed to open log file: " << logPath << std::endl;
}

void Debug::EnableFileLogging(const std::string& fileName) {
    const std::string path = "logs/" + fileName;
    const std::string opening = openingLine(path);
    {
        std::lock_guard<std::mutex> lock(logMutex);
        if (logFile.is_open()) logFile.close();
        logPath = path;
        logFile.open(path, std::ios::out | std::ios::app);
        if (!logFile.is_open()) {
            std::cerr << "[DEBUG ERROR] Failed to open log file: " << path << std::endl;
            return;
        }
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        fileBytes = ec ? 0 : size;
        // A file too full for the opening line moves aside now, so that the
        // new one starts with that line rather than with it twice.
        if (fileBytes > 0 && fileBytes + opening.size() + 1 > maxFileBytes) moveFileAside();
    }
    WriteLog(opening, LOG);
}

void Debug::DisableFileLogging() {
    if (!isFileLoggingEnabled()) return;
    Log("File logging disabled.");
    std::lock_guard<std::mutex> lock(logMutex);
    logFile.close();
}

bool Debug::isFileLoggingEnabled() {
    std::lock_guard<std::mutex> lock(logMutex);
    return logFile.is_open();
}

void Debug::SetMaxFileBytes(std::uintmax_t bytes) {
    std::lock_guard<std::mutex> lock(logMutex);
    maxFileBytes = bytes;
}
