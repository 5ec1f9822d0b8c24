#pragma once
// The author's tools of a run: live reload (the comic's files are watched and the running scene is read
// again when one changes) and the overlay (scene, step, target step and frame time in a corner). Each is a
// reader setting, stored as a preference and switched in the options panels; the command line's --reload
// and --hud turn one on for the run over the stored setting, and F3 shows or hides the overlay for the run.
// The process-wide record is also what the trace reads (`AuthorTools.hudText`, `AuthorTools.errorText`).
#include <optional>
#include <string>

namespace platform {
class FieldTable;
}

struct AuthorTools {
    // In force now (the stored setting until the command line or a toggle says otherwise).
    static bool reload();
    static bool hud();
    // The options panels' switches: in force at once, and stored.
    static void SetReload(bool on);
    static void SetHud(bool on);
    // The command line: in force for this run, the stored setting left as it is.
    static void OverrideReload(bool on);
    static void OverrideHud(bool on);
    // F3: the overlay on or off for this run.
    static void ToggleHud();

    // What the overlay shows: the HUD's lines ("" while it is off) and the content error that stopped the
    // last load or reload ("" when there is none).
    static inline std::string hudText;
    static inline std::string errorText;
    // The error is drawn over a dark screen: there is no good picture of the scene to keep.
    static inline bool errorWithoutPicture = false;

    static void ShowError(const std::string& text, bool withoutPicture);
    static void ClearError();

    static const platform::FieldTable& Globals();
    // Back to a fresh run (nothing overridden, nothing shown).
    static void Reset();

    static constexpr const char* kReloadKey = "AuthorReload";
    static constexpr const char* kHudKey = "AuthorHud";

private:
    static inline std::optional<bool> reload_;
    static inline std::optional<bool> hud_;
    // Mirrors of what is in force, for the trace.
    static inline bool reloadShown_ = false;
    static inline bool hudShown_ = false;
    friend struct AuthorToolsFields;
};
