/*
 * Turns a text's fields into glyph quads for its mesh and into preferred sizes for layout groups.
 * Both paths take their input from settings(), which resolves the font and reads box size and
 * screen scale from the rect transform, and from ShownText(), which caps the length. The fields
 * are public and can change without a setter, so ContentChanged() compares them, the atlas
 * generation and the screen placement with what RememberContent() stored. Measured sizes have a
 * cache of their own, apart from the mesh.
 */
#include "platform/ui/text/Text.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/base/Log.h"
#include "platform/ui/text/TextStyleSet.h"
#include "platform/ui/widgets/GraphicFields.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& Text::Type() {
    static const auto type = ComponentType::Of<Text>("Text", GraphicFields<Text>({
        {"text", &Text::text},
        {"font", &Text::font},
        {"fontSize", &Text::fontSize},
        {"fontStyle", &Text::fontStyle},
        {"alignment", &Text::alignment},
        {"horizontalOverflow", &Text::horizontalOverflow},
        {"verticalOverflow", &Text::verticalOverflow},
        {"lineSpacing", &Text::lineSpacing},
        {"styleSet", &Text::styleSet},
        {"style", &Text::style},
    }));
    return type;
}

// The style overwrites the fields set in content. When its name is not in the set, they stay as
// they are and a warning is logged.
void Text::Awake() {
    if (!styleSet) return;
    if (const TextStyle* s = styleSet->Find(style))
        ApplyStyle(*s);
    else
        Log::Warning(object().path() + ": Text: no style \"" + style + "\" in " + styleSet.path);
}

void Text::SetText(const std::string& t) {
    if (t == text) return;
    text = t;
    SetVerticesDirty();
}

void Text::SetFont(const std::string& nameOrPath) {
    font = nameOrPath;
    SetVerticesDirty();
}

void Text::ApplyStyle(const TextStyle& style) {
    font = style.font;
    fontSize = style.fontSize;
    fontStyle = style.fontStyle;
    color = style.normalTextColor;
    alignment = style.alignment;
    SetVerticesDirty();
}

std::shared_ptr<Font> Text::fontInUse() const {
    // With font left at "" the names already match on the first call, so the null test is what
    // gets the default resolved.
    if (!font_ || fontName_ != font) {
        font_ = Font::Find(font);
        fontName_ = font;
    }
    return font_;
}

TextSettings Text::settings() const {
    TextSettings s;
    s.font = fontInUse();
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    if (const RectTransform* rt = rectTransform()) {
        s.extents = {rt->rect.width, rt->rect.height};
        // A flipped object has a negative scale, which the layout would replace with 1 and so
        // rasterise at the wrong size.
        s.pixelScale = std::abs(rt->screenScale.y);
    }
    return s;
}

std::string Text::ShownText() const {
    // LayoutText cuts at the same limit but at a bare byte, so the text is cut here first,
    // stepping back over UTF-8 continuation bytes: a three-byte character starting at byte 16383
    // is dropped whole and 16383 bytes remain.
    if (text.size() <= kMaxTextBytes) return text;
    // Cut at a character boundary.
    size_t cut = kMaxTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    if (!warnedLong_) {
        const_cast<Text*>(this)->warnedLong_ = true;
        Log::Warning(object().path() + ": Text: " + std::to_string(text.size()) + " bytes of text; only the first " +
                     std::to_string(cut) + " are shown");
    }
    return text.substr(0, cut);
}

float Text::preferredWidth() const {
    const TextSettings s = settings();
    // The box size is left out because the width on one line per paragraph does not depend on it.
    // The separator keeps text "ab" with font "c" apart from "a" with "bc".
    const std::string key = text + '\x1f' + font + '\x1f' + std::to_string(fontSize) + '\x1f' +
                            std::to_string(static_cast<int>(fontStyle)) + '\x1f' + std::to_string(lineSpacing) + '\x1f' +
                            std::to_string(s.pixelScale);
    if (key != measuredKey_) {
        measuredKey_ = key;
        measuredWidth_ = PreferredTextWidth(ShownText(), s);
        // The cached height belongs to the old key as well, so preferredHeight() must measure
        // again even at an unchanged width.
        measuredHeightAt_ = -1;
    }
    return measuredWidth_;
}

float Text::preferredHeight() const {
    preferredWidth();  // refreshes the cache key
    const TextSettings s = settings();
    const float width = horizontalOverflow == HorizontalWrapMode::Wrap ? s.extents.x : 1e9f;
    if (width != measuredHeightAt_) {
        measuredHeightAt_ = width;
        measuredHeight_ = PreferredTextHeight(ShownText(), s, width);
    }
    return measuredHeight_;
}

LayoutSizes Text::LayoutSizesAlong(int axis) const {
    return {0, axis == 0 ? preferredWidth() : preferredHeight(), 0};
}

Texture* Text::mainTexture() const { return GlyphAtlas::Page(0); }

void Text::OnPopulateMesh(VertexCollector& vh) {
    // Cleared first, so that layout() holds no stale glyphs when there is no rect transform.
    layout_ = TextLayoutResult{};
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    if (fontSize <= 0 || fontSize > Font::kMaxPixelSize) {
        static bool said = false;
        if (!said) {
            said = true;
            Log::Warning(object().path() + ": Text: font size " + std::to_string(fontSize) +
                         (fontSize <= 0 ? " draws nothing" : " is drawn at " + std::to_string(Font::kMaxPixelSize)));
        }
    }
    LayoutText(ShownText(), settings(), layout_);
    const Rect& r = rt->rect;
    // Glyphs are rasterised at their screen size; placed on whole screen pixels they stay sharp.
    const Vector2 snap = SnapOffset();
    vh.mesh().vertices.reserve(layout_.glyphs.size() * 4);
    vh.mesh().indices.reserve(layout_.glyphs.size() * 6);
    for (const PlacedGlyph& g : layout_.glyphs) {
        const float x0 = r.x + g.quad.x + snap.x, y0 = r.y + g.quad.y + snap.y;
        const float x1 = x0 + g.quad.width, y1 = y0 + g.quad.height;
        const Vertex quad[4] = {
            {{x0, y0, 0}, {g.uv.x, g.uv.y}, color},
            {{x0, y1, 0}, {g.uv.x, g.uv.yMax()}, color},
            {{x1, y1, 0}, {g.uv.xMax(), g.uv.yMax()}, color},
            {{x1, y0, 0}, {g.uv.xMax(), g.uv.y}, color},
        };
        vh.AddQuad(quad);
    }
}

// Finds how far the rectangle's bottom-left corner lies from the nearest whole screen pixel and
// turns that back into layout units. A corner at x 100.3 with scale 2 is 0.3 past pixel 100, so
// the glyphs move by -0.15. A scale of zero cannot be divided by and gives no offset.
Vector2 Text::SnapOffset() const {
    const RectTransform* rt = rectTransform();
    if (!rt || rt->screenScale.x == 0 || rt->screenScale.y == 0) return {0, 0};
    const Vector2 corner = rt->screenPivot + Vector2(rt->rect.x, rt->rect.y) * rt->screenScale;
    const Vector2 fraction = corner - Vector2(std::floor(corner.x + 0.5f), std::floor(corner.y + 0.5f));
    return -fraction / rt->screenScale;
}

// The atlas generation counts because glyphs move when the atlas makes room, which leaves the uvs
// in a built mesh out of date. A value compared here must also be stored in RememberContent(), or
// it would keep reporting a change.
bool Text::ContentChanged() {
    const RectTransform* rt = rectTransform();
    const float scale = rt ? std::abs(rt->screenScale.y) : 1;
    return Graphic::ContentChanged() || text != builtText_ || font != builtFont_ || fontSize != builtSize_ ||
           fontStyle != builtStyle_ || alignment != builtAlign_ || horizontalOverflow != builtH_ ||
           verticalOverflow != builtV_ || lineSpacing != builtSpacing_ ||
           static_cast<int>(GlyphAtlas::generation()) != builtPages_ || scale != builtScale_ || SnapOffset() != builtSnap_;
}

void Text::RememberContent() {
    Graphic::RememberContent();
    builtText_ = text;
    builtFont_ = font;
    builtSize_ = fontSize;
    builtStyle_ = fontStyle;
    builtAlign_ = alignment;
    builtH_ = horizontalOverflow;
    builtV_ = verticalOverflow;
    builtSpacing_ = lineSpacing;
    builtPages_ = static_cast<int>(GlyphAtlas::generation());
    const RectTransform* rt = rectTransform();
    builtScale_ = rt ? std::abs(rt->screenScale.y) : 1;
    builtSnap_ = SnapOffset();
}

}  // namespace platform

void platform::RegisterText() {
    ::platform::ComponentRegistry::Add(Text::Type());
}
