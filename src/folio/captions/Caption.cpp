#include "folio/captions/Caption.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "folio/captions/AbstractLocalizer.h"
#include "folio/captions/CaptionPool.h"
#include "folio/captions/UIText.h"
#include "folio/core/Backlog.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/core/ReaderText.h"
#include "folio/panels/Panel.h"
#include "folio/render/FolioRenderer.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Display.h"
#include "platform/base/Log.h"
#include "platform/ui/text/TextStyleSet.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

using platform::Color;
using platform::Rect;

const platform::ComponentType& Caption::Type() {
    static const auto type = platform::ComponentType::Of<Caption>("Caption", {
        {"states", &Caption::states},
        {"startIndex", &Caption::startIndex},
        {"stateScript", &Caption::stateScript},
        {"scriptIndex", &Caption::scriptIndex, platform::FieldRole::Output},
        {"crossfade", &Caption::crossfade, platform::FieldRole::Output},
        {"priorHoldStateIndex", &Caption::priorHoldStateIndex, platform::FieldRole::Internal},
        {"priorNonHoldStateIndex", &Caption::priorNonHoldStateIndex, platform::FieldRole::Internal},
        {"priorNonHoldState", &Caption::priorNonHoldState, platform::FieldRole::Internal},
        {"renderingMethod", &Caption::renderingMethod},
        {"_uiText", &Caption::_uiText, platform::FieldRole::Output},
        {"stateA", &Caption::stateA, platform::FieldRole::Output},
        {"stateB", &Caption::stateB, platform::FieldRole::Output},
        {"stateQ", &Caption::stateQ, platform::FieldRole::Output},
        {"comp", &Caption::comp, platform::FieldRole::Output},
        {"progress", &Caption::progress, platform::FieldRole::Output},
        {"panel", &Caption::panel, platform::FieldRole::Internal},
        {"localizer", &Caption::localizer},
        {"speaker", &Caption::speaker},
    });
    return type;
}

namespace {

Color Blend(const Color& a, const Color& b, float p) {
    return {a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p};
}
float Blend(float a, float b, float p) { return a + (b - a) * p; }
platform::Vector2 Blend(platform::Vector2 a, platform::Vector2 b, float p) { return a + (b - a) * p; }

// An offset in pixels, or in percent of the frame's extent (boxes without a tail only).
float Offset(PositionUnits units, bool tail, float value, float extent) {
    return units == PositionUnits::Percent && !tail ? extent * (value * 0.01f) : value;
}

// High contrast: every state that shows its box shows it opaque; a hidden state stays hidden, so the box
// still fades in and out between them.
Color AsShown(const Color& c, bool highContrast) {
    if (!highContrast || !(c.a > 0)) return c;
    return {c.r, c.g, c.b, 1};
}

}  // namespace

namespace {
// The captions and keys whose missing text was logged this run: a caption asks every frame.
std::set<std::pair<std::string, std::string>>& Alerted() {
    static std::set<std::pair<std::string, std::string>> alerted;
    return alerted;
}
}  // namespace

void Caption::ResetState() { Alerted().clear(); }

void Caption::AlertMissingText(const std::string& key) const {
    if (Alerted().emplace(object().name, key).second) platform::Log::Warning(kMissingTextAlert + object().name);
}

FolioRenderer* Caption::Renderer() const {
    if (FolioRenderer* r = FolioCore::folioRenderer.get()) return r;
    // Before the core's first frame its reference is not looked up yet; the scene's renderer is the one.
    if (platform::Scene* s = object().scene()) return s->FindComponent<FolioRenderer>(true);
    return nullptr;
}

void Caption::RenameStates() {
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string old = states[i].id;
        states[i].id = "State " + std::to_string(i + 1);
        for (std::string& entry : stateScript)
            if (entry == old) entry = states[i].id;
    }
}

void Caption::CreateUICaption() {
    FolioRenderer* renderer = Renderer();
    CaptionPooler* pooler = renderer ? renderer->pooler.get() : nullptr;
    PoolElement* element = pooler ? pooler->FetchFromPool() : nullptr;
    fetchedPoolElement.reset(element);
    if (!element) return;
    platform::Object* o = element->_elementObject();
    _uiText.reset(o ? o->GetComponent<UIText>() : nullptr);
    if (!_uiText) {
        // A template without the balloon graphic: hand the copy straight back, or every visible frame
        // would lend (and the pool make) another one.
        static bool told = false;
        if (!told) platform::Log::Error("caption pool: the balloon template has no UIText; captions are drawn without balloons");
        told = true;
        DestroyUICaption();
        return;
    }
    o->SetActive(true);
    o->name = object().name + "Caption";
    platform::Object* parent = renderer->mask();
    if (!parent) parent = renderer->targetCanvas.get();
    if (parent) o->SetParent(parent, false);
    o->SetAsLastSibling();
}

void Caption::DestroyUICaption() {
    _uiText.reset();
    if (PoolElement* e = fetchedPoolElement.get()) e->DeactivateElement();
    fetchedPoolElement.reset();
}

void Caption::UpdateCaption() {
    if (enabled()) UpdateLayout();
}

int Caption::FontSizeFor(const CaptionState* q, float s) {
    int base = kDefaultFontSize;
    if (q && q->skin) base = q->skin->label.fontSize;
    const double size = std::trunc(2.0 * static_cast<double>(s) * base);
    // A wild scale must not wrap around the integer.
    return static_cast<int>(std::clamp(size, -1.0e6, 1.0e6));
}

void Caption::UpdateLayout() {
    Calculate();
    UIText* balloon = _uiText.get();
    if (renderingMethod != RenderingMethod::Canvas || !balloon || !stateQ || !comp) return;
    balloon->UpdateForCaptionState(*comp, panel.get(), FontSizeFor(stateQ.get(), FolioRenderer::ShownScale()));
    if (balloon->layouts() != reportedLayouts_) {
        reportedLayouts_ = balloon->layouts();
        ReportLayout(*balloon);
    }
}

void Caption::ReportLayout(const UIText& balloon) {
    // Only what a reader can read is judged: a box as opaque as its state shows it (a box fading in or
    // out may still be on its way in).
    if (!comp || !stateQ || !comp->text || comp->text->empty()) return;
    const float shown = AsShown(stateQ->color, ReaderText::Current().highContrast).a;
    if (!(shown > 0) || comp->color.a < shown * 0.9f) return;
    const platform::Scene* scene = object().scene();
    std::string name = (scene ? scene->name() : std::string()) + "/" + object().path();
    // An object may carry several captions: the second and later are told apart by their place.
    const auto all = object().GetComponents<Caption>();
    const auto at = std::find(all.begin(), all.end(), this) - all.begin();
    if (at > 0) name += " #" + std::to_string(at + 1);
    ReaderText::Report& report = ReaderText::Reported();
    report.laidOut.insert(name);
    if (!balloon.fontFile().empty()) report.fontsInUse.insert(balloon.fontFile());
    if (!balloon.misfit().empty()) report.misfits.insert(name + ": " + balloon.misfit());
    ReaderText::SyncTrace();
}

void Caption::Calculate() {
    const StepPosition at = CalculateStepPosition(startIndex);
    scriptIndex = at.scriptIndex;
    crossfade = at.crossfade;

    stateA = nullptr;
    stateB = nullptr;
    const StatePair<CaptionState> pair = Script().PairFor(crossfade);
    stateA = pair.a;
    stateB = pair.b;
    progress = pair.progress;
    // Text, style, tail and alignment switch over at the half-way point instead of blending.
    stateQ = std::nearbyint(progress) == 0 ? pair.a : pair.b;

    if (!stateA || !stateB || !comp) return;
    const CaptionState& a = *stateA;
    const CaptionState& b = *stateB;
    const CaptionState& q = *stateQ;
    float p = platform::Clamp01(progress);
    if (!std::isfinite(p)) p = 0;
    CaptionState& c = *comp;
    const bool contrast = ReaderText::Current().highContrast;
    const Color colorA = AsShown(a.color, contrast), colorB = AsShown(b.color, contrast);

    c.color = Blend(colorA, colorB, p);
    if (c.color.a <= 0) {
        // Fully transparent: no balloon is held at all.
        DestroyUICaption();
        return;
    }
    if (!_uiText) CreateUICaption();

    c.drawTail = q.drawTail;
    c.vertAlign = q.vertAlign;
    c.horzAlign = q.horzAlign;
    c.skin = q.skin;
    c.speaker = SpeakerOf(q);  // who says what the balloon shows, for whoever reads it aloud

    const float s = FolioRenderer::ShownScale();
    const Panel* owner = panel.get();
    if (!owner || s == 0) return;

    c.dropShadow = {0, 0};
    c.tailWidth = c.tailHeight = c.tailRotation = 0;
    c.color = Color(0, 0, 0, 0);

    const Rect frame = owner->frameRect;
    // A frame of 10 pixels or less shows no caption: it stays transparent and tail-less this frame.
    if (frame.width <= 10 || frame.height <= 10) return;

    const float xA = Offset(a.offsetUnitsX, q.drawTail, a.layout.x, frame.width);
    const float yA = Offset(a.offsetUnitsY, q.drawTail, a.layout.y, frame.height);
    const float xB = Offset(b.offsetUnitsX, q.drawTail, b.layout.x, frame.width);
    const float yB = Offset(b.offsetUnitsY, q.drawTail, b.layout.y, frame.height);
    c.layout = Rect(xA + (xB - xA) * p, yA + (yB - yA) * p, Blend(a.layout.width, b.layout.width, p),
                    Blend(a.layout.height, b.layout.height, p));

    c.dropShadow = Blend(a.dropShadow, b.dropShadow, p);
    c.dropShadowColor = Blend(a.dropShadowColor, b.dropShadowColor, p);
    c.tailWidth = Blend(a.tailWidth, b.tailWidth, p);
    c.tailHeight = 2 * s * Blend(a.tailHeight, b.tailHeight, p);
    c.tailRotation = Blend(a.tailRotation, b.tailRotation, p);
    c.cornerRounding = Blend(a.cornerRounding, b.cornerRounding, p);
    c.color = Blend(colorA, colorB, p);

    const FolioScene* driver = FolioCore::scene.get();
    if (AbstractLocalizer* l = localizer.get(); l && driver && driver->useLocalization) {
        c.text = q.text ? l->GetLocalizedText(*q.text) : std::nullopt;
        if (!c.text) AlertMissingText(q.text ? *q.text : std::string());
    } else {
        c.text = q.text;
    }
    if (c.text && !c.text->empty() && q.color.a > 0) NoteSeen(q, *c.text);

    c.layout.width *= 2 * s;
    c.layout.height *= 2 * s;

    // With a tail, x and y stay fractions of the frame: where the tip points.
    if (q.drawTail) return;

    const float w = frame.width, f = frame.height;
    const float h = static_cast<float>(platform::Display::screenHeight());
    switch (c.horzAlign) {
        case CaptionHorzAlign::Left: c.layout.x = frame.x + c.layout.x; break;
        case CaptionHorzAlign::Center: c.layout.x = frame.x + w * 0.5f - c.layout.width * 0.5f + c.layout.x; break;
        case CaptionHorzAlign::Right: c.layout.x = frame.x + w - c.layout.width - c.layout.x; break;
    }
    // From the top of the screen, y down.
    switch (c.vertAlign) {
        case CaptionVertAlign::Top: c.layout.y = h - frame.y - f + c.layout.y; break;
        case CaptionVertAlign::Center:
            c.layout.y = h - frame.y - f + f * 0.5f - c.layout.height * 0.5f + c.layout.y;
            break;
        case CaptionVertAlign::Bottom: c.layout.y = h - frame.y - c.layout.height - c.layout.y; break;
    }
    c.layout = Rect(platform::Round(c.layout.x), platform::Round(c.layout.y), platform::Round(c.layout.width),
                    platform::Round(c.layout.height));
}

void Caption::NoteSeen(const CaptionState& q, const std::string& shown) {
    // Every frame: only a change of step or words looks further.
    const int step = FolioCore::targetStep;
    const std::string& words = q.text ? *q.text : shown;
    if (step == seenStep_ && words == seenWords_) return;
    // Half-way through a glide the words are already the next beat's; a line belongs to the beat it is read on.
    if (&q != GetStateAtScriptIndex(step - startIndex)) return;
    seenStep_ = step;
    seenWords_ = words;
    Backlog::Seen(*this, q, shown, step);
}

void Caption::Start() {
    comp = CaptionState();
    panel.reset(GetComponent<Panel>());
    if (FolioRenderer* r = FolioCore::folioRenderer.get()) r->UpdateInventory();
    StartRoutine(AnnounceStart());
}

platform::Routine Caption::AnnounceStart() {
    co_await platform::NextFrame();
    if (FolioRenderer* r = FolioCore::folioRenderer.get()) r->HandleCaptionStart(this);
}

void Caption::OnEnable() {
    if (FolioRenderer* r = Renderer()) r->AddToActiveCaptions(this);
}

void Caption::OnDisable() {
    FolioRenderer* r = Renderer();
    if (!r) return;
    if (UIText* balloon = _uiText.get()) balloon->CaptionSafeDisable();
    DestroyUICaption();
    r->RemoveFromActiveCaptions(this);
}

void Caption::OnDestroy() { DestroyUICaption(); }

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterCaption() {
    ::platform::ComponentRegistry::Add(Caption::Type());
}
