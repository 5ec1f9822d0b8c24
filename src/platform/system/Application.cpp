#include "platform/system/Application.h"

#include <SDL.h>

#include <unistd.h>

#include <cctype>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/base/Log.h"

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

struct LastChances {
    std::vector<std::pair<int, std::function<void()>>> handlers;
    int next = 1;
};
LastChances& TheLastChances() {
    static LastChances l;
    return l;
}

}  // namespace

void Application::Quit() { Engine::RequestQuit(); }

int Application::AddLastChance(std::function<void()> handler) {
    LastChances& l = TheLastChances();
    l.handlers.emplace_back(l.next, std::move(handler));
    return l.next++;
}

void Application::RemoveLastChance(int id) {
    std::erase_if(TheLastChances().handlers, [id](const auto& h) { return h.first == id; });
}

void Application::DieNow(int code) {
    // Taken out first, so a handler that ends up here again does not run twice.
    auto handlers = std::move(TheLastChances().handlers);
    TheLastChances().handlers.clear();
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) it->second();
    _exit(code);
}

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
