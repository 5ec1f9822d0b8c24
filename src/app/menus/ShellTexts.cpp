/*
 * Keeps the lists of texts that the program itself writes on screen or has spoken, and chooses
 * among them. Each list is registered together with a function that finds, in a given scene, the
 * elements showing those texts. Localized looks a key up through the active scene's localizer and
 * falls back to the key, so the keys must be readable as they stand.
 */
#include "app/menus/ShellTexts.h"

#include "app/menus/BookmarksPanel.h"
#include "app/menus/QuestionPanel.h"
#include "folio/captions/AbstractLocalizer.h"
#include "platform/core/SceneManager.h"
#include "app/menus/VoiceOptions.h"
#include "app/save/ReadingPreferences.h"
#include "folio/captions/TranslationCheck.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/text/Text.h"
#include "app/RegisterTypes.h"

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A new question text has to be added here too, or it is not registered.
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
    // A missing translation and an empty one are treated alike: both give the key, so the result
    // is empty only if the key is.
    return text && !text->empty() ? *text : key;
}

const std::vector<std::string>& SpokenTexts::All() {
    static const std::vector<std::string> all = {
        kButton, kSlider, kSwitch, kChoice, kOn, kOff, kPercent, kTimes, kDecimalPoint, kVoicingOn, kVoicingOff,
        kDialogueOnly, kDialogueAndSounds, kEverything};
    return all;
}

// Any value other than the two tested, including an unknown one, reads as kEverything.
const char* SpokenTexts::Verbosity(const std::string& verbosity) {
    if (verbosity == ReadingPreferences::kDialogue) return kDialogueOnly;
    if (verbosity == ReadingPreferences::kSounds) return kDialogueAndSounds;
    return kEverything;
}

const char* ShellTexts::ChapterQuestion(Inkwell::Folio::ChapterWay way) {
    switch (way) {
        case Inkwell::Folio::ChapterWay::BackToMainMenu: return kToMainMenu;
        case Inkwell::Folio::ChapterWay::BackToPreviousChapter: return kToPreviousChapter;
        case Inkwell::Folio::ChapterWay::OnToNextChapter: return kToNextChapter;
    }
    // Reached only by a value outside the three enumerators. With no default case in the switch, a
    // compiler can warn when a new enumerator is left out.
    return kToNextChapter;
}

namespace {

// The text elements the question panels of a scene write their questions into (as MenuElements::SetText
// finds them: the element itself, else its first child with a Text).
void QuestionElements(const platform::Scene& scene, std::vector<const platform::Object*>& out) {
    for (const QuestionPanel* panel : scene.FindComponents<QuestionPanel>(true)) {
        const platform::Object* element = panel->questionText.get();
        if (!element) continue;
        // Only direct children are searched, and the first with a Text wins. If none has one, the
        // element itself is still added.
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
    // The note object is added as it is, with no search among its children for a Text.
    for (const BookmarksPanel* panel : scene.FindComponents<BookmarksPanel>(true))
        if (const platform::Object* note = panel->note.get()) out.push_back(note);
}

// The reading panels' choice texts, which the reader writes (and the words its voice says beside them,
// looked up through the same localizer).
void SpokenElements(const platform::Scene& scene, std::vector<const platform::Object*>& out) {
    for (const VoiceOptions* panel : scene.FindComponents<VoiceOptions>(true)) {
        const platform::Object* element = panel->verbosityText.get();
        // Same search as for the questions, but a null element falls through to the check at the
        // end instead of skipping ahead.
        if (element && !element->GetComponent<platform::Text>())
            for (auto& child : element->children())
                if (child->GetComponent<platform::Text>()) {
                    element = child.get();
                    break;
                }
        if (element) out.push_back(element);
    }
}

}  // namespace

// Passes the finders as functions, not their results, because each needs a scene to search. A list
// and its finder belong together: pairing one with the wrong finder would point at elements that
// show other texts.
void RegisterShellTexts() {
    Inkwell::Folio::ProgramTexts::Add(ShellTexts::All(), QuestionElements);
    Inkwell::Folio::ProgramTexts::Add(ShellTexts::BookmarkTexts(), BookmarkNotes);
    Inkwell::Folio::ProgramTexts::Add(SpokenTexts::All(), SpokenElements);
}
