/*
 * Sends each diagnostic line to up to three places: stderr, an optional file and an optional
 * observer. The level methods all go through Write, which reads one process-wide state that the
 * setters change, so a new setting applies from the next line on.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace platform {
namespace {
struct LogState {
    std::ofstream file;
    Log::Level consoleLevel = Log::Level::Info;
    std::function<void(Log::Level, const std::string&)> observer;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(Log::Level level) {
    switch (level) {
        case Log::Level::Debug: return "debug: ";
        case Log::Level::Info: return "";
        case Log::Level::Warning: return "warning: ";
        case Log::Level::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Debug(const std::string& line) { Write(Level::Debug, line); }
bool Log::DebugEnabled() {
    const LogState& s = State();
    return s.consoleLevel == Level::Debug || s.observer;
}
void Log::Info(const std::string& line) { Write(Level::Info, line); }
void Log::Warning(const std::string& line) { Write(Level::Warning, line); }
void Log::Error(const std::string& line) { Write(Level::Error, line); }

void Log::Write(Level level, const std::string& line) {
    LogState& s = State();
    if (level >= s.consoleLevel) std::cerr << Prefix(level) << line << '\n';
    // With the console at Error, an Info line still reaches the file but a Debug line does not.
    // The flush hands each line to the system at once.
    if (s.file.is_open() && (level != Level::Debug || s.consoleLevel == Level::Debug))
        s.file << Prefix(level) << line << '\n' << std::flush;
    if (s.observer) s.observer(level, line);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    // Opening a stream that is still open fails, so the old file is closed first.
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::SetConsoleLevel(Level level) { State().consoleLevel = level; }

void Log::SetObserver(std::function<void(Level, const std::string&)> observer) {
    State().observer = std::move(observer);
}

}  // namespace platform
