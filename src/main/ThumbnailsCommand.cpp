#include "main/ThumbnailsCommand.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "app/menus/InGameMenu.h"
#include "app/scenes/FadeIn.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/menu/FolioThumbnailMenu.h"
#include "folio/render/FolioRenderer.h"
#include "main/ContactSheet.h"
#include "main/EndingSignals.h"
#include "main/RunCommand.h"
#include "platform/content/Comic.h"
#include "platform/content/ContentScenes.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Graphics.h"
#include "platform/render/PngFile.h"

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

// One chapter to walk and where its pictures go.
struct Chapter {
    std::string scene;
    fs::path out;
};

// Walks each chapter one step per picture, the way a reader steps, so every page switches on in turn;
// the next chapter is loaded once the last picture of one is taken.
class StepWalker {
public:
    StepWalker(std::vector<Chapter> chapters, int width, int height, ContactSheet* sheet)
        : chapters_(std::move(chapters)), width_(width), height_(height), sheet_(sheet) {}

    bool AfterFrame(long frame) {
        if (EndingSignals::received() != 0) return false;
        const Chapter& chapter = chapters_[chapter_];
        // Until the chapter asked for is the running scene, the one before may still be there.
        FolioScene* scene = platform::SceneManager::ActiveSceneName() == chapter.scene ? FolioCore::scene.get() : nullptr;
        if (!started_) {
            if (platform::SceneManager::ActiveSceneName() != chapter.scene) {
                if (frame - askedAt_ < kMaxStartFrames) return true;
                return Fail(chapter.scene + " did not open within " + std::to_string(kMaxStartFrames) + " frames");
            }
            // Refused before the first picture: an endless walk would fill the disk.
            if (FolioScene* found = scene ? scene : platform::SceneManager::FindObjectOfType<FolioScene>(true);
                found && found->stepCount > FolioScene::kMaxStepCount)
                return Fail(Named("the chapter has " + std::to_string(found->stepCount) +
                                  " steps; thumbnails are drawn for " + std::to_string(FolioScene::kMaxStepCount) +
                                  " at most (FolioScene.stepCount)"));
            if (!scene || !scene->startSequenceDone) {
                if (frame - askedAt_ > 10 && !platform::SceneManager::FindObjectOfType<FolioScene>(true))
                    return Fail(Named("the scene has no FolioScene: it is no chapter"));
                if (frame - askedAt_ < kMaxStartFrames) return true;
                return Fail(Named("the chapter did not start within " + std::to_string(kMaxStartFrames) + " frames"));
            }
            Hold(*scene);
            while (FolioCore::targetStep > 0) FolioCore::DecrementStep();
            FolioCore::SetInterpolatedStep(0.0f);
            started_ = true;
            step_ = 0;
            wait_ = kSettleFrames;
            return true;
        }
        if (!scene) return Fail(Named("the chapter ended while its thumbnails were drawn"));
        if (--wait_ > 0) return true;

        if (!TakePicture(chapter.out / ThumbnailFileName(step_), chapter.scene)) return false;
        if (++step_ < scene->stepCount) {
            FolioCore::IncrementStep();
            FolioCore::SetInterpolatedStep(static_cast<float>(step_));
            wait_ = kSettleFrames;
            return true;
        }
        if (++chapter_ >= chapters_.size()) return false;
        started_ = false;
        askedAt_ = frame;
        if (!platform::SceneManager::LoadSceneAsync(chapters_[chapter_].scene))
            return Fail(chapters_[chapter_].scene + ": the scene cannot be opened");
        return true;
    }

    bool failed() const { return failed_; }
    int written() const { return written_; }

private:
    bool TakePicture(const fs::path& file, const std::string& sceneName) {
        std::vector<uint8_t> screen;
        int w = 0, h = 0;
        if (!platform::Graphics::ReadScreen(screen, w, h)) return Fail("cannot write " + file.string() + ": the screen cannot be read back");
        const std::vector<uint8_t> picture =
            w == width_ && h == height_ ? std::move(screen) : platform::ResizeImage(screen, w, h, width_, height_);
        if (!platform::WritePngFile(picture, width_, height_, file.string()))
            return Fail("cannot write " + file.string() + " (see above)");
        std::cout << file.string() << "\n";
        ++written_;
        if (sheet_) sheet_->Add(sceneName, step_, picture);
        return true;
    }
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
    // With more than one chapter, a message says which.
    std::string Named(const std::string& why) const {
        return chapters_.size() > 1 ? chapters_[chapter_].scene + ": " + why : why;
    }
    bool Fail(const std::string& why) {
        std::cerr << "folio thumbnails: " << why << "\n";
        failed_ = true;
        return false;
    }

    std::vector<Chapter> chapters_;
    int width_, height_;
    ContactSheet* sheet_;
    size_t chapter_ = 0;
    long askedAt_ = 0;
    bool started_ = false;
    int wait_ = 0;
    int step_ = 0;
    int written_ = 0;
    bool failed_ = false;
};

// An output that one of the pictures would overwrite.
bool SheetIsAPicture(const fs::path& sheet, const std::vector<Chapter>& chapters) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(fs::absolute(sheet, ec), ec);
    for (const Chapter& c : chapters) {
        if (fs::weakly_canonical(fs::absolute(c.out, ec), ec) != a.parent_path()) continue;
        const std::string name = a.filename().string();
        if (name.size() > 9 && name.rfind("step-", 0) == 0 && name.substr(name.size() - 4) == ".png" &&
            name.find_first_not_of("0123456789", 5) == name.size() - 4)
            return true;
    }
    return false;
}

}  // namespace

std::optional<std::vector<std::string>> ChaptersInReadingOrder(const std::string& comicDir, std::string& error) {
    if (!platform::Comic::Open(comicDir, error, false)) return std::nullopt;
    const fs::path root = platform::Comic::current().root;
    const platform::ContentScenes scenes(root);
    std::vector<std::string> names;
    std::map<std::string, std::string> next;
    for (const std::string& name : scenes.SceneNames()) {
        // Built and dropped, never live: no component callback runs.
        std::vector<platform::ContentError> ignored;  // the walk's own run reports them
        auto scene = platform::content::LoadSceneFile(scenes.FileOf(name), name, root, ignored);
        if (const FolioScene* chapter = scene->FindComponent<FolioScene>(true)) {
            names.push_back(name);
            if (!chapter->nextSceneIsURL) next[name] = chapter->nextSceneName;
        }
    }
    platform::Comic::Close();
    std::set<std::string> isChapter(names.begin(), names.end()), ledTo;
    for (auto& [from, to] : next)
        if (to != from && isChapter.count(to)) ledTo.insert(to);
    std::vector<std::string> order;
    std::set<std::string> placed;
    auto follow = [&](std::string name) {
        while (isChapter.count(name) && placed.insert(name).second) {
            order.push_back(name);
            name = next.count(name) ? next[name] : std::string();
        }
    };
    for (const std::string& name : names)
        if (!ledTo.count(name)) follow(name);
    for (const std::string& name : names) follow(name);
    return order;
}

std::string ThumbnailFileName(int step) {
    char name[32];
    std::snprintf(name, sizeof name, "step-%02d.png", step);
    return name;
}

int MakeThumbnails(const ThumbnailSettings& t) {
    std::vector<Chapter> chapters;
    if (!t.scene.empty()) {
        chapters.push_back({t.scene, t.outDir.empty() ? fs::path(t.comicDir) / "art" / "thumbnails" / t.scene : fs::path(t.outDir)});
    } else {
        std::string error;
        const auto names = ChaptersInReadingOrder(t.comicDir, error);
        if (!names) {
            std::cerr << "folio thumbnails: " << error << "\n";
            return 1;
        }
        if (names->empty()) {
            std::cerr << "folio thumbnails: " << t.comicDir
                      << " has no chapter (no scene with a FolioScene); name a scene with --scene\n";
            return 1;
        }
        const fs::path base = t.outDir.empty() ? fs::path(t.comicDir) / "art" / "thumbnails" : fs::path(t.outDir);
        for (const std::string& name : *names) chapters.push_back({name, base / name});
    }
    if (!t.contactSheet.empty() && SheetIsAPicture(t.contactSheet, chapters)) {
        std::cerr << "folio thumbnails: --contact-sheet " << t.contactSheet
                  << " would be overwritten by a step's picture; name another file\n";
        return 2;
    }
    for (const Chapter& c : chapters) {
        std::error_code ec;
        fs::create_directories(c.out, ec);
        if (ec) {
            std::cerr << "folio thumbnails: cannot create " << c.out.string() << ": " << ec.message() << "\n";
            return 1;
        }
    }
    // The walk must not touch the reader's own saves and preferences.
    static std::mt19937_64 rng{std::random_device{}()};
    const fs::path data = fs::temp_directory_path() / ("folio-thumbnails-" + std::to_string(rng()));

    EndingSignals signals;
    std::optional<ContactSheet> sheet;
    if (!t.contactSheet.empty()) sheet.emplace(t.width, t.height);
    StepWalker walker(chapters, t.width, t.height, sheet ? &*sheet : nullptr);
    RunSettings run;
    run.comicDir = t.comicDir;
    run.headless = true;
    run.dt = 1.0 / 60.0;
    run.scene = chapters.front().scene;
    run.screenWidth = t.screenWidth;
    run.screenHeight = t.screenHeight;
    run.dataDir = data.string();
    run.driver = [&](long frame) { return walker.AfterFrame(frame); };
    // A thumbnail is a picture of the whole step, whatever the screen's shape.
    Inkwell::Folio::FolioRenderer::panelViewAllowed = false;
    const int code = RunComic(run);
    Inkwell::Folio::FolioRenderer::panelViewAllowed = true;
    std::error_code ec;
    fs::remove_all(data, ec);
    if (const int sig = EndingSignals::received(); sig != 0) {
        // Ended as the signal asked, now that nothing is left behind: the caller sees 128 + its number.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    if (code != 0) return code == 2 ? 1 : code;
    if (walker.failed() || walker.written() == 0) return 1;
    if (sheet) {
        if (!sheet->Write(t.contactSheet)) {
            std::cerr << "folio thumbnails: cannot write " << t.contactSheet << " (see above)\n";
            return 1;
        }
        std::cout << t.contactSheet << "\n";
    }
    return 0;
}

}  // namespace cli
