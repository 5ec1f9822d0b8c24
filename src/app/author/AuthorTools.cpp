/*
 * Holds the author's settings and the overlay's messages in static fields, one set for the
 * process. reload() and hud() read the stored preference on first use and then answer from an
 * optional; the Override functions fill that optional without storing, and the Set functions do
 * both. Whatever fills an optional also updates its plain bool mirror, because the field table
 * exposes the mirrors.
 */
#include "app/author/AuthorTools.h"

#include "app/RegisterTypes.h"
#include "platform/core/FrameDemand.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Prefs.h"

namespace {
// A missing key, or a value other than "on", reads as off.
bool Stored(const char* key) { return platform::Prefs::GetString(key, "off") == "on"; }
void Store(const char* key, bool on) {
    platform::Prefs::SetString(key, on ? "on" : "off");
    platform::Prefs::Save();
}
}  // namespace

// A friend of AuthorTools, since the table takes the addresses of its private mirrors.
struct AuthorToolsFields {
    static const platform::FieldTable& Table() {
        static const platform::FieldTable table("AuthorTools", {
            {"reload", &AuthorTools::reloadShown_},
            {"hud", &AuthorTools::hudShown_},
            {"hudText", &AuthorTools::hudText},
            {"errorText", &AuthorTools::errorText},
            {"errorWithoutPicture", &AuthorTools::errorWithoutPicture},
        });
        return table;
    }
};

bool AuthorTools::reload() {
    if (!reload_) reload_ = Stored(kReloadKey);
    reloadShown_ = *reload_;
    return *reload_;
}

bool AuthorTools::hud() {
    if (!hud_) hud_ = Stored(kHudKey);
    hudShown_ = *hud_;
    return *hud_;
}

void AuthorTools::SetReload(bool on) {
    OverrideReload(on);
    Store(kReloadKey, on);
}

void AuthorTools::SetHud(bool on) {
    OverrideHud(on);
    Store(kHudKey, on);
}

void AuthorTools::OverrideReload(bool on) {
    reload_ = on;
    reloadShown_ = on;
}

void AuthorTools::OverrideHud(bool on) {
    // Compared before the assignment, while hud() still gives the old state; a still screen needs
    // this request to show the change.
    if (on != hud()) platform::FrameDemand::Redraw();
    hud_ = on;
    hudShown_ = on;
}

void AuthorTools::ToggleHud() { OverrideHud(!hud()); }

void AuthorTools::ShowError(const std::string& text, bool withoutPicture) {
    // The same text with another flag is still a change. Clearing when nothing is shown returns
    // here and asks for no frame.
    if (text == errorText && withoutPicture == errorWithoutPicture) return;
    errorText = text;
    errorWithoutPicture = withoutPicture;
    platform::FrameDemand::Redraw();
}

void AuthorTools::ClearError() { ShowError("", false); }

const platform::FieldTable& AuthorTools::Globals() { return AuthorToolsFields::Table(); }

void AuthorTools::Reset() {
    // Emptied, not set to false, so the next reload() or hud() reads the stored preference again.
    reload_.reset();
    hud_.reset();
    reloadShown_ = hudShown_ = false;
    hudText.clear();
    errorText.clear();
    errorWithoutPicture = false;
}

void RegisterAuthorTools() { ::platform::GlobalRegistry::Add(AuthorTools::Globals()); }
