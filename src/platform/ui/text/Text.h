#pragma once
// A text element: UTF-8 text laid out inside the object's rectangle with a font, size, style, colour,
// nine-way alignment, wrapping, overflow and line spacing. Reports its preferred size to layout groups.
#include <memory>
#include <string>

#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/TextStyleSet.h"
#include "platform/ui/widgets/Graphic.h"

namespace platform {

class Text : public Graphic, public LayoutSource {
    PLATFORM_COMPONENT(Text)
public:
    // Content.
    std::string text;
    std::string font;  // a family name or a file under fonts/ (Font.h); "" the default sans
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    // A style set and the name of one of its styles ("" the label style); applied when the text is
    // created, over the fields above.
    TextStyleSetRef styleSet;
    std::string style;

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

    void SetText(const std::string& t);
    void SetFont(const std::string& nameOrPath);
    // Applies a label style's font, size, style, colour and alignment.
    void ApplyStyle(const TextStyle& style);

    std::shared_ptr<Font> fontInUse() const;
    // The settings the text is laid out with (the font resolved).
    TextSettings settings() const;

    // Layout-group inputs: the width on one line per paragraph, and the height at the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    LayoutSizes LayoutSizesAlong(int axis) const override;
    // The last layout (built with the mesh).
    const TextLayoutResult& layout() const { return layout_; }

    Texture* mainTexture() const override;
    void Awake() override;

protected:
    void OnPopulateMesh(VertexCollector& vh) override;
    bool ContentChanged() override;
    void RememberContent() override;

private:
    std::string ShownText() const;  // the text, cut to kMaxTextBytes
    mutable std::shared_ptr<Font> font_;
    mutable std::string fontName_;
    TextLayoutResult layout_;
    // What the last rebuild saw.
    std::string builtText_, builtFont_;
    int builtSize_ = 0;
    FontStyle builtStyle_ = FontStyle::Normal;
    TextAnchor builtAlign_ = TextAnchor::UpperLeft;
    HorizontalWrapMode builtH_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode builtV_ = VerticalWrapMode::Truncate;
    float builtSpacing_ = 1;
    int builtPages_ = 0;  // atlas generation
    float builtScale_ = 1;
    Vector2 builtSnap_{0, 0};
    // Moves the glyphs by less than a screen pixel so they land on whole screen pixels.
    Vector2 SnapOffset() const;
    // Preferred-size cache.
    mutable std::string measuredKey_;
    mutable float measuredWidth_ = 0, measuredHeightAt_ = -1, measuredHeight_ = 0;
    bool warnedLong_ = false;
};

}  // namespace platform
