#pragma once
// Diagnostic lines to stderr and, optionally, a file. No behaviour may depend on what is logged.
#include <functional>
#include <string>

namespace platform {

class Log {
public:
    // Debug lines (per-frame diagnostics) are written only where the level admits them.
    enum class Level { Debug, Info, Warning, Error };

    static void Debug(const std::string& line);
    // Whether a debug line would go anywhere: callers skip building per-frame lines otherwise.
    static bool DebugEnabled();
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static void Write(Level level, const std::string& line);

    // Also append every line to this file ("" stops).
    static void SetFile(const std::string& path);
    // Lines below this level are not written to stderr (the file and the observer still get them).
    static void SetConsoleLevel(Level level);
    // Tests listen to the log through this; pass nullptr to stop.
    static void SetObserver(std::function<void(Level, const std::string&)> observer);
};

}  // namespace platform
