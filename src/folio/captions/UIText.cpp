#include "folio/captions/UIText.h"

#include <algorithm>
#include <cmath>

#include "folio/core/FolioCore.h"
#include "folio/core/ReaderText.h"
#include "folio/panels/Panel.h"
#include "folio/render/FolioRenderer.h"
#include "platform/core/Object.h"
#include "platform/reflect/IntRange.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Material.h"
#include "platform/system/Display.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/layout/RectLayout.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/text/TextFit.h"
#include "platform/ui/text/TextStyleSet.h"
#include "platform/ui/widgets/GraphicFields.h"
#include "platform/ui/widgets/Shadow.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

using platform::Color;
using platform::Rect;
using platform::Vector2;

const platform::ComponentType& UIText::Type() {
    static const auto type = platform::ComponentType::Of<UIText>("UIText", platform::GraphicFields<UIText>({
        platform::InRange({"m_segments", &UIText::m_segments}, kMinSegments, kMaxSegments),
        {"captionMaterial", &UIText::captionMaterial},
        {"_anchoredPosition", &UIText::_anchoredPosition, platform::FieldRole::Output},
        {"_sizeDelta", &UIText::_sizeDelta, platform::FieldRole::Output},
        {"_textColor", &UIText::_textColor, platform::FieldRole::Output},
        {"_rectCenter", &UIText::_rectCenter, platform::FieldRole::Output},
        {"_half", &UIText::_half, platform::FieldRole::Internal},
    }));
    return type;
}

namespace {

constexpr float kDegToRad = 0.017453292f;

int RoundPadding(int padding, float s) { return static_cast<int>(std::nearbyint(padding * 2.0f * s)); }

// The reader's text scale, within its range.
float ReaderScale() {
    const float k = ReaderText::Current().scale;
    return std::isfinite(k) ? std::clamp(k, ReaderText::kMinScale, ReaderText::kMaxScale) : 1.0f;
}

}  // namespace

bool UIText::Inputs::Same(const Inputs& o) const {
    const CaptionState& a = state;
    const CaptionState& b = o.state;
    return a.color == b.color && a.drawTail == b.drawTail && a.vertAlign == b.vertAlign && a.skin.set == b.skin.set &&
           a.layout == b.layout && a.dropShadow == b.dropShadow && a.tailWidth == b.tailWidth &&
           a.tailHeight == b.tailHeight && a.tailRotation == b.tailRotation && a.cornerRounding == b.cornerRounding &&
           a.text == b.text && frame == o.frame && screen == o.screen && screenHeight == o.screenHeight &&
           fontSize == o.fontSize && scale == o.scale && readerScale == o.readerScale &&
           highContrast == o.highContrast && readerFont == o.readerFont;
}

Color UIText::ContrastingText(const Color& box) {
    // Relative luminance of the box; the text takes whichever of black and white lies further from it.
    const float l = 0.2126f * box.r + 0.7152f * box.g + 0.0722f * box.b;
    return l > 0.5f ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1);
}

void UIText::FindParts() {
    platform::Object& self = object();
    if (!box_) box_.reset(self.FindChild("Box"));
    if (!textObject_) textObject_.reset(self.FindChild("Box/Text"));
    if (!_textField && textObject_) _textField.reset(textObject_->GetComponent<platform::Text>());
    if (!_boxLayoutGroup && box_) _boxLayoutGroup.reset(box_->GetComponent<platform::LayoutGroup>());
    if (!_shadow) _shadow.reset(self.GetComponent<platform::Shadow>());
}

void UIText::Start() {
    FindParts();
    _captionPoints.clear();
    // The balloon's own material: its shape parameters are this balloon's.
    SetMaterial(platform::Material::FromShaderName(captionMaterial));
    SetMaterialDirty();
}

void UIText::CaptionSafeDisable() {
    laidOutFor_.reset();  // lent anew, it lays itself out again
    Color c = color;
    c.a = 0;
    SetColor(c);
    FindParts();
    if (platform::Text* t = _textField.get()) {
        Color tc = t->color;
        tc.a = 0;
        t->SetColor(tc);
        _textColor = tc;
    }
}

void UIText::UpdateForCaptionState(const CaptionState& captionState, const Panel* panel, int fontSize) {
    if (!panel) return;
    const FolioRenderer* owner = FolioCore::folioRenderer.get();
    const ReaderText& reader = ReaderText::Current();
    Inputs inputs{captionState, panel->frameRect, owner ? owner->screenRect : Rect(),
                  platform::Display::screenHeight(), fontSize, FolioRenderer::ShownScale(), ReaderScale(),
                  reader.highContrast, reader.font};
    if (laidOutFor_ && laidOutFor_->Same(inputs) && _captionState && color == captionState.color) return;
    laidOutFor_ = std::move(inputs);
    ++layouts_;
    FindParts();
    // The reader's text size grows the text, its padding and the box with it; a box that would be
    // wider than the screen keeps inside it and wraps its text instead.
    const float k = ReaderScale();
    const bool readerLayout = !reader.Default();
    // A copy, turned for the mesh: an authored 0 points the tail straight down, larger values clockwise.
    _captionState = captionState;
    CaptionState& state = *_captionState;
    state.tailRotation = 90 - state.tailRotation;

    const float s = FolioRenderer::ShownScale();
    const Rect frame = panel->frameRect;
    const FolioRenderer* renderer = FolioCore::folioRenderer.get();
    const Rect screen = renderer ? renderer->screenRect : Rect();

    platform::RectTransform* rt = object().rect ? &*object().rect : nullptr;
    if (!rt) return;
    // With a tail the object covers the panel frame (the tip is placed in it); without, it sits at the
    // mask's bottom-left corner.
    _anchoredPosition = state.drawTail ? Vector2(frame.x - screen.x, frame.y - screen.y) : Vector2(0, 0);
    _sizeDelta = {frame.width, frame.height};
    rt->anchoredPosition = _anchoredPosition;
    rt->sizeDelta = _sizeDelta;

    if (platform::Shadow* shadow = _shadow.get()) {
        shadow->SetEffectDistance({state.dropShadow.x, -state.dropShadow.y});
        shadow->SetEffectColor(Color(0, 0, 0, 1));
        // A shadow right under the balloon hides behind it, except along the soft edge, where it would
        // darken the outline: it is left out instead.
        const bool offset = state.dropShadow.x != 0 || state.dropShadow.y != 0;
        if (shadow->enabled() != offset) shadow->SetEnabled(offset);
    }

    const platform::TextStyle* style = state.skin ? &state.skin->label : nullptr;
    platform::LayoutGroup* group = _boxLayoutGroup.get();
    if (style && group) {
        group->SetPadding({RoundPadding(style->padding.left, s * k), RoundPadding(style->padding.right, s * k),
                           RoundPadding(style->padding.top, s * k), RoundPadding(style->padding.bottom, s * k)});
    }
    const platform::RectOffset pad = group ? group->padding : platform::RectOffset();

    if (platform::Object* to = textObject_.get(); to && to->rect) {
        float boxWidth = state.layout.width * k;
        if (readerLayout) {
            const float margin = ReaderText::kScreenMargin * s * 2;
            boxWidth = std::min(boxWidth, std::max(screen.width - 2 * margin, 1.0f));
        }
        to->rect->sizeDelta.x = boxWidth - static_cast<float>(pad.left + pad.right);
        to->rect->anchoredPosition = {(pad.left - pad.right) * 0.5f, (pad.bottom - pad.top) * 0.5f};
        to->rect->anchorMin = to->rect->anchorMax = _half;
    }

    if (platform::Text* t = _textField.get()) {
        Color tc;
        if (style) {
            t->font = style->font;
            t->fontSize = static_cast<int>(std::nearbyint(static_cast<float>(fontSize / 2) * k));
            t->fontStyle = style->fontStyle;
            t->alignment = style->alignment;
            tc = style->normalTextColor;
        } else {
            // Without a style the text keeps its own settings; it still fades with the balloon, so a
            // balloon hidden by a switched-off caption shows its text again when it is lent anew.
            tc = t->color;
        }
        if (!reader.font.empty()) t->font = reader.font;
        if (reader.highContrast) tc = ContrastingText(state.color);
        tc.a = state.color.a;
        _textColor = tc;
        t->SetColor(tc);
        t->SetText(state.text.value_or(std::string()));
    }
    SetColor(state.color);
    // High contrast rims the balloon in its text's colour, thick enough to hold the shape on any art.
    outline_ = reader.highContrast ? std::max(2.0f, std::nearbyint(ReaderText::kOutlineWidth * 2 * s)) : 0;
    outlineColor_ = ContrastingText(state.color);
    outlineColor_.a = state.color.a;

    // The box takes its size from the text and padding now, so the mesh sees this frame's size.
    platform::ForceRebuildLayoutImmediate(object());
    if (platform::Object* b = box_.get(); b && b->rect) {
        _rectCenter = BoxCenter();
        b->rect->anchoredPosition = _rectCenter;
        platform::ForceRebuildLayoutImmediate(*b);
    }
    JudgeFit();
    SetVerticesDirty();
}

void UIText::JudgeFit() {
    misfit_.clear();
    const platform::Text* t = _textField.get();
    const platform::Object* b = box_.get();
    const platform::Object* to = textObject_.get();
    if (!t || !b || !b->rect || !to || !to->rect || !_captionState) return;
    // The text in its box, as the reader draws it.
    platform::TextSettings settings = t->settings();
    settings.extents = to->rect->sizeDelta;
    const std::string key = t->text + '\x1f' + settings.font->file() + '\x1f' + std::to_string(settings.fontSize) +
                            '\x1f' + std::to_string(static_cast<int>(settings.fontStyle)) + '\x1f' +
                            std::to_string(settings.extents.x) + '\x1f' + std::to_string(settings.extents.y);
    if (key != fitKey_) {
        fitKey_ = key;
        textMisfit_.clear();
        if (!t->text.empty()) {
            const platform::TextFit fit = platform::FitOf(t->text, settings);
            if (!fit.brokenWord.empty())
                textMisfit_ = "the word \"" + fit.brokenWord + "\" is wider than its box";
            else if (fit.cut)
                textMisfit_ = "its text needs " + std::to_string(fit.linesNeeded) + " lines and the box shows " +
                              std::to_string(fit.linesShown);
        }
    }
    fontFile_ = settings.font->file();
    misfit_ = textMisfit_;
    // The box on the screen: the mask covers the renderer's screen rectangle, the balloon object sits at
    // _anchoredPosition in it.
    const FolioRenderer* renderer = FolioCore::folioRenderer.get();
    if (!renderer || _captionState->color.a <= 0) return;
    const Rect screen = renderer->screenRect;
    const Vector2 half = b->rect->sizeDelta * 0.5f;
    const Vector2 low = _anchoredPosition + _rectCenter - half, high = _anchoredPosition + _rectCenter + half;
    constexpr float kSlack = 0.5f;  // rounding to whole pixels
    if (low.x < -kSlack || low.y < -kSlack || high.x > screen.width + kSlack || high.y > screen.height + kSlack) {
        if (!misfit_.empty()) misfit_ += "; ";
        misfit_ += "its box (" + std::to_string(static_cast<int>(low.x)) + ", " + std::to_string(static_cast<int>(low.y)) +
                   ") to (" + std::to_string(static_cast<int>(high.x)) + ", " + std::to_string(static_cast<int>(high.y)) +
                   ") leaves the screen (" + std::to_string(static_cast<int>(screen.width)) + " x " +
                   std::to_string(static_cast<int>(screen.height)) + ")";
    }
}

std::optional<Rect> UIText::BoxScreenRect() const {
    const platform::Object* b = box_.get();
    if (!b || !b->rect || !_captionState) return std::nullopt;
    return b->rect->screenRect;
}

Vector2 UIText::BoxCenter() const {
    const Vector2 centre = AuthoredBoxCenter();
    if (ReaderText::Current().Default()) return centre;
    // Text the reader made larger (or set in a wider face) must not push its box off the screen: the box
    // moves back inside, its margin away from the edges.
    const platform::Object* b = box_.get();
    const FolioRenderer* renderer = FolioCore::folioRenderer.get();
    if (!b || !b->rect || !renderer) return centre;
    const Rect screen = renderer->screenRect;
    const Vector2 half = b->rect->sizeDelta * 0.5f;
    const float margin = ReaderText::kScreenMargin * FolioCore::resolutionScale * 2;
    auto inside = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) * 0.5f : std::clamp(v, lo, hi); };
    return {inside(centre.x, margin + half.x - _anchoredPosition.x, screen.width - margin - half.x - _anchoredPosition.x),
            inside(centre.y, margin + half.y - _anchoredPosition.y, screen.height - margin - half.y - _anchoredPosition.y)};
}

Vector2 UIText::AuthoredBoxCenter() const {
    const CaptionState& state = *_captionState;
    const platform::Object* b = box_.get();
    const Vector2 boxSize = b && b->rect ? b->rect->sizeDelta : Vector2(0, 0);
    if (state.drawTail) {
        const float theta = state.tailRotation * kDegToRad;
        const Vector2 tip(state.layout.x * _sizeDelta.x, (1 - state.layout.y) * _sizeDelta.y);
        return CenterFromTip(tip, theta, state.tailHeight);
    }
    const FolioRenderer* renderer = FolioCore::folioRenderer.get();
    const Rect screen = renderer ? renderer->screenRect : Rect();
    const float screenHeight = static_cast<float>(platform::Display::screenHeight());
    const float x = state.layout.x + boxSize.x * 0.5f - screen.x;
    const float top = screenHeight - state.layout.y - screen.y;
    switch (state.vertAlign) {
        case CaptionVertAlign::Top: return {x, top - boxSize.y * 0.5f};
        case CaptionVertAlign::Center: return {x, top - state.layout.height * 0.5f};
        case CaptionVertAlign::Bottom: return {x, top - state.layout.height + boxSize.y * 0.5f};
    }
    return {x, top};
}

bool UIText::BuildShape() {
    if (!_captionState) return false;
    FindParts();
    const CaptionState& state = *_captionState;
    platform::Object* b = box_.get();
    const platform::RectTransform* boxRect = b && b->rect ? &*b->rect : nullptr;
    shape_.width = boxRect ? boxRect->rect.width : 0;
    shape_.height = boxRect ? boxRect->rect.height : 0;
    shape_.pivot = boxRect ? boxRect->pivot : Vector2(0.5f, 0.5f);
    shape_.cornerRounding = state.cornerRounding;
    shape_.segments = m_segments;
    shape_.drawTail = state.drawTail;
    shape_.tailWidth = state.tailWidth;
    shape_.tailDirection = state.drawTail ? state.tailRotation * kDegToRad : 0;
    shape_.tip = {state.layout.x * _sizeDelta.x, (1 - state.layout.y) * _sizeDelta.y};
    _rectCenter = BoxCenter();
    shape_.center = _rectCenter;
    if (b && b->rect) b->rect->anchoredPosition = _rectCenter;
    BuildBalloonOutline(shape_, _captionPoints, scratch_);
    FillBalloon(shape_, _captionPoints, quads_);
    return true;
}

void UIText::OnPopulateMesh(platform::VertexCollector& vh) {
    vh.Clear();
    if (!BuildShape()) return;
    vh.mesh().vertices.reserve(quads_.size() * 4);
    vh.mesh().indices.reserve(quads_.size() * 6);
    for (const BalloonQuad& q : quads_) AddQuad(vh, q.position, q.uv);

    // The caption shader trims the fan to the same shape with a soft one-pixel edge.
    if (std::shared_ptr<platform::Material> m = materialForRendering()) {
        const Vector2 r = CornerRadii(shape_.width, shape_.height, shape_.pivot, shape_.cornerRounding);
        m->SetVector("_Box", {shape_.center.x, shape_.center.y, shape_.width * 0.5f, shape_.height * 0.5f});
        m->SetVector("_Radii", {r.x, r.y, shape_.width, shape_.height});
        Vector2 a = shape_.tip, c = shape_.tip;
        if (shape_.drawTail && scratch_.boundary.size() == 2) {
            // The base points lie on the box edge; drawn to there, the tail's and the box's soft edges
            // would meet in a faint seam. Running the tail's sides 3 pixels on into the box closes it
            // (the mesh, not the shader, bounds what is drawn, so nothing shows outside the outline).
            const Vector2 axis = shape_.center - shape_.tip;
            const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
            auto extend = [&](Vector2 b) {
                const float along = length > 0 ? ((b.x - shape_.tip.x) * axis.x + (b.y - shape_.tip.y) * axis.y) / length : 0;
                return along > 1 ? shape_.tip + (b - shape_.tip) * (1 + 3 / along) : b;
            };
            a = extend(scratch_.boundary[0].point);
            c = extend(scratch_.boundary[1].point);
        }
        m->SetVector("_TailTip", {shape_.tip.x, shape_.tip.y, shape_.drawTail ? 1.0f : 0.0f, 0});
        m->SetVector("_TailBase", {a.x, a.y, c.x, c.y});
        m->SetVector("_Outline", {outline_, 0, 0, 0});
        m->SetColor("_OutlineColor", outlineColor_);
    }
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterUIText() {
    ::platform::ComponentRegistry::Add(UIText::Type());
}
