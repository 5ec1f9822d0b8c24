#include "main/LiveReload.h"

#include "app/author/AuthorTools.h"
#include "folio/captions/Localizer.h"
#include "folio/core/SceneReload.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/content/ContentScenes.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/Templates.h"
#include "platform/content/YamlFile.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/SceneManager.h"
#include "platform/system/Device.h"
#include "platform/ui/text/TextStyleSet.h"

namespace cli {

namespace {
// The overlay's own words, in the reader's language where it has them (the errors themselves are the
// tool's, in English, as validate prints them).
struct OverlayWords {
    const char* language;
    const char* heading;
    const char* oneMore;
    const char* more;  // before the count
    const char* moreAfter;
};
const OverlayWords kOverlayWords[] = {
    {"English", "Content error \u2014 fix the file and the comic reloads", "(and 1 more error, listed in the log)",
     "(and ", " more errors, listed in the log)"},
    {"French", "Erreur de contenu \u2014 corrigez le fichier et la bande dessin\u00e9e se recharge",
     "(et 1 autre erreur, dans le journal)", "(et ", " autres erreurs, dans le journal)"},
};
const OverlayWords& WordsFor(const std::string& language) {
    for (const OverlayWords& w : kOverlayWords)
        if (language == w.language) return w;
    return kOverlayWords[0];
}
}  // namespace

std::string ErrorOverlayText(const std::vector<platform::ContentError>& errors) {
    if (errors.empty()) return {};
    const OverlayWords& words = WordsFor(platform::Device::systemLanguage());
    std::string text = std::string(words.heading) + "\n\n" + errors.front().ToString();
    if (errors.size() == 2) text += std::string("\n\n") + words.oneMore;
    if (errors.size() > 2) text += "\n\n" + (words.more + std::to_string(errors.size() - 1)) + words.moreAfter;
    return text;
}

LiveReload::LiveReload(std::filesystem::path comicRoot) : root_(comicRoot), watcher_(std::move(comicRoot)) {}

bool LiveReload::on() const { return AuthorTools::reload(); }

void LiveReload::WaitForStartScene(const std::string& name, const platform::ContentError& fault) {
    waitingScene_ = name;
    AuthorTools::ShowError(ErrorOverlayText({fault}), true);
}

void LiveReload::BeforeFrame(bool now) {
    if (!on()) {
        watching_ = false;
        return;
    }
    const double clock = platform::Time::unscaledTime;
    if (!watching_) {
        // From here on: what the files are now is what the reader sees.
        watcher_.Rebase();
        watching_ = true;
        nextLook_ = clock + kPollSeconds;
    } else if (now || clock >= nextLook_) {
        nextLook_ = clock + kPollSeconds;
        const std::vector<std::string> changed = watcher_.Look();
        if (!changed.empty()) {
            std::string names;
            for (size_t i = 0; i < changed.size() && i < 5; ++i) names += (i ? ", " : "") + changed[i];
            if (changed.size() > 5) names += " and " + std::to_string(changed.size() - 5) + " more";
            platform::Log::Info("reload: " + names + " changed");
            reloadWanted_ = true;
        }
    }
    // A scene on its way in (a load asked for, the next chapter built during a fade) comes first; the
    // reload follows once it is the running one.
    if (reloadWanted_ && !platform::SceneManager::loadPending() && platform::SceneManager::preparedSceneName().empty()) {
        reloadWanted_ = false;
        Reload();
    }
}

void LiveReload::Reload() {
    // What every scene reads: the templates code copies, and the style sets (read again when named).
    platform::Templates::Load(root_);
    for (const auto& e : platform::Templates::errors()) platform::Log::Error(e.ToString());
    platform::TextStyleSet::ClearCache();

    const bool waiting = !waitingScene_.empty();
    const std::string scene = waiting ? waitingScene_ : platform::SceneManager::ActiveSceneName();
    if (scene.empty()) return;
    const std::filesystem::path file = root_ / "scenes" / (scene + ".yaml");
    if (const auto fault = platform::content::SceneFileFault(file, root_, platform::content::DisplayName(file, root_))) {
        // The scene stays as it was last read well; its picture, if there is one, stays under the error.
        platform::Log::Error(fault->ToString());
        AuthorTools::ShowError(ErrorOverlayText({*fault}), waiting || !platform::SceneManager::ActiveScene());
        return;
    }
    waitingScene_.clear();
    if (!waiting) Inkwell::Folio::SceneReload::Mark(scene);
    if (platform::SceneManager::LoadSceneAsync(scene)) collectErrors_ = true;
    else Inkwell::Folio::SceneReload::Clear();
}

void LiveReload::AfterFrame() {
    if (!on()) {
        // Switched off: nothing of it stays on screen.
        if (waitingScene_.empty() && !AuthorTools::errorText.empty()) AuthorTools::ClearError();
        return;
    }
    platform::FrameDemand::WakeAt(nextLook_);
    const platform::Scene* scene = platform::SceneManager::ActiveScene();
    if (!collectErrors_ && scene == sceneSeen_) return;
    sceneSeen_ = scene;
    collectErrors_ = false;
    // The scene has had its first frame: a later load of it is no reload.
    Inkwell::Folio::SceneReload::Clear();
    if (!scene) return;

    std::vector<platform::ContentError> errors;
    if (const auto* scenes = dynamic_cast<const platform::ContentScenes*>(platform::SceneManager::source()))
        errors = scenes->lastErrors();
    for (const auto& e : platform::Templates::errors()) errors.push_back(e);
    for (const auto* localizer : scene->FindComponents<Inkwell::Folio::Localizer>(true))
        for (const auto& e : localizer->errors()) errors.push_back(e);
    if (errors.empty())
        AuthorTools::ClearError();
    else
        AuthorTools::ShowError(ErrorOverlayText(errors), false);
}

}  // namespace cli
