#pragma once
// The application as a whole: quitting, the system browser, the authoring environment flag.
#include <functional>
#include <string>

namespace platform {

class Application {
public:
    static void Quit();
    static bool quitRequested();
    // Opens an http or https URL in the system browser; any other scheme is refused (false, log line).
    static bool OpenURL(const std::string& url);
    static bool IsAllowedURL(const std::string& url);
    // Tests and headless runs replace the opener; the default goes through SDL.
    static void SetURLOpener(std::function<bool(const std::string&)> opener);
    // Never true in this program: there is no authoring environment at run time.
    static bool isEditor() { return false; }

    // Work that must still be done when the process is ended from under the reader, with no orderly quit
    // (its display went away): each handler runs once, newest first, before the process exits.
    static int AddLastChance(std::function<void()> handler);
    static void RemoveLastChance(int id);
    // Runs the last-chance handlers and ends the process with `code`, without unwinding anything else.
    [[noreturn]] static void DieNow(int code);
};

}  // namespace platform
