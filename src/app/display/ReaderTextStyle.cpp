/*
 * Restyles the active scene's texts from the font, size and colour each had when it was first
 * seen. LateUpdate drops those records when the scene changes and calls Restyle, which derives the
 * new look from the record and not from what is shown, so repeated changes of the settings don't
 * add up. FittedSize picks the size, and a key stored for each text lets unchanged ones be
 * skipped.
 */
#include "app/display/ReaderTextStyle.h"

#include <cmath>

#include "app/menus/ButtonMenu.h"
#include "folio/captions/UIText.h"
#include "folio/core/ReaderText.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/text/TextFit.h"
#include "platform/ui/widgets/Image.h"
#include "app/RegisterTypes.h"

using Inkwell::Folio::ReaderText;

const platform::ComponentType& ReaderTextStyle::Type() {
    static const auto type = platform::ComponentType::Of<ReaderTextStyle>("ReaderTextStyle", {});
    return type;
}

ReaderTextStyle* ReaderTextStyle::Install() {
    platform::Scene& scene = platform::SceneManager::Persistent();
    if (platform::Object* there = scene.FindPath(kObjectName))
        if (auto* style = there->GetComponent<ReaderTextStyle>()) return style;
    return scene.CreateObject(kObjectName)->AddComponent<ReaderTextStyle>();
}

namespace {

// A balloon's text is the comic engine's to style.
bool InBalloon(const platform::Object& o) {
    // Starts at the object itself, so a text on the balloon's own object counts too.
    for (const platform::Object* p = &o; p; p = p->parent())
        if (p->GetComponent<Inkwell::Folio::UIText>()) return true;
    return false;
}

platform::Color Solid(const platform::Color& c) {
    // Luminance with the Rec. 709 weights: pure green (0.7152) turns white and pure red (0.2126)
    // black. The alpha is kept.
    const float l = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return l > 0.5f ? platform::Color(1, 1, 1, c.a) : platform::Color(0, 0, 0, c.a);
}

}  // namespace

int ReaderTextStyle::FittedSize(const platform::Text& text, int authored, float scale, const std::string& font) {
    const int wanted = static_cast<int>(std::nearbyint(static_cast<float>(authored) * scale));
    if (text.text.empty()) return wanted;
    // A local copy: trying fonts and sizes on it leaves the text itself alone.
    platform::TextSettings s = text.settings();
    s.font = platform::Font::Find(font);
    // A box without a size can't be measured against. Restyle's key contains the box, so the text
    // is tried again once it has one.
    if (s.extents.x <= 0 || s.extents.y <= 0) return authored;
    auto fits = [&](int size) {
        s.fontSize = size;
        return platform::FitOf(text.text, s).fits;
    };
    if (fits(wanted)) return wanted;
    // Larger sizes fit fewer words: the largest that fits, found by halving. A face taller than the
    // authored one may need a little less than the authored size.
    int lo = std::max(1, static_cast<int>(static_cast<float>(authored) * kSmallest)), hi = wanted;
    if (!fits(lo)) return authored;  // nothing fits: as authored, where validate reports it
    // Throughout the loop lo fits and hi does not. Authored 20 at scale 1.5 starts with 12 and 30;
    // if 23 is the largest that fits, the tries are 21, 25, 23 and 24, and the loop ends with lo
    // at 23.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

void ReaderTextStyle::LateUpdate() {
    platform::Scene* scene = platform::SceneManager::ActiveScene();
    if (!scene) return;
    // The name is compared as well as the pointer, because a new scene can be allocated at the
    // address of the old one.
    if (scene != scene_ || scene->name() != sceneName_) {
        scene_ = scene;
        sceneName_ = scene->name();
        words_.clear();
        backdrops_.clear();
    }
    Restyle(*scene);
}

void ReaderTextStyle::Restyle(platform::Scene& scene) {
    const ReaderText& reader = ReaderText::Current();
    // Tested for finiteness first, since clamp would let NaN through.
    const float scale = std::isfinite(reader.scale) ? std::clamp(reader.scale, ReaderText::kMinScale, ReaderText::kMaxScale) : 1;
    // The separator character keeps neighbouring parts from running together, so different
    // settings don't form the same key.
    const std::string settings = std::to_string(scale) + '\x1f' + reader.font + '\x1f' + (reader.highContrast ? "1" : "0");
    for (platform::Text* text : scene.FindComponents<platform::Text>(true)) {
        auto it = words_.find(text);
        // The map is keyed by address, which a new text can reuse after an old one is gone. The
        // stored reference then no longer yields this pointer, and the record is made afresh.
        if (it == words_.end() || it->second.text.get() != text) {
            // Balloon texts get no record, so they are looked at again on each pass.
            if (InBalloon(text->object())) continue;
            it = words_.insert_or_assign(text, Words{platform::Ref<platform::Text>(text), text->font, text->fontSize,
                                                     text->color, ""}).first;
        }
        Words& w = it->second;
        const platform::RectTransform* rt = text->object().rect ? &*text->object().rect : nullptr;
        // Covers all that the fitted size depends on besides the authored values: the settings,
        // the words and the box. A row that changes width is therefore fitted again.
        const std::string key = settings + '\x1f' + text->text + '\x1f' +
                                (rt ? std::to_string(rt->rect.width) + "x" + std::to_string(rt->rect.height) : "");
        if (key == w.appliedFor) continue;
        // Someone else changed the text's colour since: that is the authored colour now.
        w.appliedFor = key;
        // An empty reader font means the authored face, so clearing the setting brings it back.
        const std::string font = reader.font.empty() ? w.font : reader.font;
        const int size = FittedSize(*text, w.size, scale, font);
        if (text->font != font) text->SetFont(font);
        if (text->fontSize != size) {
            text->fontSize = size;
            // The size is assigned directly to its field, so the rebuild has to be requested here.
            text->SetVerticesDirty();
        }
        const platform::Color color = reader.highContrast ? Solid(w.color) : w.color;
        if (!(text->color == color)) text->SetColor(color);
    }
    // The menus' dimming layers: solid in high contrast, so no art shows through behind the words.
    for (ButtonMenu* menu : scene.FindComponents<ButtonMenu>(true)) {
        auto* image = menu->GetComponent<platform::Image>();
        // A menu without an image has no dimming layer to change.
        if (!image) continue;
        auto it = backdrops_.find(image);
        if (it == backdrops_.end() || it->second.image.get() != image)
            it = backdrops_.insert_or_assign(image, Backdrop{platform::Ref<platform::Image>(image), image->color,
                                                             image->sprite(), false}).first;
        Backdrop& b = it->second;
        // A new record starts as not solid, so with high contrast off the image is left untouched;
        // work is done only when the setting flips.
        if (b.solid == reader.highContrast) continue;
        b.solid = reader.highContrast;
        // The record shares ownership of the sprite, which keeps the texture alive while the image
        // shows none and lets it be put back.
        image->SetSprite(b.solid ? nullptr : b.sprite);
        image->SetColor(b.solid ? kSolidBackground : b.color);
    }
}

void RegisterReaderTextStyle() { ::platform::ComponentRegistry::Add(ReaderTextStyle::Type()); }
