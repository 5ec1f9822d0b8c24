#pragma once
// Scripted input: one event per line, `FRAME EVENT ARGS...`, `#` starts a comment. The whole file is
// read before the run, so a bad line is a usage error before anything happens.
#include <map>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

class InputScript {
public:
    // False with `error` ("FILE:LINE: ...") on the first bad line.
    bool Parse(const std::string& text, const std::string& fileName, std::string& error);
    // Only a regular file of at most kMaxFileBytes.
    bool ReadFile(const std::string& path, std::string& error);
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // The events of this frame (1 = the first), in file order.
    const std::vector<InputEvent>& EventsFor(long frame) const;
    size_t size() const { return count_; }
    // The frame of the last scripted event (0: none).
    long lastFrame() const { return byFrame_.empty() ? 0 : byFrame_.rbegin()->first; }

private:
    std::map<long, std::vector<InputEvent>> byFrame_;
    size_t count_ = 0;
};

}  // namespace platform
