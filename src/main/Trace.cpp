#include "main/Trace.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/system/Log.h"

namespace folio {

bool Trace::Open(const std::string& path, const std::vector<std::string>& specs) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return false;
    watches_.clear();
    for (auto& s : specs) {
        watches_.emplace_back(s);
        // Once, at the start: every line of the trace would read null for it.
        if (const std::string problem = watches_.back().Problem(); !problem.empty())
            platform::Log::Warning("--watch " + s + ": names nothing: " + problem + "; it traces as null");
    }
    nlohmann::ordered_json header;
    header["folio-trace"] = 1;
    header["watch"] = specs;
    out_ << header.dump() << '\n' << std::flush;
    return static_cast<bool>(out_);
}

void Trace::WriteFrame(bool presented) {
    if (!out_.is_open()) return;
    using platform::Time;
    nlohmann::ordered_json line;
    line["frame"] = Time::frameCount;
    line["time"] = Time::time;
    line["unscaledTime"] = Time::unscaledTime;
    line["scene"] = platform::SceneManager::ActiveSceneName();
    line["timeScale"] = Time::timeScale;
    line["actionMap"] = platform::Input::activeActionMapName();
    line["cursorVisible"] = platform::Input::cursorVisible();
    line["presented"] = presented;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (auto& w : watches_) values[w.spec()] = nlohmann::ordered_json(w.Read());
    line["values"] = std::move(values);
    // Invalid UTF-8 in content strings must not end the run.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
}

}  // namespace folio
