#pragma once
// Every text the shell writes on screen itself, rather than showing one the comic wrote: the questions of
// the in-comic dialog and the bookmarks panel's notes. Each is a locale key in its own words (a comic translates "Exit the Comic Book?" in
// locale/French.yaml); the dialog's LocalizedText looks it up. This is the one list: the menus ask with
// these, `folio validate` checks that every language has them, and the bundled comic's generator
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
