#include "platform/system/Application.h"

#include <SDL.h>

#include <cctype>

#include "platform/core/Engine.h"
#include "platform/system/Log.h"

namespace platform {
namespace {

bool SdlOpen(const std::string& url) {
    // SDL hands the URL to the desktop's opener as one argument; no shell parses it.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Error("cannot open " + url + ": " + SDL_GetError());
    return false;
}

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener = SdlOpen;
    return opener;
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The URL as it can be shown in one log line: control characters escaped.
std::string Printable(const std::string& url) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

void Application::Quit() { Engine::RequestQuit(); }

bool Application::quitRequested() { return Engine::quitRequested(); }

bool Application::IsAllowedURL(const std::string& url) {
    // Control characters and spaces have no place in a URL and could smuggle arguments or lines.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    std::string rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // A host is needed: "http://" alone or "http:///path" opens nothing useful.
    return !rest.empty() && rest[0] != '/';
}

bool Application::OpenURL(const std::string& url) {
    if (!IsAllowedURL(url)) {
        Log::Warning("refusing to open URL \"" + Printable(url) + "\": only http and https addresses are opened");
        return false;
    }
    auto& opener = Opener();
    return opener ? opener(url) : false;
}

void Application::SetURLOpener(std::function<bool(const std::string&)> opener) {
    Opener() = opener ? std::move(opener) : std::function<bool(const std::string&)>(SdlOpen);
}

}  // namespace platform
