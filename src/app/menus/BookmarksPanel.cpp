/*
 * Shows the saved bookmarks and lets the reader add, open, rename and delete them, by button, key
 * or pad. Rows run backwards through Bookmarks::All(), and ItemAt does that conversion for the
 * other methods. Two pieces of state steer the panel: renaming, during which the text field
 * belongs to the selected row and the other actions are refused, and armedDelete, the id of the
 * bookmark that a second delete would remove. Opened clears both. What Choose does depends on
 * whether the main menu or a chapter lies underneath.
 */
#include "app/menus/BookmarksPanel.h"

#include <string_view>

#include "app/RegisterTypes.h"
#include "app/menus/InGameMenu.h"
#include "app/menus/MenuElements.h"
#include "app/menus/ShellTexts.h"
#include "app/menus/UiManager.h"
#include "app/save/Bookmarks.h"
#include "folio/core/FolioCore.h"
#include "folio/core/ReadingJump.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/events/UiEvent.h"
#include "platform/render/Texture.h"
#include "platform/ui/widgets/RawImage.h"

namespace {
// What the d-pad spells with, in order.
constexpr std::string_view kSpelling = " abcdefghijklmnopqrstuvwxyz0123456789";
}  // namespace

const platform::ComponentType& BookmarksPanel::Type() {
    static const auto type = [] {
        auto fields = PanelFields<BookmarksPanel>();
        fields.push_back({"note", &BookmarksPanel::note});
        fields.push_back({"addButton", &BookmarksPanel::addButton});
        fields.push_back({"renaming", &BookmarksPanel::renaming, platform::FieldRole::Output});
        fields.push_back({"armedDelete", &BookmarksPanel::armedDelete, platform::FieldRole::Output});
        return platform::ComponentType::Of<BookmarksPanel>("BookmarksPanel", std::move(fields));
    }();
    return type;
}

platform::Ref<BookmarksPanel>& BookmarksPanel::instance() {
    static platform::Ref<BookmarksPanel> panel;
    return panel;
}

void BookmarksPanel::Awake() { instance().reset(this); }

void BookmarksPanel::OnDestroy() {
    if (instance().get() == this) instance().reset();
}

// Adding needs a scene to take the step from, so the add button is hidden and AddHere refuses
// without one.
bool BookmarksPanel::OverChapter() const { return Inkwell::Folio::FolioCore::scene && opener() != Opener::MainMenu; }

int BookmarksPanel::ItemCount() const { return static_cast<int>(Bookmarks::All().size()); }

// With five bookmarks, item 0 is index 4 and item 4 is index 0. The pointer leads into the stored
// list, so it must not be used after a bookmark is added or removed. Null covers an empty list and
// a selection out of range.
const Bookmark* BookmarksPanel::ItemAt(int item) const {
    const auto& all = Bookmarks::All();
    if (item < 0 || item >= static_cast<int>(all.size())) return nullptr;
    return &all[all.size() - 1 - static_cast<size_t>(item)];
}

void BookmarksPanel::SetNote(const std::string& text) { MenuElements::SetText(note.get(), text); }

void BookmarksPanel::Opened() {
    renaming = false;
    armedDelete = 0;
    selectedItem = 0;
    topItem = 0;
    SetNote("");
    MenuElements::SetShown(addButton.get(), OverChapter());
}

void BookmarksPanel::FillRow(platform::Object& row, int item) {
    const Bookmark* b = ItemAt(item);
    if (!b) return;
    // Only the selected row shows the text being typed; the stored name does not change until
    // FieldEnter.
    const bool editing = renaming && item == selectedItem;
    for (auto& child : row.children()) {
        if (child->name == "Name") MenuElements::SetText(child.get(), editing ? FieldShown() : b->name);
        if (child->name == "Detail")
            MenuElements::SetText(child.get(), ShellTexts::Localized(ShellTexts::kBeat) + " " +
                                                   std::to_string(b->step) + " \u00b7 " + b->created);
        if (auto* picture = child->GetComponent<platform::RawImage>()) {
            const std::string path = Bookmarks::ThumbnailPath(*b);
            // A bookmark without a thumbnail still sets a texture, or a reused row would keep the
            // picture of the bookmark it showed before.
            picture->SetTexture(path.empty() ? platform::Texture::White() : platform::Texture::Load(path));
        }
    }
}

// The bar marks the typing position and is added for display only, so it does not end up in the
// saved name.
std::string BookmarksPanel::FieldShown() const { return renaming ? fieldText + "\u2502" : fieldText; }

void BookmarksPanel::Choose(int item) {
    const Bookmark* b = ItemAt(item);
    if (!b || renaming) return;
    // Copied out because the panel is closed, or another chapter opened, before they are used, and
    // b points into the bookmark list.
    const std::string scene = b->scene;
    const int step = b->step;
    // From the main menu there is no chapter to jump within, so UiManager opens one at the step.
    // The other openers go through ReadingJump.
    if (opener() == Opener::MainMenu) {
        MenuElements::SetShown(ContentPanel.get(), false);
        ShowSelectionImage(false);
        if (UiManager* menu = UiManager::instance().get()) {
            menu->SwitchActionMap("UI");
            menu->OpenChapterAt(scene, step);
        }
        return;
    }
    LeaveForReading();
    if (!Inkwell::Folio::ReadingJump::To(scene, step))
        platform::Log::Warning("bookmarks: no scene \"" + scene + "\" to open");
}

void BookmarksPanel::AddHere() {
    if (!shown() || !OverChapter() || renaming) return;
    // With three bookmarks the new one is numbered 4. After a deletion a number can come up again,
    // which does no harm since renaming and deleting go by id.
    const int number = static_cast<int>(Bookmarks::All().size()) + 1;
    const auto id = Bookmarks::Add(platform::SceneManager::ActiveSceneName(), Inkwell::Folio::FolioCore::targetStep,
                                   ShellTexts::Localized(ShellTexts::kBookmark) + " " + std::to_string(number));
    if (!id) return;
    armedDelete = 0;
    SetNote(ShellTexts::Localized(ShellTexts::kBookmarkAdded));
    // The row order is reversed, so the last entry of the list is at the top.
    SelectItem(0);
}

void BookmarksPanel::OpenSelected() {
    if (shown()) Choose(selectedItem);
}

void BookmarksPanel::RenameSelected() {
    const Bookmark* b = ItemAt(selectedItem);
    if (!shown() || !b || renaming) return;
    renaming = true;
    armedDelete = 0;
    // Typing starts from the present name, so a small correction does not mean entering it all
    // again.
    fieldText = b->name;
    SetNote("");
    Refresh();
}

void BookmarksPanel::DeleteSelected() {
    const Bookmark* b = ItemAt(selectedItem);
    if (!shown() || !b || renaming) return;
    // Compared by id, not by row. With 7 armed and 9 selected, a press arms 9 and removes nothing;
    // the next press removes 9.
    if (armedDelete != b->id) {
        armedDelete = b->id;
        SetNote(ShellTexts::Localized(ShellTexts::kDeleteAgain));
        return;
    }
    Bookmarks::Remove(b->id);
    armedDelete = 0;
    SetNote("");
    Refresh();
}

// True tells the caller that Enter was used up here; false leaves it to its usual meaning. A name
// that is empty after cleaning is not stored, so the bookmark keeps the old one, but the renaming
// ends either way.
bool BookmarksPanel::FieldEnter() {
    if (!renaming) return false;
    if (const Bookmark* b = ItemAt(selectedItem)) {
        const std::string name = Bookmarks::CleanName(fieldText);
        if (!name.empty()) Bookmarks::Rename(b->id, name);
    }
    renaming = false;
    fieldText.clear();
    return true;
}

// Ends the renaming without storing anything; the refresh brings the old name back into the row.
bool BookmarksPanel::FieldEscape() {
    if (!renaming) return false;
    renaming = false;
    fieldText.clear();
    Refresh();
    return true;
}

void BookmarksPanel::SpellWithPad() {
    // back() needs at least one character. An empty field therefore starts as a space, from which
    // up gives "a".
    if (fieldText.empty()) fieldText = " ";
    const char last = fieldText.back();
    // Capitals are looked up as small letters, so stepping up from "B" gives "c".
    const size_t at = kSpelling.find(static_cast<char>(last >= 'A' && last <= 'Z' ? last - 'A' + 'a' : last));
    const int n = static_cast<int>(kSpelling.size());
    if (PadPressed("dpad_up") || PadPressed("dpad_down")) {
        const int from = at == std::string_view::npos ? 0 : static_cast<int>(at);
        // Adding n - 1 steps back by one without going negative. Of the 37 characters, down from
        // the space at 0 gives (0 + 36) % 37 = 36, which is "9".
        const int to = (from + (PadPressed("dpad_up") ? 1 : n - 1)) % n;
        fieldText.back() = kSpelling[static_cast<size_t>(to)];
    }
    if (PadPressed("dpad_right")) fieldText += 'a';
    if (PadPressed("dpad_left")) fieldText = WithoutLastCharacter(fieldText);
}

bool BookmarksPanel::OwnInput() {
    using platform::Input;
    // Comes before the shortcuts because n, r and x are ordinary letters while a name is being
    // typed. Only the d-pad is taken here; other input is left to the caller.
    if (renaming) {
        if (PadPressed("dpad_up") || PadPressed("dpad_down") || PadPressed("dpad_left") || PadPressed("dpad_right")) {
            SpellWithPad();
            return true;
        }
        return false;
    }
    if (Input::GetKeyDown("n") || PadPressed("start")) {
        AddHere();
        return true;
    }
    if (Input::GetKeyDown("r") || PadPressed("west")) {
        RenameSelected();
        return true;
    }
    if (Input::GetKeyDown("x") || PadPressed("north")) {
        DeleteSelected();
        return true;
    }
    // Any other move disarms a delete.
    if (armedDelete && (Input::GetKeyDown("up") || Input::GetKeyDown("down"))) {
        armedDelete = 0;
        SetNote("");
    }
    return false;
}

void RegisterBookmarksPanel() {
    ::platform::ComponentRegistry::Add(BookmarksPanel::Type());
    ::platform::UiHandlerRegistry::AddAll<BookmarksPanel>({
        {"AddHere", &BookmarksPanel::AddHere},
        {"OpenSelected", &BookmarksPanel::OpenSelected},
        {"RenameSelected", &BookmarksPanel::RenameSelected},
        {"DeleteSelected", &BookmarksPanel::DeleteSelected},
        {"Close", &BookmarksPanel::Close},
    });
}
