#include "Debug.h"

#include <iostream>
#include <stdexcept>

std::ofstream Debug::logFile;
std::mutex Debug::logMutex;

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
        if (logFile.is_open()) logFile << line << std::endl;
    }
    if (level == ERROR) throw std::runtime_error(line);
}

void Debug::EnableFileLogging(const std::string& fileName) {
    const std::string path = "logs/" + fileName;
    {
        std::lock_guard<std::mutex> lock(logMutex);
        if (logFile.is_open()) logFile.close();
        logFile.open(path, std::ios::out | std::ios::app);
        if (!logFile.is_open()) {
            std::cerr << "[DEBUG ERROR] Failed to open log file: " << path << std::endl;
            return;
        }
    }
    Log("File logging enabled: " + path);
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
