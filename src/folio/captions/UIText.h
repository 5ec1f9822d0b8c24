#pragma once
// The balloon graphic: draws one caption's working state as a rounded box, with a pointed tail when the
// state asks for one, filled in one colour, with a drop shadow and the caption text inside. Balloon
// objects are pooled and lent to captions; the shape is content (templates/balloon.yaml):
//
//   Balloon            UIText + Shadow; rect anchored and pivoted at its bottom-left, under the "Mask"
//     Box              HorizontalLayoutGroup (+ ContentSizeFitter): its rectangle is the filled box
//       Text           the caption text
#include <optional>
#include <string>
#include <vector>

#include "folio/captions/BalloonMesh.h"
#include "folio/captions/CaptionState.h"
#include "platform/core/Ref.h"
#include "platform/ui/widgets/MeshGraphic.h"

namespace platform {
class HorizontalLayoutGroup;
class LayoutGroup;
class Shadow;
class Text;
}  // namespace platform

namespace Inkwell::Folio {

class Panel;

class UIText : public platform::MeshGraphic {
    PLATFORM_COMPONENT(UIText)
public:
    // Content.
    int m_segments = 360;
    std::string captionMaterial = "UI/Caption";  // shader of the balloon's own material
    // Output.
    std::vector<CaptionPoint> _captionPoints;
    platform::Vector2 _anchoredPosition{0, 0};
    platform::Vector2 _sizeDelta{0, 0};
    platform::Color _textColor{0, 0, 0, 0};
    platform::Vector2 _rectCenter{0, 0};
    platform::Vector2 _half{0.5f, 0.5f};

    int Segments() const { return m_segments; }
    void SetSegments(int segments) {
        m_segments = segments;
        SetVerticesDirty();
    }

    // Hides the balloon at once: graphic and text alpha to 0, their colours kept.
    void CaptionSafeDisable();
    // Takes the caption's working state for this frame and lays the balloon out for it.
    void UpdateForCaptionState(const CaptionState& captionState, const Panel* panel, int fontSize);
    // The working state last handed over (with the tail rotation turned for the mesh).
    const std::optional<CaptionState>& captionState() const { return _captionState; }

    // Why the text last laid out does not fit its box or the box leaves the screen; "" when it fits.
    const std::string& misfit() const { return misfit_; }
    // The font file the text was last laid out with.
    const std::string& fontFile() const { return fontFile_; }
    // Counts the layouts made (a caption at rest makes none).
    long layouts() const { return layouts_; }
    // The text colour that reads on a box of this colour: black on a light box, white on a dark one.
    static platform::Color ContrastingText(const platform::Color& box);
    // Where the balloon's box is on the screen after its last layout; none before it has one.
    std::optional<platform::Rect> BoxScreenRect() const;

    // The quads of the last mesh, before they became vertices (tests, benchmarks).
    const std::vector<BalloonQuad>& quads() const { return quads_; }

    void Start() override;

protected:
    void OnPopulateMesh(platform::VertexCollector& vh) override;

private:
    // The box centre in the object's own pixels for the current state.
    platform::Vector2 BoxCenter() const;
    // The same as the caption's layout places it, before the reader's text settings keep it on screen.
    platform::Vector2 AuthoredBoxCenter() const;
    // The outline and fan for the current state; false without one.
    bool BuildShape();
    void FindParts();
    // Judges the layout just made: does the text fit its box, does the box lie on the screen.
    void JudgeFit();

    // What the balloon was last laid out for; the same again (a caption at rest) changes nothing, so a
    // still page costs no rebuild and no redraw.
    struct Inputs {
        CaptionState state;
        platform::Rect frame;
        platform::Rect screen;
        int screenHeight = 0;
        int fontSize = 0;
        float scale = 0;
        float readerScale = 1;
        bool highContrast = false;
        std::string readerFont;
        bool Same(const Inputs& o) const;
    };
    std::optional<Inputs> laidOutFor_;

    std::optional<CaptionState> _captionState;
    platform::Ref<platform::Object> box_;
    platform::Ref<platform::Object> textObject_;
    platform::Ref<platform::Text> _textField;
    platform::Ref<platform::LayoutGroup> _boxLayoutGroup;
    platform::Ref<platform::Shadow> _shadow;
    BalloonShape shape_;
    BalloonScratch scratch_;
    std::vector<BalloonQuad> quads_;
    std::string misfit_;
    std::string fontFile_;
    long layouts_ = 0;
    // What the text's fit was last judged for (laying it out again costs as much as drawing it).
    std::string fitKey_;
    std::string textMisfit_;
    float outline_ = 0;
    platform::Color outlineColor_{0, 0, 0, 1};
};

}  // namespace Inkwell::Folio
