#include "main/FlashRead.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>

#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "main/RunCommand.h"
#include "main/ThumbnailsCommand.h"
#include "platform/content/Comic.h"
#include "platform/content/ContentScenes.h"
#include "platform/content/YamlFile.h"
#include "platform/core/SceneManager.h"
#include "platform/render/FlashDetector.h"
#include "platform/render/Graphics.h"

namespace cli {
namespace {

using Inkwell::Folio::FolioCore;
using Inkwell::Folio::FolioScene;

constexpr double kDt = 1.0 / 60.0;
// The detector's grid: 64 x 36 cells, each a little under 0.05% of the screen.
constexpr int kGridWidth = 64, kGridHeight = 36;
// A scene that is no chapter ends the read once its picture has stood still this long (the credits wait
// for a press); a chapter's question is answered once the last beat has stayed this long past its hold.
constexpr double kStillSeconds = 5.0;
constexpr double kAnswerAfter = 1.0;
// No scene is read longer than this: one that never leads on would keep the read going for ever.
constexpr double kMostSecondsInAScene = 600.0;

std::string OneDecimal(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Walks the comic as a patient reader would, and hands each frame's picture to the detector.
class FlashReader {
public:
    FlashReader(const FlashReadSettings& settings, std::vector<platform::ContentError>& findings)
        : settings_(settings), findings_(findings), detector_(kGridWidth, kGridHeight) {}

    bool AfterFrame(long frame) {
        const double now = static_cast<double>(frame) * kDt;
        const std::string scene = platform::SceneManager::ActiveSceneName();
        if (scene.empty()) return now < kMostSecondsInAScene || Stop("no scene opened");
        if (scene != scene_) {
            EndScene();
            // Home again (the main menu, or a scene read before): the road has been read.
            if (!visited_.insert(scene).second || (!road_.empty() && scene == platform::Comic::current().firstScene))
                return false;
            road_.push_back(scene);
            scene_ = scene;
            sceneFile_ = FileOf(scene);
            sceneStart_ = now;
            lastChange_ = now;
            detector_.Reset();
            previous_.clear();
            stepSeen_ = -1;
        }
        const double inScene = now - sceneStart_;
        seconds_ = now;
        if (!Look(inScene)) return Stop("the screen cannot be read back");
        if (inScene > kMostSecondsInAScene) {
            // What was read is judged; the rest of the road is not reached.
            std::cerr << "folio validate: --flashes: " << sceneFile_ << " was read for "
                      << OneDecimal(kMostSecondsInAScene) << " s without leading on; the read stopped there\n";
            return false;
        }

        FolioScene* chapter = FolioCore::scene.get();
        if (!chapter) return now - lastChange_ < kStillSeconds;  // a scene that plays by itself
        if (!chapter->startSequenceDone || chapter->leavingScene) return true;
        const int step = FolioCore::targetStep;
        const bool arrived = std::abs(FolioCore::interpolatedStep - static_cast<float>(step)) < FolioCore::kArrived;
        if (step != stepSeen_ || !arrived) {
            stepSeen_ = step;
            arrivedAt_ = arrived ? now : -1.0;
            if (!arrived) return true;
        }
        if (arrivedAt_ < 0) arrivedAt_ = now;
        const double stayed = now - arrivedAt_;
        if (stayed < settings_.holdSeconds) return true;
        if (step < chapter->stepCount - 1) {
            FolioCore::IncrementStep();
            return true;
        }
        // The last beat: the chapter holds it as long as it asks, then asks its question, which the reader
        // answers yes; a chapter that leads nowhere ends the read.
        if (!chapter->nextSceneCalled) return false;
        if (stayed < settings_.holdSeconds + chapter->delayBeforeEnd + kAnswerAfter) return true;
        chapter->LoadNextScene();
        return true;
    }

    // Ends the read: the stretch running in the last scene is reported too.
    void Finish() { EndScene(); }
    const std::string& problem() const { return problem_; }
    // What was read: the scenes in order and the comic time it took.
    std::string Summary() const {
        std::string text;
        for (const std::string& scene : road_) text += (text.empty() ? "" : ", ") + scene;
        return text + " (" + OneDecimal(seconds_) + " s of reading at 60 frames a second)";
    }

private:
    bool Look(double inScene) {
        int w = 0, h = 0;
        if (!platform::Graphics::ReadScreen(screen_, w, h)) return false;
        if (screen_ != previous_) {
            lastChange_ = sceneStart_ + inScene;
            previous_ = screen_;
        }
        const bool wasRunning = running_;
        running_ = stretches_.Add(detector_.AddImage(screen_, w, h, inScene), inScene);
        if (running_ && !wasRunning) steps_.push_back(FolioCore::scene ? FolioCore::targetStep : -1);
        Report();
        return true;
    }

    void EndScene() {
        stretches_.Close();
        running_ = false;
        Report();
    }

    void Report() {
        for (const platform::FlashStretch& s : stretches_.Take()) {
            const int step = steps_.empty() ? -1 : steps_.front();
            if (!steps_.empty()) steps_.erase(steps_.begin());
            const std::string where = step >= 0 ? " at step " + std::to_string(step) + ", " + OneDecimal(s.start) +
                                                      " s into the chapter"
                                                : ", " + OneDecimal(s.start) + " s into the scene";
            const std::string kind = s.red ? " red flashes" : " flashes";
            const std::string soften = s.red ? "or make the saturated red a less saturated colour"
                                             : "or soften it to less than a tenth of the luminance range";
            findings_.push_back(
                {sceneFile_, 0, 0, "",
                 std::to_string(s.flashes) + kind + " in 1 s" + where + ", over " +
                     std::to_string(static_cast<int>(std::lround(s.area * 100))) + "% of the screen, for " +
                     OneDecimal(s.end - s.start + kDt) + " s: expected at most 3" + kind +
                     " a second over a quarter of the screen or more (flashing beyond that can cause seizures); "
                     "slow it to 3 a second or fewer, keep what flashes under a quarter of the screen, " +
                     soften});
        }
    }

    bool Stop(const std::string& why) {
        problem_ = why;
        return false;
    }

    static std::string FileOf(const std::string& scene) {
        const std::filesystem::path root = platform::Comic::current().root;
        return platform::content::DisplayName(platform::ContentScenes(root).FileOf(scene), root);
    }

    const FlashReadSettings& settings_;
    std::vector<platform::ContentError>& findings_;
    platform::FlashDetector detector_;
    platform::FlashStretches stretches_;
    std::vector<int> steps_;  // the step each stretch not yet reported began on
    bool running_ = false;
    std::set<std::string> visited_;
    std::vector<std::string> road_;
    double seconds_ = 0;
    std::string scene_, sceneFile_, problem_;
    double sceneStart_ = 0, lastChange_ = 0, arrivedAt_ = -1;
    int stepSeen_ = -1;
    std::vector<uint8_t> screen_, previous_;
};

}  // namespace

bool ReadForFlashes(const FlashReadSettings& settings, std::vector<platform::ContentError>& findings,
                    std::string& problem) {
    const auto chapters = ChaptersInReadingOrder(settings.comicDir, problem);
    if (!chapters) return false;
    if (chapters->empty()) {
        problem = "the comic has no chapter (no scene with a FolioScene) to read";
        return false;
    }
    FlashReader reader(settings, findings);
    RunSettings run;
    run.comicDir = settings.comicDir;
    run.headless = true;
    run.dt = kDt;
    run.scene = chapters->front();
    run.screenWidth = settings.screenWidth;
    run.screenHeight = settings.screenHeight;
    run.driver = [&](long frame) { return reader.AfterFrame(frame); };
    const int code = RunComic(run);
    reader.Finish();
    if (code != 0) {
        problem = "the comic could not be read through (see above)";
        return false;
    }
    problem = reader.problem();
    if (!problem.empty()) return false;
    std::cerr << "flashes: read " << reader.Summary() << "\n";
    return true;
}

}  // namespace cli
