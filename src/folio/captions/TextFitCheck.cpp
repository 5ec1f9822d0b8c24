// A menu or title text must fit its box in every language at the screen sizes readers use: a word too
// long for the box is broken inside, a text too tall for it loses its last lines ("Die Laternenmotte"
// shown as "Die"). Validate lays out every canvas text as a frame would (rects, canvas scaler, layout
// groups, the comic's fonts), for each language's words and each size, and warns at the text.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "folio/RegisterTypes.h"
#include "folio/captions/LocaleFile.h"
#include "folio/captions/LocalizedText.h"
#include "folio/captions/Localizer.h"
#include "platform/base/InsideFolder.h"
#include "platform/content/Comic.h"
#include "platform/content/SceneChecks.h"
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"
#include "platform/ui/layout/LayoutPass.h"
#include "platform/ui/text/TextFit.h"

namespace Inkwell::Folio {
namespace {

struct ScreenSize {
    int width, height;
};
// The sizes readers meet most: a laptop, a desktop, an old 4:3 display.
constexpr ScreenSize kScreens[] = {{1280, 720}, {1920, 1080}, {1024, 768}};

// Every language of a locale folder, each with the default language's texts under its own.
class Languages {
public:
    Languages(const std::filesystem::path& root, const std::string& folder, const std::string& fallback) {
        LocaleTexts fallbackTexts;
        std::vector<std::pair<std::string, LocaleTexts>> read;
        for (const auto& file : platform::ListInsideFolder(root, folder, ".yaml", false).files) {
            const std::string name = file.listed.stem().string();
            if (!IsPlainLanguageName(name)) continue;
            LocaleTexts texts;
            std::vector<platform::ContentError> ignored;  // validate reports the locale files on their own
            ReadLocaleFile(file.resolved, root, texts, ignored);
            if (name == fallback) fallbackTexts = texts;
            read.emplace_back(name, std::move(texts));
        }
        for (auto& [name, texts] : read) {
            for (const auto& [key, words] : fallbackTexts) texts.emplace(key, words);
            languages_.emplace_back(name, std::move(texts));
        }
    }
    const std::vector<std::pair<std::string, LocaleTexts>>& all() const { return languages_; }

private:
    std::vector<std::pair<std::string, LocaleTexts>> languages_;
};

// The words a text shows in each language: its own when nothing translates it.
std::vector<std::pair<std::string, std::string>> WordsOf(const platform::Text& text, const platform::Object& object,
                                                         const std::filesystem::path& root,
                                                         std::map<std::string, Languages>& byFolder) {
    const auto* localized = object.GetComponent<LocalizedText>();
    const std::string& lookup = localized && !localized->key.empty() ? localized->key : text.text;
    const auto* localizer = localized ? dynamic_cast<const Localizer*>(localized->localizer.get()) : nullptr;
    if (!localizer || lookup.empty()) return {{"", text.text}};
    const std::string key = localizer->folder + '\x1f' + localizer->fallbackLanguage();
    auto it = byFolder.find(key);
    if (it == byFolder.end())
        it = byFolder.emplace(key, Languages(root, localizer->folder, localizer->fallbackLanguage())).first;
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [language, texts] : it->second.all()) {
        const auto found = texts.find(lookup);
        out.emplace_back(language, found != texts.end() ? found->second : text.text);
    }
    if (out.empty()) out.emplace_back("", text.text);
    return out;
}

// What a text is laid out with in the reader: its own fields, or its style's once it is created.
platform::TextSettings SettingsOf(const platform::Text& text) {
    platform::TextSettings s = text.settings();
    if (text.styleSet)
        if (const platform::TextStyle* style = text.styleSet->Find(text.style)) {
            s.font = platform::Font::Find(style->font);
            s.fontSize = style->fontSize;
            s.fontStyle = style->fontStyle;
            s.alignment = style->alignment;
        }
    return s;
}

std::string Pixels(float v) { return std::to_string(static_cast<int>(std::ceil(v))); }

std::string Quoted(const std::string& words) {
    std::string out = words;
    if (out.size() > 60) {
        // Cut on a character's first byte, so a French or German text stays whole UTF-8.
        size_t cut = 57;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
        out.append("...");
    }
    std::replace(out.begin(), out.end(), '\n', ' ');
    return "\"" + out + "\"";
}

struct Misfit {
    std::vector<std::string> screens;
    platform::TextFit worst;  // at the first size found
    std::string words;
};

std::string Describe(const std::string& language, const Misfit& m, const platform::TextSettings& s) {
    std::string sizes;
    for (size_t i = 0; i < m.screens.size(); ++i)
        sizes += (i == 0 ? "" : i + 1 == m.screens.size() ? " and " : ", ") + m.screens[i];
    const platform::TextFit& f = m.worst;
    std::string what = (language.empty() ? std::string("the text ") : "the " + language + " text ") + Quoted(m.words) +
                       " does not fit its box at " + sizes + ": ";
    if (!f.brokenWord.empty())
        what += "the word " + Quoted(f.brokenWord) + " is " + Pixels(f.missingWidth) + " px wider than the box (" +
                Pixels(s.extents.x) + " px) and is broken inside";
    if (f.cut) {
        if (!f.brokenWord.empty()) what += "; ";
        what += "it needs " + std::to_string(f.linesNeeded) + " lines and the box holds " + std::to_string(f.linesShown) +
                " (" + Pixels(f.missingHeight) + " px of height missing), so the reader sees " +
                (f.shown.empty() ? std::string("nothing") : Quoted(f.shown));
    }
    if (f.offScreen > 0) {
        if (f.cut || !f.brokenWord.empty()) what += "; ";
        what += "it reaches " + Pixels(f.offScreen) + " px past the edge of the screen, where it is cut";
    }
    return what + "; give it a smaller fontSize (now " + std::to_string(s.fontSize) +
           "), a larger box inside the screen (the rect's sizeDelta, anchoredPosition or anchors) or shorter words "
           "in that language";
}

// The objects of a canvas shown later (a menu's panels, a dialog), shown for the layout as when they
// are open, and hidden again after. Validate's scenes are never live, so no callback runs either way.
class ShownForLayout {
public:
    explicit ShownForLayout(platform::Object& root) {
        Collect(root);
        for (platform::Object* o : hidden_) o->SetActive(true);
    }
    ~ShownForLayout() {
        for (auto it = hidden_.rbegin(); it != hidden_.rend(); ++it) (*it)->SetActive(false);
    }
    ShownForLayout(const ShownForLayout&) = delete;
    ShownForLayout& operator=(const ShownForLayout&) = delete;

private:
    void Collect(platform::Object& o) {
        for (auto& c : o.children()) {
            if (!c->activeSelf()) hidden_.push_back(c.get());
            Collect(*c);
        }
    }
    std::vector<platform::Object*> hidden_;
};

// Lays out one canvas at each screen size and judges each of its texts.
void CheckCanvas(platform::Object& root, const std::filesystem::path& comicRoot, std::map<std::string, Languages>& languages,
                 platform::ContentReport& report) {
    std::vector<platform::Text*> texts;
    root.GetComponentsInChildren<platform::Text>(texts, /*includeInactive=*/true);
    if (texts.empty()) return;
    const ShownForLayout shown(root);
    // Per text, per language: the sizes it misses at.
    std::map<const platform::Text*, std::map<std::string, Misfit>> misfits;
    std::map<const platform::Text*, platform::TextSettings> firstSettings;
    for (const ScreenSize screen : kScreens) {
        const platform::Rect area{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
        float scale = 1;
        if (const auto* scaler = root.GetComponent<platform::CanvasScaler>(); scaler && scaler->enabled())
            scale = scaler->ScaleFor({area.width, area.height});
        platform::UpdateCanvasRects(root, area, scale);
        if (platform::RunLayoutControllers(root)) platform::UpdateCanvasRects(root, area, scale);
        const std::string screenName = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        for (const platform::Text* text : texts) {
            const platform::TextSettings s = SettingsOf(*text);
            const platform::RectTransform& rt = *text->object().rect;
            // The screen in the box's own coordinates.
            const platform::Vector2 scale = rt.screenScale;
            if (scale.x == 0 || scale.y == 0) continue;
            const platform::Vector2 low = (platform::Vector2(area.x, area.y) - rt.screenPivot) / scale - platform::Vector2(rt.rect.x, rt.rect.y);
            const platform::Vector2 high = (platform::Vector2(area.xMax(), area.yMax()) - rt.screenPivot) / scale -
                                               platform::Vector2(rt.rect.x, rt.rect.y);
            const platform::Rect visible{std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                                         std::abs(high.y - low.y)};
            for (const auto& [language, words] : WordsOf(*text, text->object(), comicRoot, languages)) {
                const platform::TextFit fit = platform::FitOf(words, s, &visible);
                if (fit.fits) continue;
                Misfit& m = misfits[text][language];
                if (m.screens.empty()) {
                    m.worst = fit;
                    m.words = words;
                    firstSettings[text] = s;
                }
                m.screens.push_back(screenName);
            }
        }
    }
    for (const auto& [text, byLanguage] : misfits)
        for (const auto& [language, m] : byLanguage)
            report.Warning(*text, text->text.empty() ? "" : "text", Describe(language, m, firstSettings[text]));
}

void CheckTextFit(const platform::ComicScenes& comic, platform::ContentReport& report) {
    std::map<std::string, Languages> languages;
    for (const auto& entry : comic.scenes) {
        if (!entry.scene) continue;
        for (const auto& object : entry.scene->roots()) {
            std::vector<platform::Canvas*> canvases;
            object->GetComponentsInChildren<platform::Canvas>(canvases, /*includeInactive=*/true);
            for (platform::Canvas* canvas : canvases) {
                // A canvas inside another is laid out by it.
                const platform::Object* parent = canvas->object().parent();
                if (parent && parent->rect) continue;
                // Validate's scenes are never live: laying out their rectangles is what a frame would do.
                if (canvas->object().activeSelf()) CheckCanvas(canvas->object(), comic.root, languages, report);
            }
        }
    }
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterTextFitCheck() {
    ::platform::ComicChecks::Add(CheckTextFit);
}
