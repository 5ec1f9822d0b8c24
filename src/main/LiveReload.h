#pragma once
// Live preview for `folio run --reload` (or the stored setting): the comic's content files are looked at
// every kPollSeconds of the run's own clock (so a run with --dt looks at known frames), and when one has
// changed the templates and text style sets are read again and the running scene is loaded again in
// place, the reader kept on their step. A scene file that does not parse is not loaded: its first error
// shows over the last good picture until the file is fixed. After every load, the content errors of what
// was read (the scene, its style sets, templates and locale texts) show on screen the same way.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "main/ContentWatcher.h"
#include "platform/reflect/LoadContext.h"

namespace cli {

// The overlay's text for a list of content errors: a heading, the first error, how many more.
std::string ErrorOverlayText(const std::vector<platform::ContentError>& errors);

class LiveReload {
public:
    static constexpr double kPollSeconds = 0.25;

    explicit LiveReload(std::filesystem::path comicRoot);

    // The start scene could not be read: nothing loads until its file is fixed; the error shows meanwhile.
    void WaitForStartScene(const std::string& name, const platform::ContentError& fault);

    // At the start of a frame, before its scene load: looks at the files when a look is due (at once with
    // `now`, after a scripted pause) and asks for the load the changes call for.
    void BeforeFrame(bool now);
    // At the end of a frame: after a load, shows the content errors of what was read, or clears them.
    void AfterFrame();

private:
    bool on() const;
    void Reload();

    std::filesystem::path root_;
    ContentWatcher watcher_;
    bool watching_ = false;
    double nextLook_ = 0;
    bool reloadWanted_ = false;    // files changed while a load could not be asked for yet
    std::string waitingScene_;     // the start scene, not loaded yet: its file did not parse
    bool collectErrors_ = false;   // the frame's load is one the overlay reports on
    const void* sceneSeen_ = nullptr;
};

}  // namespace cli
