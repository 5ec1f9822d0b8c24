#include "main/ThumbnailsCommand.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>

#include "app/menus/InGameMenu.h"
#include "app/scenes/FadeIn.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/menu/FolioThumbnailMenu.h"
#include "main/RunCommand.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Graphics.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using Inkwell::Folio::FolioCore;
using Inkwell::Folio::FolioScene;

// Frames each step is given before its picture is taken: the start of every page switched on, captions
// laid out, the pictures of the frame before gone.
constexpr int kSettleFrames = 6;
// The chapter's start sequence must have run by then (its delay is a second or two).
constexpr long kMaxStartFrames = 60 * 30;

// A signal that ends the walk: set by the handler, seen after the frame it arrived in, so that the
// temporary data folder is removed (not from inside the handler, where nothing of that is safe).
volatile std::sig_atomic_t g_signal = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnEndingSignal(int sig) {
    // A second signal does not wait for the walk: the default action, at once.
    if (g_signal != 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_signal = sig;
}

// Handlers in place for the walk; installed before the run opens its window, so SDL (which leaves a
// handler it finds) does not turn the signals into a quit that would look like a finished walk.
class EndingSignals {
public:
    EndingSignals() {
        g_signal = 0;
        for (int sig : kEndingSignals) {
            struct sigaction action {};
            action.sa_handler = OnEndingSignal;
            sigemptyset(&action.sa_mask);
            sigaction(sig, &action, &previous_[Index(sig)]);
        }
    }
    ~EndingSignals() {
        for (int sig : kEndingSignals) sigaction(sig, &previous_[Index(sig)], nullptr);
    }
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;
    static int received() { return g_signal; }

private:
    static size_t Index(int sig) {
        for (size_t i = 0; i < std::size(kEndingSignals); ++i)
            if (kEndingSignals[i] == sig) return i;
        return 0;
    }
    struct sigaction previous_[std::size(kEndingSignals)] {};
};

// Walks the chapter one step per picture, the way a reader steps, so every page switches on in turn.
class StepWalker {
public:
    StepWalker(fs::path out, int width, int height) : out_(std::move(out)), width_(width), height_(height) {}

    bool AfterFrame(long frame) {
        if (EndingSignals::received() != 0) return false;
        FolioScene* scene = FolioCore::scene.get();
        if (!started_) {
            // Refused before the first picture: an endless walk would fill the disk.
            if (FolioScene* chapter = scene ? scene : platform::SceneManager::FindObjectOfType<FolioScene>(true);
                chapter && chapter->stepCount > FolioScene::kMaxStepCount)
                return Fail("the chapter has " + std::to_string(chapter->stepCount) +
                            " steps; thumbnails are drawn for " + std::to_string(FolioScene::kMaxStepCount) +
                            " at most (FolioScene.stepCount)");
            if (!scene || !scene->startSequenceDone) {
                if (frame > 10 && !platform::SceneManager::FindObjectOfType<FolioScene>(true))
                    return Fail("the scene has no FolioScene: it is no chapter");
                if (frame < kMaxStartFrames) return true;
                return Fail("the chapter did not start within " + std::to_string(kMaxStartFrames) + " frames");
            }
            Hold(*scene);
            while (FolioCore::targetStep > 0) FolioCore::DecrementStep();
            FolioCore::SetInterpolatedStep(0.0f);
            started_ = true;
            wait_ = kSettleFrames;
            return true;
        }
        if (!scene) return Fail("the chapter ended while its thumbnails were drawn");
        if (--wait_ > 0) return true;

        const fs::path file = out_ / ThumbnailFileName(step_);
        if (!platform::Graphics::SaveScreenshot(file.string(), width_, height_))
            return Fail("cannot write " + file.string() + " (see above)");
        std::cout << file.string() << "\n";
        ++written_;
        if (++step_ >= scene->stepCount) return false;
        FolioCore::IncrementStep();
        FolioCore::SetInterpolatedStep(static_cast<float>(step_));
        wait_ = kSettleFrames;
        return true;
    }

    bool failed() const { return failed_; }
    int written() const { return written_; }

private:
    // The chapter must stay put while it is photographed: no chapter-change question, no fade over it,
    // and nothing of the reader's controls (the strip of these very pictures, the menu button) on it.
    static void Hold(FolioScene& scene) {
        scene.nextSceneCalled = true;
        for (FadeIn* fade : platform::SceneManager::FindObjectsOfType<FadeIn>()) fade->FadeTo(0.0f, 0.0f);
        if (Inkwell::Folio::FolioThumbnailMenu* menu = FolioCore::menu.get()) {
            menu->useThumbnailMenu = false;
            if (platform::Object* root = menu->_menuRoot.get()) root->SetActive(false);
        }
        if (InGameMenu* menu = InGameMenu::_inGameMenu().get()) menu->object().SetActive(false);
    }
    bool Fail(const std::string& why) {
        std::cerr << "folio thumbnails: " << why << "\n";
        failed_ = true;
        return false;
    }

    fs::path out_;
    int width_, height_;
    bool started_ = false;
    int wait_ = 0;
    int step_ = 0;
    int written_ = 0;
    bool failed_ = false;
};

}  // namespace

std::string ThumbnailFileName(int step) {
    char name[32];
    std::snprintf(name, sizeof name, "step-%02d.png", step);
    return name;
}

int MakeThumbnails(const ThumbnailSettings& t) {
    const fs::path out = t.outDir.empty() ? fs::path(t.comicDir) / "art" / "thumbnails" / t.scene : fs::path(t.outDir);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::cerr << "folio thumbnails: cannot create " << out.string() << ": " << ec.message() << "\n";
        return 1;
    }
    // The walk must not touch the reader's own saves and preferences.
    static std::mt19937_64 rng{std::random_device{}()};
    const fs::path data = fs::temp_directory_path() / ("folio-thumbnails-" + std::to_string(rng()));

    EndingSignals signals;
    StepWalker walker(out, t.width, t.height);
    RunSettings run;
    run.comicDir = t.comicDir;
    run.headless = true;
    run.dt = 1.0 / 60.0;
    run.scene = t.scene;
    run.screenWidth = t.screenWidth;
    run.screenHeight = t.screenHeight;
    run.dataDir = data.string();
    run.driver = [&](long frame) { return walker.AfterFrame(frame); };
    const int code = RunComic(run);
    fs::remove_all(data, ec);
    if (const int sig = EndingSignals::received(); sig != 0) {
        // Ended as the signal asked, now that nothing is left behind: the caller sees 128 + its number.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    if (code != 0) return code == 2 ? 1 : code;
    if (walker.failed() || walker.written() == 0) return 1;
    return 0;
}

}  // namespace cli
