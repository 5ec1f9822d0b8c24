#pragma once
// The reader's bookmarks, newest first, each with the picture of its beat, its name, beat and date: opened
// from the pause menu (where a bookmark of the beat on screen can be added) and from the main menu. The
// selected one opens (enter, the pad's south button, a click), is renamed (R, the pad's west button: typed,
// or spelled with the d-pad) or deleted (X twice, the pad's north button twice); N or the pad's start button
// adds one.
#include <string>

#include "app/menus/ReaderPanel.h"

class BookmarksPanel : public ReaderPanel {
    PLATFORM_COMPONENT(BookmarksPanel)
public:
    // Content.
    platform::Ref<platform::Object> note;        // what was just done, or what a second press will do
    platform::Ref<platform::Object> addButton;   // shown only over a chapter
    // State.
    bool renaming = false;
    int armedDelete = 0;  // the bookmark a second delete removes; 0 for none

    // The action buttons' clicks.
    void AddHere();
    void OpenSelected();
    void RenameSelected();
    void DeleteSelected();
    void Close() { Back(); }

    // The bookmark on row `item` (newest first).
    const struct Bookmark* ItemAt(int item) const;

    static platform::Ref<BookmarksPanel>& instance();
    void Awake() override;
    void OnDestroy() override;

protected:
    int ItemCount() const override;
    void FillRow(platform::Object& row, int item) override;
    void Choose(int item) override;
    bool OwnInput() override;
    bool TakesText() const override { return renaming; }
    bool FieldEnter() override;
    bool FieldEscape() override;
    void Opened() override;
    std::string FieldShown() const override;

private:
    bool OverChapter() const;
    void SetNote(const std::string& text);
    // The d-pad spells a name: up and down change the last letter, right adds one, left takes one away.
    void SpellWithPad();
};
