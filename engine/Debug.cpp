#include "Debug.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

int Debug::logFile = -1;
std::mutex Debug::logMutex;
std::string Debug::logPath;
std::uintmax_t Debug::maxFileBytes = Debug::DEFAULT_MAX_FILE_BYTES;

namespace {

int openForAppend(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

void unlock(int fd) { ::flock(fd, LOCK_UN); }

}  // namespace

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
        if (logFile >= 0) appendToFile(line, false);
    }
    if (level == ERROR) throw std::runtime_error(line);
}

std::string Debug::openingLine(const std::string& path) { return "[LOG] File logging enabled: " + path; }

// One call per line: with O_APPEND the kernel places it whole at the end, even
// while other processes append to the same file.
bool Debug::writeLine(int fd, const std::string& line) {
    char newline = '\n';
    iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {&newline, 1}};
    ssize_t written;
    do written = ::writev(fd, parts, 2);
    while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(line.size() + 1);
}

// Called with logMutex held, so a line never straddles the switch to a new
// file within this process. Other processes are seen only through the file:
// its size decides when it is full, and its identity whether it is still the
// one at the path. `opening` is the run's first line, left out when the file it
// would go to was just started here, headed by that same line.
void Debug::appendToFile(const std::string& line, bool opening) {
    const std::uintmax_t bytes = line.size() + 1;
    bool headed = false;
    // Each round follows a file another process moved aside or replaced
    // meanwhile; after a few the line goes where it stands.
    for (int round = 0; round < 4; ++round) {
        struct stat held;
        if (::fstat(logFile, &held) != 0) break;
        if (held.st_nlink == 0) {  // replaced or removed under us
            if (!reopen(headed)) return;
            continue;
        }
        const auto size = static_cast<std::uintmax_t>(held.st_size);
        if (size == 0 || size + bytes <= maxFileBytes) break;
        const Switch result = switchFullFile(bytes);
        if (result == Switch::Elsewhere) {
            if (!reopen(headed)) return;
            continue;
        }
        headed = result != Switch::Fits;
        break;
    }
    if (!(opening && headed)) writeLine(logFile, line);
}

// Called with logMutex held, on a file found full: it becomes <path>.1 and a
// new file, already headed by the opening line, takes its place and becomes
// logFile. The flock on the full file lets one process among those that found
// it full make the switch; the others then find it gone from the path and
// must not switch again, which would move the new, nearly empty file over the
// full one. A hard link keeps a file at the path throughout, so that nobody
// opening it meanwhile creates a stray one.
Debug::Switch Debug::switchFullFile(std::uintmax_t lineBytes) {
    while (::flock(logFile, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat held, atPath;
    if (::fstat(logFile, &held) != 0 || ::stat(logPath.c_str(), &atPath) != 0 || !sameFile(held, atPath)) {
        unlock(logFile);
        return Switch::Elsewhere;
    }
    // Restarted meanwhile by a process that could not switch.
    if (static_cast<std::uintmax_t>(held.st_size) + lineBytes <= maxFileBytes) {
        unlock(logFile);
        return Switch::Fits;
    }

    const std::string old = logPath + ".1";
    const std::string next = logPath + ".new." + std::to_string(::getpid());
    const std::string opening = openingLine(logPath);
    int error = 0;
    errno = 0;
    const int fresh = ::open(next.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fresh < 0 || !writeLine(fresh, opening)) {
        error = errno ? errno : EIO;
    } else {
        ::unlink(old.c_str());
        if (::link(logPath.c_str(), old.c_str()) != 0 && ::rename(logPath.c_str(), old.c_str()) != 0) error = errno;
        else if (::rename(next.c_str(), logPath.c_str()) != 0) error = errno;
    }
    if (error == 0) {
        unlock(logFile);
        ::close(logFile);
        logFile = fresh;
        return Switch::Done;
    }

    if (fresh >= 0) {
        ::close(fresh);
        ::unlink(next.c_str());
    }
    // A log that cannot be moved aside is started afresh: it stays bounded.
    std::cerr << "[DEBUG ERROR] Failed to keep the old log as " << old << ": " << std::strerror(error) << std::endl;
    if (::ftruncate(logFile, 0) == 0) writeLine(logFile, opening);
    unlock(logFile);
    return Switch::Restarted;
}

// Called with logMutex held: moves on to the file now at the path. One
// created here, the old one having been removed, is headed like any new file.
bool Debug::reopen(bool& headed) {
    ::close(logFile);
    headed = false;
    logFile = openForAppend(logPath);
    if (logFile < 0) {
        std::cerr << "[DEBUG ERROR] Failed to open log file: " << logPath << std::endl;
        return false;
    }
    struct stat st;
    if (::fstat(logFile, &st) == 0 && st.st_size == 0) headed = writeLine(logFile, openingLine(logPath));
    return true;
}

void Debug::EnableFileLogging(const std::string& fileName) {
    const std::string path = "logs/" + fileName;
    const std::string opening = openingLine(path);
    std::lock_guard<std::mutex> lock(logMutex);
    if (logFile >= 0) ::close(logFile);
    logPath = path;
    logFile = openForAppend(path);
    if (logFile < 0) {
        std::cerr << "[DEBUG ERROR] Failed to open log file: " << path << std::endl;
        return;
    }
    // A file too full for the opening line moves aside now, so that the new
    // one starts with that line rather than with it twice.
    appendToFile(opening, true);
    std::cout << opening << std::endl;
}

void Debug::DisableFileLogging() {
    if (!isFileLoggingEnabled()) return;
    Log("File logging disabled.");
    std::lock_guard<std::mutex> lock(logMutex);
    if (logFile >= 0) ::close(logFile);
    logFile = -1;
}

bool Debug::isFileLoggingEnabled() {
    std::lock_guard<std::mutex> lock(logMutex);
    return logFile >= 0;
}

void Debug::SetMaxFileBytes(std::uintmax_t bytes) {
    std::lock_guard<std::mutex> lock(logMutex);
    maxFileBytes = bytes;
}
