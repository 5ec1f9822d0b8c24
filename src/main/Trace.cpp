/*
 * Streams a run's state as JSON, one object to a line, through out_. Open writes the header and
 * fills watches_, which WriteFrame then reads afresh for each line; without an open file
 * WriteFrame does nothing.
 */
#include "main/Trace.h"

#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/base/Log.h"

namespace cli {

// A spec that names nothing only warns and keeps its watch, so Open can still succeed.
bool Trace::Open(const std::string& path, const std::vector<std::string>& specs) {
    if (!out_.Open(path)) return false;
    watches_.clear();
    for (auto& s : specs) {
        watches_.emplace_back(s);
        // Once, at the start: every line of the trace would read null for it.
        if (const std::string problem = watches_.back().Problem(); !problem.empty())
            platform::Log::Warning("--watch " + s + ": names nothing: " + problem + "; it traces as null");
    }
    // ordered_json keeps the keys in the order they are set here; plain json would sort them.
    nlohmann::ordered_json header;
    header["folio-trace"] = 1;
    header["watch"] = specs;
    return out_.Write(header.dump() + '\n');
}

void Trace::WriteFrame(bool presented) {
    // Once a write has failed, ok() stops later frames from logging the error again.
    if (!out_.isOpen() || !out_.ok()) return;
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
    // Starts as an object so that a trace without watches gets {} here, not null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // Keyed by spec: one given twice appears once here, though the header lists both.
    for (auto& w : watches_) values[w.spec()] = nlohmann::ordered_json(w.Read());
    line["values"] = std::move(values);
    // Invalid UTF-8 in content strings must not end the run.
    if (!out_.Write(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n'))
        platform::Log::Error("--trace " + out_.error() + "; the trace stops before frame " +
                             std::to_string(Time::frameCount));
}

bool Trace::Close() { return out_.Close(); }

}  // namespace cli
