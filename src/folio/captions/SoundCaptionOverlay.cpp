/*
 * Stacks the running sound captions as text bands at the bottom of a canvas that Install builds in
 * the persistent scene. Each LateUpdate gathers the texts due now and calls Show only when they,
 * or the reader's text settings, differ from what was last laid out. Show publishes the texts,
 * hides the canvas when there are none, and otherwise sizes and places one pooled line per
 * caption. The style file is read on the way, once per style path.
 */
#include "folio/captions/SoundCaptionOverlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "folio/RegisterTypes.h"
#include "folio/captions/UIText.h"
#include "folio/core/AccessibleReading.h"
#include "folio/core/ReaderText.h"
#include "folio/core/SavedReading.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/content/Comic.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/SceneManager.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/layout/RectLayout.h"
#include "platform/ui/layout/CanvasScaler.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"

namespace Inkwell::Folio {
namespace {
using platform::Object;
using platform::Vector2;

// The reader's own look when the comic names no style: light italic on a dark band, as subtitles are.
platform::TextStyle DefaultStyle() {
    platform::TextStyle s;
    s.font = "DejaVu Sans";
    // Show multiplies this by the reader's text scale, so it is the size at scale 1.
    s.fontSize = 24;
    s.fontStyle = platform::FontStyle::Italic;
    s.normalTextColor = {0.97f, 0.94f, 0.86f, 1};
    s.alignment = platform::TextAnchor::MiddleCenter;
    s.padding.left = s.padding.right = 16;
    s.padding.top = s.padding.bottom = 6;
    return s;
}
}  // namespace

const platform::ComponentType& SoundCaptionOverlay::Type() {
    static const auto type = platform::ComponentType::Of<SoundCaptionOverlay>("SoundCaptionOverlay", {});
    return type;
}

SoundCaptionOverlay* SoundCaptionOverlay::Install() {
    platform::Scene& scene = platform::SceneManager::Persistent();
    // Found by name, so a second call returns the first overlay instead of building another
    // canvas.
    if (Object* there = scene.FindPath(kObjectName))
        if (auto* overlay = there->GetComponent<SoundCaptionOverlay>()) return overlay;
    Object* root = scene.CreateObject(kObjectName);
    auto* overlay = root->AddComponent<SoundCaptionOverlay>();
    // As large on every screen in proportion to its height, like the comic's own lettering.
    Object* canvas = platform::CreateRectObject(scene, root, "Canvas", {0, 0}, {1, 1}, {0.5f, 0.5f});
    canvas->AddComponent<platform::Canvas>()->sortingOrder = kSortingOrder;
    canvas->AddComponent<platform::CanvasScaler>()->matchWidthOrHeight = 1;
    canvas->SetActive(false);  // nothing to show: a still screen costs nothing
    overlay->canvas_.reset(canvas);
    return overlay;
}

void SoundCaptionOverlay::LoadStyle() {
    const platform::ComicInfo& comic = platform::Comic::current();
    if (comic.soundCaptionStyle == stylePath_) return;
    // Remembered before the file is read, so an unreadable style is tried and warned about once,
    // not at each new caption.
    stylePath_ = comic.soundCaptionStyle;
    // Set first, so that each way out below leaves a usable style.
    style_ = DefaultStyle();
    if (stylePath_.empty() || !platform::Comic::isOpen()) return;
    std::vector<platform::ContentError> errors;  // the scene loads and validate report the file's errors
    if (auto set = platform::TextStyleSet::Load(platform::Comic::PathOf(stylePath_), comic.root, errors))
        style_ = set->label;
    else
        platform::Log::Warning("sound captions: cannot read the style " + stylePath_ + "; the reader's own is used");
}

void SoundCaptionOverlay::LateUpdate() {
    AccessibleReading::Refresh();
    // Stays empty when the setting is off, which differs from any captions still in shown_ and so
    // takes them off the screen.
    std::vector<std::string> texts;
    if (SavedReading::Current().soundCaptions) {
        const auto& showing = AccessibleReading::Showing();
        // Caption ends are on the scaled clock, the wake on the unscaled one. With time 10, an end
        // at 12, timeScale 0.5 and unscaledTime 30, the wake is at 30 + 2 / 0.5 = 34. At timeScale
        // 0 the captions' clock stands still, so no wake is asked for and nothing is divided by
        // zero.
        double next = std::numeric_limits<double>::infinity();
        for (const auto& c : showing) {
            texts.push_back(c.text);
            next = std::min(next, c.until);
        }
        // Wake the loop when the first of them is due to go, in the clock it sleeps by.
        if (!showing.empty() && platform::Time::timeScale > 0)
            platform::FrameDemand::WakeAt(platform::Time::unscaledTime +
                                          (next - platform::Time::time) / platform::Time::timeScale);
    }
    const ReaderText& reader = ReaderText::Current();
    // The last literal is split in two because "\x1f1" would be read as one longer hex escape. The
    // separator is always present, so the first frame differs from the empty styledFor_ and calls
    // Show even without captions.
    const std::string styled = std::to_string(reader.scale) + '\x1f' + reader.font + (reader.highContrast ? "\x1f" "1" : "");
    if (texts != shown_ || styled != styledFor_) {
        styledFor_ = styled;
        Show(texts);
    }
}

void SoundCaptionOverlay::Show(const std::vector<std::string>& texts) {
    shown_ = texts;
    AccessibleReading::onScreen = texts;
    // Asked for ahead of the early returns, so that the removal of the last caption is drawn too.
    platform::FrameDemand::Redraw();
    Object* canvas = canvas_.get();
    if (!canvas) return;
    canvas->SetActive(!texts.empty());
    if (texts.empty()) return;
    LoadStyle();
    platform::Scene& scene = platform::SceneManager::Persistent();
    // Lines are added when more captions run at once than before and are then kept; spare ones are
    // hidden below.
    while (lines_.size() < texts.size()) {
        Line line;
        Object* box = platform::CreateRectObject(scene, canvas, "Line " + std::to_string(lines_.size() + 1), {0.5f, 0},
                                                 {0.5f, 0}, {0.5f, 0});
        auto* back = box->AddComponent<platform::Image>();
        back->color = {0.06f, 0.05f, 0.09f, 0.78f};
        back->raycastTarget = false;  // the reader's clicks go through to the comic
        Object* label = platform::CreateRectObject(scene, box, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f});
        auto* text = label->AddComponent<platform::Text>();
        text->raycastTarget = false;
        text->horizontalOverflow = platform::HorizontalWrapMode::Wrap;
        // The row count below is an estimate from the total width; a row more than that runs over
        // the band rather than being cut.
        text->verticalOverflow = platform::VerticalWrapMode::Overflow;
        line.box.reset(box);
        line.back.reset(back);
        line.text.reset(text);
        lines_.push_back(line);
    }
    const float padX = static_cast<float>(style_.padding.left + style_.padding.right);
    const float padY = static_cast<float>(style_.padding.top + style_.padding.bottom);
    // The reader's text size, face and contrast.
    const ReaderText& reader = ReaderText::Current();
    // std::clamp would let a NaN through, and converting that to an int font size is undefined.
    const float k = std::isfinite(reader.scale) ? std::clamp(reader.scale, ReaderText::kMinScale, ReaderText::kMaxScale) : 1;
    const int fontSize = static_cast<int>(std::nearbyint(static_cast<float>(style_.fontSize) * k));
    const float lineHeight = static_cast<float>(fontSize) * 1.3f;
    // The newest lowest, the older ones above it.
    float y = kBottom;
    // Runs from the last line down, so spare lines are hidden first and take no height. With two
    // one-row captions at size 24 and padding 6 above and below, each band is 31.2 + 12 = 43.2
    // high: the newer sits at 22, the older at 22 + 43.2 + 6 = 71.2.
    for (size_t i = lines_.size(); i-- > 0;) {
        Line& line = lines_[i];
        Object* box = line.box.get();
        platform::Text* text = line.text.get();
        if (!box || !text) continue;
        const bool used = i < texts.size();
        box->SetActive(used);
        if (!used) continue;
        // The style comes first; the alignment, size, face and contrast set after it would
        // otherwise be overwritten.
        text->ApplyStyle(style_);
        text->alignment = platform::TextAnchor::MiddleCenter;
        text->fontSize = fontSize;
        if (!reader.font.empty()) text->font = reader.font;
        if (platform::Image* back = line.back.get()) {
            // Set in both cases, so that leaving high contrast brings the usual band back to a
            // reused line.
            const platform::Color band = reader.highContrast ? platform::Color(0, 0, 0, 1) : platform::Color(0.06f, 0.05f, 0.09f, 0.78f);
            back->SetColor(band);
            if (reader.highContrast) text->SetColor(UIText::ContrastingText(band));
        }
        // Text, face and size must all be in place before the width is measured.
        text->SetText(texts[i]);
        // One line as wide as its words; a longer caption wraps inside the widest band.
        const float words = text->preferredWidth();
        // At size 24 with 32 of side padding, words 1000 wide give min(1032, 880) = 880, then
        // ceil(1000 / 848) = 2 rows and a height of 2 * 31.2 + 12 = 74.4. The lower bounds of 1
        // keep a row for an empty text and the divisor above zero when the padding is as wide as
        // the band.
        const float width = std::min(words + padX, kMaxWidth);
        const float rows = std::max(1.0f, std::ceil(words / std::max(width - padX, 1.0f)));
        const float height = rows * lineHeight + padY;
        // The label is stretched over its box, so a negative size insets it by the padding, shared
        // equally between opposite sides.
        text->object().rect->sizeDelta = {-padX, -padY};
        box->rect->sizeDelta = {width, height};
        box->rect->anchoredPosition = {0, y};
        y += height + kGap;
    }
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterSoundCaptionOverlay() {
    ::platform::ComponentRegistry::Add(SoundCaptionOverlay::Type());
}
