#pragma once
// The sound captions on screen, for readers who cannot hear the comic: while the reader's "Sound captions"
// setting is on, each sound caption that starts (AccessibleReading) shows at the bottom centre, below the
// panels' balloons and above the page edge, in the comic's sound caption style; several stack, the newest
// lowest. It lives in the persistent scene, made by the run, and draws only when what it shows changes.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/text/TextStyleSet.h"

namespace platform {
class Image;
class Object;
class Text;
}  // namespace platform

namespace Inkwell::Folio {

class SoundCaptionOverlay : public platform::Component {
    PLATFORM_COMPONENT(SoundCaptionOverlay)
public:
    static constexpr const char* kObjectName = "Sound Captions";
    // Above the comic and its captions, below the in-comic menu (10) and the screen fades (100).
    static constexpr int kSortingOrder = 8;
    // Reference pixels of a 720-pixel-high screen.
    static constexpr float kBottom = 22, kGap = 6, kMaxWidth = 880;

    // Makes the overlay's objects in the persistent scene (once a run).
    static SoundCaptionOverlay* Install();

    // The texts on screen now, oldest first (for tests and the trace).
    const std::vector<std::string>& shown() const { return shown_; }

    void LateUpdate() override;

private:
    struct Line {
        platform::Ref<platform::Object> box;
        platform::Ref<platform::Image> back;
        platform::Ref<platform::Text> text;
    };
    void Show(const std::vector<std::string>& texts);
    void LoadStyle();
    platform::Ref<platform::Object> canvas_;
    std::vector<Line> lines_;
    std::vector<std::string> shown_;
    platform::TextStyle style_;
    std::string stylePath_ = "\x01";  // none read yet
    std::string styledFor_;  // the reader's text settings the lines were last set for
};

}  // namespace Inkwell::Folio
