// The bundled comic's menus, dialogs, options, titles and credits as a reader of either language sees
// them: every text has words in both languages, and they fit where they are drawn (no line cut off, none
// wider than its box, none running over the rounded ends of its frame or under the slider beside it).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/menus/ControlsPanel.h"
#include "app/menus/InGameMenu.h"
#include "app/menus/ShellTexts.h"
#include "folio/captions/LocaleFile.h"
#include "folio/captions/LocalizedText.h"
#include "platform/content/Comic.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/layout/RectLayout.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/text/TextLayout.h"

namespace {

namespace fs = std::filesystem;
using Inkwell::Folio::LocaleTexts;
using platform::Object;
using platform::Rect;

const fs::path kComic = fs::path(FOLIO_SOURCE_DIR) / "content";
const char* kLanguages[] = {"English", "French"};
// The scenes whose canvases carry menus, dialogs, options and titles (a chapter carries the in-comic ones).
const char* kScenes[] = {"MainMenu", "IntroScene", "TheEnd", "Credits", "FirstScene-Test", "SecondScene"};
// The questions the reader writes into a chapter's question panel itself.
const std::vector<std::string>& kQuestions = ShellTexts::All();

LocaleTexts Locale(const std::string& language) {
    LocaleTexts texts;
    std::vector<platform::ContentError> errors;
    EXPECT_TRUE(Inkwell::Folio::ReadLocaleFile(kComic / "locale" / (language + ".yaml"), kComic, texts, errors));
    EXPECT_TRUE(errors.empty()) << language;
    return texts;
}

// A text element with the box it is laid out in and the frame around it, in its parent's own space.
struct Placed {
    Object* object;
    Rect box;
    Rect parent;            // the parent's own rectangle
    float frameInset = 0;   // the parent draws a sliced frame with this border: words keep clear of it
    std::vector<Rect> besides;  // pictures beside it inside that frame (a slider's track, a check box)
};

// Walks a canvas tree, active or not, placing every rectangle from its parent's as layout would.
void Walk(Object& o, const Rect& own, std::vector<Placed>& out) {
    for (auto& c : o.children()) {
        if (!c->rect) continue;
        const Rect box = platform::LayoutRect(*c->rect, own);
        const Rect childOwn = platform::LocalRect(*c->rect, own);
        if (c->GetComponent<platform::Text>()) {
            Placed p{c.get(), box, own, 0, {}};
            if (const auto* frame = o.GetComponent<platform::Image>(); frame && frame->imageType == platform::ImageType::Sliced) {
                p.frameInset = std::max(frame->border.x, frame->border.z);
                for (auto& s : o.children())
                    if (s.get() != c.get() && s->rect && s->GetComponent<platform::Image>())
                        p.besides.push_back(platform::LayoutRect(*s->rect, own));
            }
            out.push_back(p);
        }
        Walk(*c, childOwn, out);
    }
}

std::vector<Placed> TextsOf(platform::Scene& scene) {
    std::vector<Placed> out;
    std::function<void(Object&)> canvases = [&](Object& o) {
        if (o.GetComponent<platform::Canvas>() && o.rect && !(o.parent() && o.parent()->rect)) {
            // The reference screen the canvases are authored for (their scalers give 1 there).
            const Rect own{-o.rect->pivot.x * 1280, -o.rect->pivot.y * 720, 1280, 720};
            Walk(o, own, out);
            return;
        }
        for (auto& c : o.children()) canvases(*c);
    };
    for (auto& r : scene.roots()) canvases(*r);
    return out;
}

// What is wrong with `words` laid out in `p` (at `fontSize` when given); empty when they fit.
std::string Misfit(const Placed& p, const std::string& words, int fontSize = 0) {
    const auto* text = p.object->GetComponent<platform::Text>();
    platform::TextSettings s = text->settings();
    if (fontSize > 0) s.fontSize = fontSize;
    s.extents = {p.box.width, p.box.height};
    s.pixelScale = 1;
    platform::TextLayoutResult r;
    platform::LayoutText(words, s, r);
    if (r.truncated) return "lines are cut off (box " + std::to_string(p.box.width) + " x " + std::to_string(p.box.height) + ")";
    for (const auto& line : r.lines)
        if (line.width > p.box.width + 0.5f)
            return "a line is " + std::to_string(line.width) + " wide in a box of " + std::to_string(p.box.width);
    if (r.glyphs.empty()) return "";
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (const auto& g : r.glyphs) {
        if (g.quad.width <= 0) continue;
        x0 = std::min(x0, p.box.x + g.quad.x);
        x1 = std::max(x1, p.box.x + g.quad.xMax());
        y0 = std::min(y0, p.box.y + g.quad.y);
        y1 = std::max(y1, p.box.y + g.quad.yMax());
    }
    if (p.frameInset > 0 && (x0 < p.parent.x + p.frameInset - 0.5f || x1 > p.parent.xMax() - p.frameInset + 0.5f))
        return "the words run from " + std::to_string(x0) + " to " + std::to_string(x1) + " over the ends of a frame from " +
               std::to_string(p.parent.x) + " to " + std::to_string(p.parent.xMax());
    for (const Rect& b : p.besides)
        if (x0 < b.xMax() && b.x < x1 && y0 < b.yMax() && b.y < y1)
            return "the words run under the picture beside them, from " + std::to_string(b.x) + " to " + std::to_string(b.xMax());
    return "";
}

// The Controls panel writes the words of its places, rows, line and question itself (ControlsPanel.cpp):
// these are every one it can write at that element in one language, and the size it may shrink them to.
struct Written {
    std::vector<std::string> words;
    int fontSize = 0;
};
std::string Fill(std::string text, const std::string& field, const std::string& value) {
    const std::string mark = "{" + field + "}";
    if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}
std::optional<Written> WrittenByControls(const Object& o, const LocaleTexts& locale) {
    const Object* panelObject = nullptr;
    for (const Object* up = &o; up && !panelObject; up = up->parent())
        if (up->GetComponent<ControlsPanel>()) panelObject = up;
    if (!panelObject) return std::nullopt;
    auto text = [&](const std::string& key) {
        const auto it = locale.find(key);
        EXPECT_NE(it, locale.end()) << key;
        return it == locale.end() ? key : it->second;
    };
    std::vector<std::string> actions, controls;
    for (const auto& a : ReaderBindings::Actions()) actions.push_back(text(a.textKey));
    for (const auto& [key, english] : ControlsPanel::Texts())
        if (key.rfind("controls.key.", 0) == 0 || key.rfind("controls.pad.", 0) == 0)
            controls.push_back(Fill(Fill(text(key), "key", "0"), "direction", "\u2190"));
    auto longest = [](const std::vector<std::string>& v) {
        return *std::max_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.size() < b.size(); });
    };
    const std::string parent = o.parent() ? o.parent()->name : "";
    Written w;
    if (o.name == "Label" && o.parent() && o.parent()->parent() && o.parent()->parent()->name == "Card") {
        w.words = actions;  // a row's name
    } else if (o.name == "Label") {
        w.words = controls;  // a place: shrunk to fit
        w.fontSize = ControlsPanel::kSmallestLabel;
    } else {
        // The line under the grid and the question, with the longest names in them.
        for (const auto& [key, english] : ControlsPanel::Texts())
            if (key.rfind("controls.key.", 0) != 0 && key.rfind("controls.pad.", 0) != 0 &&
                key.rfind("controls.player.", 0) != 0 && key.rfind("controls.ui.", 0) != 0 &&
                (o.name == "Message") == (key != "controls.taken"))
                w.words.push_back(
                    Fill(Fill(Fill(text(key), "action", longest(actions)), "other", longest(actions)), "control",
                         longest(controls)));
    }
    return w;
}

class BundledTexts : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(platform::Comic::Open(kComic, error, false)) << error;
    }
    void TearDown() override { platform::Comic::Close(); }
};

}  // namespace

TEST_F(BundledTexts, EveryTextHasWordsInBothLanguagesAndTheyFitTheirBoxes) {
    const LocaleTexts locale[] = {Locale("English"), Locale("French")};
    int checked = 0;
    for (const char* name : kScenes) {
        std::vector<platform::ContentError> errors;
        auto scene = platform::content::LoadSceneFile(kComic / "scenes" / (std::string(name) + ".yaml"), name, kComic, errors);
        ASSERT_TRUE(errors.empty()) << name << ": " << errors.front().ToString();
        for (const Placed& p : TextsOf(*scene)) {
            const auto* text = p.object->GetComponent<platform::Text>();
            const auto* localized = p.object->GetComponent<Inkwell::Folio::LocalizedText>();
            const std::string where = std::string(name) + ": " + p.object->path();
            ASSERT_NE(localized, nullptr) << where << " is shown in one language only";
            for (int l = 0; l < 2; ++l) {
                // A text without a key shows the words the reader writes there: the questions.
                std::vector<std::string> shown;
                int fontSize = 0;
                const auto written = text->text.empty() && localized->key.empty()
                                         ? WrittenByControls(*p.object, locale[l])
                                         : std::nullopt;
                if (written) {
                    shown = written->words;
                    fontSize = written->fontSize;
                } else if (!localized->key.empty()) {
                    const auto it = locale[l].find(localized->key);
                    ASSERT_NE(it, locale[l].end()) << where << " has no " << kLanguages[l] << " text";
                    shown.push_back(it->second);
                } else if (text->text.empty()) {
                    // The reading panel's choice shows what the voice reads; the dialogs their questions.
                    const bool choice = p.object->parent() && p.object->parent()->name == "Value";
                    const std::vector<std::string> choices = {SpokenTexts::kDialogueOnly,
                                                              SpokenTexts::kDialogueAndSounds, SpokenTexts::kEverything};
                    for (const std::string& q : p.object->name == "Value" || choice ? choices : kQuestions) {
                        const auto it = locale[l].find(q);
                        ASSERT_NE(it, locale[l].end()) << "\"" << q << "\" has no " << kLanguages[l] << " text";
                        if (l == 1) {
                            EXPECT_NE(it->second, q) << "\"" << q << "\" stays English in French";
                        }
                        shown.push_back(it->second);
                    }
                }
                for (const std::string& words : shown) {
                    EXPECT_EQ(Misfit(p, words, fontSize), "")
                        << where << " in " << kLanguages[l] << ": \"" << words << "\"";
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 100) << "the scenes' texts were not found";
}

// What the Controls panel's code writes comes from the locale files in the reader's language; its own
// English (for a comic without those keys) is the bundled comic's English word for word.
TEST(BundledControlsTexts, EveryTextTheControlsPanelWritesIsInBothLocaleFilesAndItsEnglishIsTheCodes) {
    const LocaleTexts english = Locale("English"), french = Locale("French");
    for (const auto& [key, words] : ControlsPanel::Texts()) {
        const auto en = english.find(key), fr = french.find(key);
        ASSERT_NE(en, english.end()) << key;
        ASSERT_NE(fr, french.end()) << key;
        EXPECT_EQ(en->second, words) << key;
        EXPECT_FALSE(fr->second.empty()) << key;
    }
    for (const auto& action : ReaderBindings::Actions())
        EXPECT_NE(english.find(action.textKey), english.end()) << action.textKey;
}
