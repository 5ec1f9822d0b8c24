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
};

}  // namespace platform
