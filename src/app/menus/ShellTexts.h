#pragma once
// Every text the shell writes on screen or says itself, rather than showing one the comic wrote: the
// questions of the in-comic dialog, the bookmarks panel's notes, and the words the reader's voice adds to
// what it reads (the roles and values of menu elements, the read-aloud panel's choices). Each is a locale
// key in its own words (a comic translates "Exit the Comic Book?" in locale/French.yaml); the reader looks
// it up through the scene's localizer. This is the one list: the menus and the voice use these, `folio
// validate` checks that every language has them, and the bundled comic's generator
// (content/tools/localize_ui.py) reads its French for each of them from here.
#include <string>
#include <vector>

#include "folio/core/ChapterQuestion.h"

struct ShellTexts {
    static constexpr const char* kToMainMenu = "Go back to Main Menu?";
    static constexpr const char* kToPreviousChapter = "Go back to Chapter 1?";
    static constexpr const char* kToNextChapter = "Go to Chapter 2?";
    static constexpr const char* kExitComic = "Exit the Comic Book?";
    // The bookmarks panel: a new bookmark's name (with its number after it), a beat (with its step), the
    // notes it gives.
    static constexpr const char* kBookmark = "Bookmark";
    static constexpr const char* kBeat = "Beat";
    static constexpr const char* kBookmarkAdded = "Bookmark added";
    static constexpr const char* kDeleteAgain = "Press delete again to remove it";

    // The questions above, in that order.
    static const std::vector<std::string>& All();
    // The bookmarks panel's own texts (a comic with a bookmarks panel translates them).
    static const std::vector<std::string>& BookmarkTexts();
    // `key` in the reader's language, through the running scene's localizer; the key itself without one.
    static std::string Localized(const std::string& key);
    // The question that asks whether to take a chapter change.
    static const char* ChapterQuestion(Inkwell::Folio::ChapterWay way);
};

// The words the reader's voice says of menu elements, and the reading panel's choices of what it reads.
struct SpokenTexts {
    static constexpr const char* kButton = "button";
    static constexpr const char* kSlider = "slider";
    static constexpr const char* kSwitch = "switch";
    static constexpr const char* kChoice = "choice";
    static constexpr const char* kOn = "on";
    static constexpr const char* kOff = "off";
    static constexpr const char* kPercent = "percent";
    static constexpr const char* kTimes = "times";
    // How a number's fraction is written aloud ("1.5", "1,5").
    static constexpr const char* kDecimalPoint = ".";
    static constexpr const char* kVoicingOn = "Self-voicing on";
    static constexpr const char* kVoicingOff = "Self-voicing off";
    // The reading panel's choices, in the order of ReadingPreferences::kVerbosities.
    static constexpr const char* kDialogueOnly = "Dialogue only";
    static constexpr const char* kDialogueAndSounds = "Dialogue and sounds";
    static constexpr const char* kEverything = "Everything";

    static const std::vector<std::string>& All();
    // The words of a verbosity of the reading preferences.
    static const char* Verbosity(const std::string& verbosity);
};
