#include "main/RunCommand.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/author/AuthorOverlay.h"
#include "app/voice/SelfVoicing.h"
#include "app/author/AuthorTools.h"
#include "app/display/ReaderTextStyle.h"
#include "app/save/BacklogFile.h"
#include "app/save/Bookmarks.h"
#include "app/save/ReadingPreferences.h"
#include "folio/captions/SoundCaptionOverlay.h"
#include "app/input/ReaderBindings.h"
#include "platform/input/InputScript.h"
#include "main/LiveReload.h"
#include "main/Screenshots.h"
#include "main/Trace.h"
#include "platform/FrameServices.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioPrefetch.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/Comic.h"
#include "platform/content/ImageFiles.h"
#include "platform/content/YamlFile.h"
#include "platform/core/Engine.h"
#include "platform/content/ContentScenes.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/content/ImagePrefetch.h"
#include "platform/core/ScopeExit.h"
#include "folio/render/RenderPathSetup.h"
#include "platform/render/Graphics.h"
#include "platform/system/Application.h"
#include "platform/system/Device.h"
#include "platform/system/Display.h"
#include "platform/system/Files.h"
#include "platform/base/Log.h"
#include "platform/system/Prefs.h"
#include "platform/window/Window.h"

namespace cli {
namespace {

// Names other than the three tested, including "desktop", give Desktop.
platform::DeviceType DeviceFromName(const std::string& name) {
    if (name == "handheld") return platform::DeviceType::Handheld;
    if (name == "console") return platform::DeviceType::Console;
    if (name == "unknown") return platform::DeviceType::Unknown;
    return platform::DeviceType::Desktop;
}

void Usage(const std::string& message) { std::cerr << "folio run: " << message << "\n"; }

// Takes the scripted pauses out of a frame's events and waits out each: a line on standard input (or its
// end) goes on. The line on standard output tells a script that drives the run that it may change the
// comic's files now. True when the frame paused.
bool WaitOutPauses(std::vector<platform::InputEvent>& events) {
    const auto isPause = [](const platform::InputEvent& e) { return e.kind == platform::InputEvent::Kind::Pause; };
    const auto pauses = std::count_if(events.begin(), events.end(), isPause);
    if (pauses == 0) return false;
    std::erase_if(events, isPause);
    for (long i = 0; i < pauses; ++i) {
        std::cout << "folio: paused before frame " << platform::Time::frameCount << "; a line on standard input goes on"
                  << std::endl;
        std::string line;
        if (!std::getline(std::cin, line)) break;
    }
    return true;
}

// Two names of one file: alike once absolute and normal (through the links of folders that exist), or
// one file on disk (a hard link, a symbolic one). /dev/null takes any number of outputs and loses nothing.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // By device and inode: std::filesystem::equivalent refuses devices such as /dev/full.
    const auto inode = [](const std::string& path) -> std::optional<std::pair<dev_t, ino_t>> {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return std::nullopt;
        return std::make_pair(st.st_dev, st.st_ino);
    };
    const auto ia = inode(a), ib = inode(b);
    if (ia && ia == inode("/dev/null")) return false;
    if (ia && ib) return ia == ib;
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ea), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    return !ea && !eb && ca == cb;
}

// Every file the run writes (and the script it reads, which a trace must not overwrite) is one file each:
// two outputs in one file would interleave or overwrite each other. The message names the clash.
std::string FileClash(const RunSettings& s) {
    std::vector<std::pair<std::string, std::string>> files;  // option as written, file
    if (!s.inputFile.empty()) files.emplace_back("--input " + s.inputFile, s.inputFile);
    if (!s.traceFile.empty()) files.emplace_back("--trace " + s.traceFile, s.traceFile);
    if (!s.audioOut.empty()) files.emplace_back("--audio-out " + s.audioOut, s.audioOut);
    for (const std::string& spec : s.screenshots)
        files.emplace_back("--screenshot " + spec, spec.substr(spec.find(':') + 1));
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t j = i + 1; j < files.size(); ++j)
            if (SameFile(files[i].second, files[j].second))
                return files[i].first + " and " + files[j].first + " name the same file";
    return {};
}

// A headless run without --data-dir is a test or a tool, not the reader: it gets a fresh data folder of
// its own, gone when the run ends, and never reads or moves the reader's real save.
class ScratchDataDirectory {
public:
    ScratchDataDirectory() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "folio-data-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDataDirectory() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDataDirectory(const ScratchDataDirectory&) = delete;
    ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// What outlives the reading: the trace, closed after everything else, the scratch data folder, removed
// after that, and whether the outputs written on the way reached their files.
struct RunOutcome {
    Trace trace;
    std::optional<ScratchDataDirectory> scratch;
    bool shotsOk = true;
    bool audioOk = true;
};

// Opens the comic and every service, reads it and closes them again. An exit code when it ended before
// the reading, for something that could not open.
std::optional<int> OpenAndRead(const RunSettings& s, const platform::InputScript& script, Screenshots& shots, RunOutcome& run);

}  // namespace

int RunComic(const RunSettings& s) {
    // Everything that can be a usage error is checked before the comic opens.
    platform::InputScript script;
    std::string error;
    if (!s.inputFile.empty() && !script.ReadFile(s.inputFile, error)) {
        Usage(error);
        return 2;
    }
    Screenshots shots;
    for (auto& spec : s.screenshots)
        if (!shots.Add(spec, error)) {
            Usage(error);
            return 2;
        }
    if (const std::string clash = FileClash(s); !clash.empty()) {
        Usage(clash);
        return 2;
    }
    // Saves and preferences written into something that is no folder would be lost without a word.
    if (!s.dataDir.empty() && !platform::Files::PrepareWritableDirectory(s.dataDir, error)) {
        Usage("--data-dir " + s.dataDir + ": " + error);
        return 2;
    }

    RunOutcome run;
    if (const std::optional<int> failed = OpenAndRead(s, script, shots, run)) return *failed;
    bool traceOk = true;
    if (run.trace.isOpen()) {
        const bool cutEarlier = !run.trace.ok();  // said when it happened
        traceOk = run.trace.Close();
        if (!traceOk && !cutEarlier) platform::Log::Error("--trace " + run.trace.error());
    }
    // Output that did not reach its file fails the run, each file named above.
    return run.shotsOk && run.audioOk && traceOk ? 0 : 1;
}

namespace {

std::optional<int> OpenAndRead(const RunSettings& s, const platform::InputScript& script, Screenshots& shots, RunOutcome& run) {
    // What opens is closed on every way out, and only what opened. The guards close from the last
    // declared up: the sound, the preferences (saved once the reading began), the prefetchers, the
    // graphics, the comic.
    platform::ScopeExit closeComic, closeGraphics, stopPrefetch, savePrefs, closeAudio;
    std::string error;
    if (!platform::Comic::Open(s.comicDir, error)) {
        std::cerr << "folio: " << error << "\n";
        return 1;
    }
    closeComic.Set([] { platform::Comic::Close(); });
    const platform::ComicInfo& comic = platform::Comic::current();
    const std::string startScene = s.scene.empty() ? comic.firstScene : s.scene;
    if (!platform::SceneManager::source()->HasScene(startScene)) {
        const platform::ContentScenes scenes(comic.root);
        const std::string problem = scenes.Problem(startScene);
        std::cerr << "folio: " << (comic.root / "scenes" / (startScene + ".yaml")).string() << ": "
                  << (problem == "is missing" || problem.empty() ? "no such scene" : problem)
                  << (startScene.empty() ? " (comic.yaml names no firstScene)" : "") << " ("
                  << scenes.ExistingScenesText() << ")\n";
        return 1;
    }

    Trace& trace = run.trace;
    if (!s.traceFile.empty() && !trace.Open(s.traceFile, s.watch)) {
        // A name that cannot be opened is the caller's mistake; a header the disk refuses is a failed write.
        const bool opened = trace.isOpen();
        if (opened)
            std::cerr << "folio: --trace " << trace.error() << ": cannot write the trace\n";
        else
            Usage("--trace " + trace.error() + ": cannot write the trace");
        trace.Close();
        return opened ? 1 : 2;
    }

    // Headless runs never open a real device: they are silent, or render into --audio-out.
    platform::AudioConfig audio;
    audio.output = !s.audioOut.empty() || s.audioSink ? platform::AudioConfig::Output::Loopback
                   : s.headless        ? platform::AudioConfig::Output::Null
                                       : platform::AudioConfig::Output::Device;
    audio.wavFile = s.audioOut;
    audio.sink = s.audioSink;
    audio.sampleRate = s.audioRate;
    bool wavCreated = false;
    if (!platform::Audio::Open(audio, &wavCreated))  // the WAV file cannot be written (logged)
        return wavCreated ? 1 : 2;  // refused writes are a failed output; a name that cannot be made, usage
    closeAudio.Set([&run] { run.audioOk = platform::Audio::Close(); });

    std::optional<ScratchDataDirectory>& scratch = run.scratch;
    if (s.dataDir.empty() && s.headless) {
        scratch.emplace();
        if (scratch->path().empty()) {
            std::cerr << "folio: cannot make a temporary data directory; give one with --data-dir\n";
            return 1;
        }
        platform::Files::SetDataDirectory(scratch->path());
    } else if (!s.dataDir.empty()) {
        platform::Files::SetDataDirectory(s.dataDir);
    } else {
        platform::Files::UseDefaultDataDirectory(comic.organization, comic.application);
    }
    platform::Prefs::Open(platform::Files::dataDirectory());
    ReadingPreferences::Load();
    if (s.autoRead && !s.driver && !ReadingPreferences::Current().autoRead) {
        ReadingPreferences p = ReadingPreferences::Current();
        p.autoRead = true;
        ReadingPreferences::Store(p);
    }
    // Before the first scene makes its action set, which takes the reader's own controls.
    ReaderBindings::Load();
    // The reader's own files beside the save: what was read, and the bookmarks.
    BacklogFile::LoadOnce();
    Bookmarks::Load();
    if (s.soundCaptions) {
        ReadingPreferences preferences = ReadingPreferences::Current();
        preferences.soundCaptions = *s.soundCaptions;
        ReadingPreferences::UseForThisRun(preferences);
    }
    // The author's tools belong to a reading, not to a tool that drives the comic (thumbnails).
    const bool authorTools = !s.driver;
    if (authorTools && s.reload) AuthorTools::OverrideReload(true);
    if (authorTools && s.hud) AuthorTools::OverrideHud(true);
    // --motion for this run; a tool that draws the comic for its author (thumbnails) draws it as authored.
    if (const auto motion = Inkwell::Folio::ReaderMotion::FromName(s.motion))
        ReadingPreferences::OverrideMotion(*motion);
    else if (s.driver)
        ReadingPreferences::OverrideMotion(Inkwell::Folio::MotionMode::Full);
    const bool reload = authorTools && AuthorTools::reload();

    // A start scene that cannot be read as a scene would open on a black screen: without live reload the
    // comic cannot be opened; with it, the error shows until the file is fixed.
    const std::filesystem::path startFile = comic.root / "scenes" / (startScene + ".yaml");
    std::optional<platform::ContentError> startFault = platform::content::SceneFileFault(startFile, comic.root, startFile.string());
    if (startFault && !reload) {
        std::cerr << "folio: " << startFault->ToString() << " (the start scene cannot be read)\n";
        return 1;
    }
    if (startFault)
        startFault = platform::content::SceneFileFault(startFile, comic.root, platform::content::DisplayName(startFile, comic.root));

    platform::Device::SetType(DeviceFromName(s.device));
    if (!s.language.empty()) platform::Device::SetSystemLanguage(s.language);
    platform::Display::Reset(s.screenWidth, s.screenHeight);

    // The first scene's images and sounds are read while the window and GL start (those the first frame
    // does not take are dropped after it).
    platform::ImagePrefetch::Start(
        [file = startFile, root = comic.root] { return platform::content::ImageFilesNamedIn(file, root); });
    platform::AudioPrefetch::Start(
        [file = startFile, root = comic.root] { return platform::content::SoundFilesNamedIn(file, root); });
    stopPrefetch.Set([] {
        platform::ImagePrefetch::Stop();
        platform::AudioPrefetch::Stop();
    });

    platform::GraphicsConfig config;
    config.headless = s.headless;
    config.screenWidth = s.screenWidth;
    config.screenHeight = s.screenHeight;
    config.title = comic.title;
    config.comicRoot = comic.root.string();
    config.readsScreenBack = !s.screenshots.empty() || static_cast<bool>(s.driver);
    // A window that cannot open ends the run (a reader would see nothing); headless, a run without
    // graphics still steps the comic and writes its trace. Open leaves nothing open when it fails.
    if (!platform::Window::Open(config)) {
        if (!s.headless) {
            std::cerr << "folio: no window could be opened (see above); nothing was read\n";
            return 1;
        }
        platform::Log::Error("graphics could not be opened; running without drawing");
    }
    closeGraphics.Set([] { platform::Window::Close(); });
    Inkwell::Folio::ConfigureRenderPath();
    // A headless run has no browser to hand pages to: it says which page it would open.
    if (s.headless)
        platform::Application::SetURLOpener([](const std::string& url) {
            platform::Log::Info("open URL: " + url);
            return true;
        });

    const double dt = s.dt > 0 ? s.dt : (s.headless ? 1.0 / 60.0 : 0.0);
    platform::Engine engine(dt);
    // A tool that drives the comic (thumbnails) changes it from outside the frame: every frame draws.
    engine.drawOnDemand = !s.driver;
    if (!s.headless || s.maxFps > 0)
        engine.pacer.Configure(s.maxFps, platform::Window::vsyncReported(), platform::Window::refreshRate());
    bool prefetching = true;
    bool driverDone = false;
    platform::FrameServices services;
    services.input = true;
    std::unique_ptr<LiveReload> live;
    // Sounds show their captions for readers who cannot hear them, when the reader asks for them.
    if (!s.driver || s.recordsReading) {
        Inkwell::Folio::SoundCaptionOverlay::Install();
        // The reader's text size, face and contrast on the menus' words too.
        ReaderTextStyle::Install();
        // And the comic and its menus are read aloud for readers who cannot see them, when they ask.
        SelfVoicing::Install();
        if (s.voice) SelfVoicing::ForceOn();
    }
    if (authorTools) {
        AuthorOverlay::Install();
        live = std::make_unique<LiveReload>(comic.root);
        if (startFault) live->WaitForStartScene(startScene, *startFault);
    }
    services.events = [&script, &live] {
        std::vector<platform::InputEvent> events = script.EventsFor(platform::Time::frameCount);
        const bool paused = WaitOutPauses(events);
        if (live) live->BeforeFrame(paused);
        return events;
    };
    services.windowEvents = true;
    services.restOnWindow = !s.headless;
    services.audio = true;
    services.Drawing();
    // Images only the old scene showed go with it; the new scene's are loaded and warmed by now.
    services.dropUnusedOnSceneChange = true;
    services.afterFrame = [&] {
        if (live) live->AfterFrame();
        trace.WriteFrame(engine.presented() && platform::FrameDraws());
        // The first picture has taken what it needed; images of later pages load when they are shown,
        // rather than being held decoded until then.
        if (prefetching && engine.presented()) {
            platform::ImagePrefetch::Stop();
            platform::AudioPrefetch::Stop();
            prefetching = false;
        }
        run.shotsOk &= shots.AfterFrame(platform::Time::frameCount);
        if (s.driver && !s.driver(platform::Time::frameCount)) driverDone = true;
        // Frame numbers are the clock of a scripted run (a frame limit, scripted input, screenshots, a
        // driver): it runs frame after frame to reach them, drawing only what changes.
        const long frame = platform::Time::frameCount;
        if (s.frames > 0 || script.lastFrame() > frame || shots.lastFrame() > frame || s.driver)
            platform::FrameDemand::KeepRunning();
    };
    platform::WireFrameServices(engine, services);

    if (!startFault) platform::SceneManager::LoadSceneAsync(startScene);
    // What the reader changed while reading is kept once the run is over.
    savePrefs.Set([] { platform::Prefs::Save(); });
    engine.Run(s.frames, [&] { return platform::Application::quitRequested() || driverDone; });

    if (s.afterReading) s.afterReading();
    for (auto& pending : shots.Pending())
        platform::Log::Warning("screenshot " + pending + " not taken: the run ended before that frame");

    // The reader is done: the window goes now, not after the durable writes of the guards (each waits for
    // the disk, which takes long on a busy one).
    platform::Window::Hide();
    platform::Engine::SendApplicationQuit();
    platform::SceneManager::UnloadAll();
    return std::nullopt;
}

}  // namespace

}  // namespace cli
