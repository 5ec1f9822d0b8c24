#pragma once
// The author's overlay, drawn by the engine's own canvas above everything else: in the bottom-right
// corner the HUD (scene, current and target step, frame time), and across the top the content error that
// stopped the last load, over the last good picture or a dark screen. It lives in the persistent scene,
// made by the run (not by content), and costs nothing while it shows nothing: its canvas is switched off.
// F3 shows or hides the HUD.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Object;
class Text;
}  // namespace platform

class AuthorOverlay : public platform::Component {
    PLATFORM_COMPONENT(AuthorOverlay)
public:
    static constexpr const char* kObjectName = "Author Overlay";
    static constexpr int kSortingOrder = 30000;

    // Makes the overlay's objects in the persistent scene (once a run).
    static AuthorOverlay* Install();

    // The HUD's text for these values ("SecondScene\nstep 6.42 → 7  16.7 ms").
    static std::string HudLines(const std::string& scene, float current, int target, double frameMs);

    void LateUpdate() override;

private:
    void Refresh(bool force);
    platform::Ref<platform::Object> canvas_, hud_, error_, backdrop_;
    platform::Ref<platform::Text> hudText_, errorText_;
    std::string hudSteps_;  // the HUD's text without its frame time, as last shown
};
