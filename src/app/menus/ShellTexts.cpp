#include "app/menus/ShellTexts.h"

#include "app/menus/BookmarksPanel.h"
#include "app/menus/QuestionPanel.h"
#include "folio/captions/AbstractLocalizer.h"
#include "platform/core/SceneManager.h"
#include "folio/captions/TranslationCheck.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/text/Text.h"
#include "app/RegisterTypes.h"

const std::vector<std::string>& ShellTexts::All() {
    static const std::vector<std::string> all = {kToMainMenu, kToPreviousChapter, kToNextChapter, kExitComic};
    return all;
}

const std::vector<std::string>& ShellTexts::BookmarkTexts() {
    static const std::vector<std::string> all = {kBookmark, kBeat, kBookmarkAdded, kDeleteAgain};
    return all;
}

std::string ShellTexts::Localized(const std::string& key) {
    platform::Scene* scene = platform::SceneManager::ActiveScene();
    auto* localizer = scene ? scene->FindComponent<Inkwell::Folio::AbstractLocalizer>(true) : nullptr;
    if (!localizer) return key;
    const auto text = localizer->GetLocalizedText(key);
    return text && !text->empty() ? *text : key;
}

const char* ShellTexts::ChapterQuestion(Inkwell::Folio::ChapterWay way) {
    switch (way) {
        case Inkwell::Folio::ChapterWay::BackToMainMenu: return kToMainMenu;
        case Inkwell::Folio::ChapterWay::BackToPreviousChapter: return kToPreviousChapter;
        case Inkwell::Folio::ChapterWay::OnToNextChapter: return kToNextChapter;
    }
    return kToNextChapter;
}

namespace {

// The text elements the question panels of a scene write their questions into (as MenuElements::SetText
// finds them: the element itself, else its first child with a Text).
void QuestionElements(const platform::Scene& scene, std::vector<const platform::Object*>& out) {
    for (const QuestionPanel* panel : scene.FindComponents<QuestionPanel>(true)) {
        const platform::Object* element = panel->questionText.get();
        if (!element) continue;
        if (!element->GetComponent<platform::Text>())
            for (auto& child : element->children())
                if (child->GetComponent<platform::Text>()) {
                    element = child.get();
                    break;
                }
        out.push_back(element);
    }
}

// The bookmarks panels' note lines, which show those texts (the names and beats show them inside their own).
void BookmarkNotes(const platform::Scene& scene, std::vector<const platform::Object*>& out) {
    for (const BookmarksPanel* panel : scene.FindComponents<BookmarksPanel>(true))
        if (const platform::Object* note = panel->note.get()) out.push_back(note);
}

}  // namespace

void RegisterShellTexts() {
    Inkwell::Folio::ProgramTexts::Add(ShellTexts::All(), QuestionElements);
    Inkwell::Folio::ProgramTexts::Add(ShellTexts::BookmarkTexts(), BookmarkNotes);
}
