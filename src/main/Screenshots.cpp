/*
 * Keeps a queue of screenshot requests keyed by frame number: Add parses and queues them,
 * AfterFrame saves and removes those due at the frame it is given, and Pending lists what is left.
 */
#include "main/Screenshots.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/render/Graphics.h"
#include "platform/base/Log.h"

namespace cli {

bool Screenshots::Add(const std::string& spec, std::string& error) {
    // The first colon splits, so the file part may hold more of them: "12:C:/a.png" gives frame 12
    // and "C:/a.png".
    const size_t colon = spec.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == spec.size()) {
        error = "--screenshot expects N:FILE.png, got \"" + spec + "\"";
        return false;
    }
    const std::string n = spec.substr(0, colon);
    errno = 0;
    char* end = nullptr;
    const long long frame = std::strtoll(n.c_str(), &end, 10);
    // The number must fill the whole text, so "12x" is refused; errno, cleared above, catches
    // overflow.
    if (end != n.c_str() + n.size() || errno == ERANGE || frame < 1) {
        error = "--screenshot expects a frame number of 1 or more before the colon, got \"" + n + "\"";
        return false;
    }
    due_.emplace(static_cast<long>(frame), spec.substr(colon + 1));
    return true;
}

bool Screenshots::AfterFrame(long frame) {
    bool ok = true;
    auto [first, last] = due_.equal_range(frame);
    for (auto it = first; it != last; ++it) {
        const std::filesystem::path file(it->second);
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        if (!platform::Graphics::SaveScreenshot(it->second)) {
            platform::Log::Error("screenshot of frame " + std::to_string(frame) + " could not be written to " +
                                 it->second);
            ok = false;
        }
    }
    // Shots that failed are dropped too, so they are not retried and Pending does not list them.
    due_.erase(first, last);
    return ok;
}

std::vector<std::string> Screenshots::Pending() const {
    std::vector<std::string> out;
    for (auto& [frame, file] : due_) out.push_back(std::to_string(frame) + ":" + file);
    return out;
}

}  // namespace cli
