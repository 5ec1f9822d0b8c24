/*
 * Lists the backlog lines that match the typed text and takes the reader back to the one chosen.
 * Filter turns the backlog into shown_, a list of indices, and ItemCount, FillRow and Choose all
 * work through it, so it has to be rebuilt before anything counts or draws items. The two input
 * handlers share MayOpenFromReading, which keeps the panel shut while a menu is up or a scene is
 * being left.
 */
#include "app/menus/BacklogPanel.h"

#include "app/RegisterTypes.h"
#include "app/menus/InGameMenu.h"
#include "app/menus/MenuElements.h"
#include "folio/core/Backlog.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/core/ReadingJump.h"
#include "folio/menu/FolioThumbnailMenu.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/core/Object.h"
#include "platform/input/actions/InputHandlers.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/events/UiEvent.h"

using Inkwell::Folio::Backlog;

const platform::ComponentType& BacklogPanel::Type() {
    static const auto type = platform::ComponentType::Of<BacklogPanel>("BacklogPanel", PanelFields<BacklogPanel>());
    return type;
}

platform::Ref<BacklogPanel>& BacklogPanel::instance() {
    static platform::Ref<BacklogPanel> panel;
    return panel;
}

void BacklogPanel::Awake() { instance().reset(this); }

void BacklogPanel::OnDestroy() {
    // If another panel has registered itself since, its entry must survive this one's end.
    if (instance().get() == this) instance().reset();
}

bool BacklogPanel::MayOpenFromReading() const {
    if (shown()) return false;
    const InGameMenu* menu = InGameMenu::_inGameMenu().get();
    if (menu && (menu->leaving || menu->menuOpen() || menu->optionsShown() || menu->questionShown())) return false;
    if (const Inkwell::Folio::FolioScene* s = Inkwell::Folio::FolioCore::scene.get(); s && s->leavingScene) return false;
    return true;
}

void BacklogPanel::OpenWhileReading(const platform::CallbackContext& c) {
    // An action calls back in several phases; taking only the started one opens the panel once per
    // press.
    if (c.started() && MayOpenFromReading()) Open(Opener::Reading);
}

void BacklogPanel::WheelWhileReading(const platform::CallbackContext& c) {
    // Up, as one turns back a page; the thumbnail strip keeps the wheel while it is open.
    if (c.ReadValueVector2().y <= 0) return;
    if (const auto* thumbs = Inkwell::Folio::FolioCore::menu.get(); thumbs && thumbs->isOpen) return;
    if (MayOpenFromReading()) Open(Opener::Reading);
}

void BacklogPanel::Opened() {
    // Must come first, as ItemCount reads shown_. With 30 matches and 8 rows, item 29 is then
    // selected and topItem is 22.
    Filter();
    // The newest line first in sight, at the bottom, as the reader left it.
    selectedItem = ItemCount() - 1;
    topItem = ItemCount() - rowCount();
}

void BacklogPanel::Filter() {
    shown_.clear();
    const auto& lines = Backlog::Lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (Backlog::Matches(lines[i], fieldText)) shown_.push_back(static_cast<int>(i));
}

void BacklogPanel::FieldChanged() {
    Filter();
    // The latest match stays in sight.
    SelectItem(ItemCount() - 1);
}

void BacklogPanel::FillRow(platform::Object& row, int item) {
    const auto& line = Backlog::Lines()[static_cast<size_t>(shown_[static_cast<size_t>(item)])];
    const std::string who = Backlog::SpeakerOf(line);
    const std::string words = Backlog::TextOf(line);
    MenuElements::SetText(&row, who.empty() ? words : who + " \u2014 " + words);
}

void BacklogPanel::Choose(int item) {
    if (item < 0 || item >= ItemCount()) return;
    // A copy, taken before the panel closes, so the jump does not depend on what closing does to
    // the list.
    const auto line = Backlog::Lines()[static_cast<size_t>(shown_[static_cast<size_t>(item)])];
    LeaveForReading();
    // The panel is already closed by now, so a failed jump leaves the reader where they were, with
    // a log line.
    if (!Inkwell::Folio::ReadingJump::To(line.scene, line.step))
        platform::Log::Warning("backlog: no scene \"" + line.scene + "\" to go back to");
}

void RegisterBacklogPanel() {
    ::platform::ComponentRegistry::Add(BacklogPanel::Type());
    ::platform::InputHandlerRegistry::AddAll<BacklogPanel>({
        {"OpenWhileReading", &BacklogPanel::OpenWhileReading},
        {"WheelWhileReading", &BacklogPanel::WheelWhileReading},
    });
    ::platform::UiHandlerRegistry::AddAll<BacklogPanel>({{"Close", &BacklogPanel::Close}});
}
