#pragma once
// `folio run`: opens a comic and runs the frame loop, windowed or headless.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct RunSettings {
    std::string comicDir;
    bool headless = false;
    long frames = 0;  // 0: until quit (or the window closes)
    double dt = 0;    // 0: real time (headless: 1/60)
    std::string scene;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::string device = "desktop";
    std::string dataDir;
    std::string inputFile;
    std::string traceFile;
    std::vector<std::string> watch;
    std::vector<std::string> screenshots;
    std::string audioOut;
    double maxFps = 0;  // 0: the display's pace (vsync, else its refresh rate); headless: unpaced
    std::string language;  // --lang: instead of the system language
    // --reload, --hud: the author's tools on for this run, whatever the stored settings say.
    bool reload = false;
    bool hud = false;
    // --motion full|reduced|still: the motion mode for this run, whatever the stored preference says; empty
    // keeps the stored one.
    std::string motion;
    // Reading options for this run only, whatever the stored reading preferences say (none: as stored).
    std::optional<bool> soundCaptions;  // --sound-captions
    // A tool that records the reading as a reader sees it (export): the reader's overlays (sound captions)
    // are drawn though it drives the comic itself.
    bool recordsReading = false;
    // --auto-read: hands-free reading on (kept in the reading preferences, as the options switch keeps it).
    bool autoRead = false;
    // --voice: self-voicing on for this run, whatever the reading preferences say.
    bool voice = false;
    // Tools that drive the comic themselves: called after every frame; false ends the run.
    std::function<bool(long frame)> driver;
    // Called once the frame loop has ended, while the graphics are still open (a tool's last read-backs).
    std::function<void()> afterReading;
    // The mixed sound, handed over in lockstep with the frames as --audio-out writes it (a video encoder),
    // at this rate; false from it stops the handing.
    std::function<bool(const float* interleavedStereo, int64_t frames)> audioSink;
    int audioRate = 44100;
};

// Exit code: 0 success; 1 the comic cannot be opened, or an output (trace, screenshot, --audio-out) could
// not be written whole; 2 usage error (bad input script, a trace that cannot be created, two outputs in one
// file, a --data-dir that is no writable folder), found before the comic opens.
int RunComic(const RunSettings& settings);

}  // namespace cli
