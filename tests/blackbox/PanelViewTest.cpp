// The panel view of upright screens: one panel at a time across the screen, captions on screen, a smooth
// glide between panels; authors name the panel of a beat in `focusPanels`, which validate checks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FolioRun.h"

namespace {

using nlohmann::json;
using support_test::ComicWriter;
using support_test::RunFolio;
using support_test::RunFolioArgs;
using support_test::RunOptions;
using support_test::TempDir;

// The tests' timeline hangs on this number. Press i falls on frame 40 * i, so step k lasts from
// frame 40k to 40k + 39 and is sampled at 40k + 38, when the view is at rest. A smaller value must
// still leave the glide time to end before that sample.
constexpr int kStepFrames = 40;  // a press every 40 frames of 0.1 s: each glide is long over by the next

// StepThrough(2) gives presses at frames 40 and 80, each released one frame later so that the next
// one counts as a new press. Counting starts at 1, which leaves step 0 its own 40 frames.
std::string StepThrough(int presses) {
    std::string input;
    for (int i = 1; i <= presses; ++i)
        input += std::to_string(i * kStepFrames) + " key down right\n" + std::to_string(i * kStepFrames + 1) +
                 " key up right\n";
    return input;
}

// The names must be spelled as FolioRenderer.focusPanel reports them, since the tests compare the
// two. A panel left out of the list is never checked: it could stay on screen during another
// panel's beat unnoticed.
struct Chapter {
    const char* scene;
    std::vector<std::string> panels;  // every Panel and SimplePanel object
};

// Built once and handed out by reference, so a test can keep a reference to a chapter for its
// whole run.
const std::vector<Chapter>& BundledChapters() {
    static const std::vector<Chapter> chapters = {
        {"FirstScene-Test",
         {"Page 1/Harbour", "Page 1/Hill", "Page 1/Sky", "Page 2/Path", "Page 3/Night", "Page 3/Rigging",
          "Page 3/Face", "Page 3/Stars"}},
        {"SecondScene",
         {"Page 1/Sea", "Page 1/Hull", "Page 1/Deck", "Page 2/Keeper", "Page 2/Lines", "Page 2/Hands",
          "Page 3/Prow", "Page 3/Lamp", "Page 3/Harbour", "Page 3/Hill"}},
    };
    return chapters;
}

// The same string asks for the value in `watch` and looks it up in the trace, so both sides build
// it here. Stars is the one listed panel that is a SimplePanel.
std::string FrameRectOf(const std::string& panel) {
    return panel + (panel == "Page 3/Stars" ? ":SimplePanel.frameRect" : ":Panel.frameRect");
}

// `r` is [x, y, width, height]. Edges that touch the screen's border count as inside. An all-zero
// rectangle passes as well, so a caller that needs something visible must check the size too.
bool OnScreen(const json& r, float w, float h) {
    const float x = r[0].get<float>(), y = r[1].get<float>(), rw = r[2].get<float>(), rh = r[3].get<float>();
    return x >= 0 && y >= 0 && x + rw <= w && y + rh <= h;
}

RunOptions PhoneRun(const Chapter& chapter, const std::string& screen) {
    RunOptions run;
    run.comic = std::filesystem::path(FOLIO_SOURCE_DIR) / "content";
    run.scene = chapter.scene;
    run.screen = screen;
    run.device = "handheld";
    // 20 steps of 40 frames are 800 frames. The 19th press comes at frame 760, and step 19 is
    // sampled at 798, still inside the run.
    run.frames = 20 * kStepFrames;
    run.input = StepThrough(19);
    run.watch = {"FolioCore.targetStep", "Folio:FolioRenderer.panelView", "Folio:FolioRenderer.focusPanel",
                 "Folio:FolioRenderer.captionRects", "Folio:FolioRenderer.viewScale", "Folio:FolioRenderer.viewOffset"};
    for (const std::string& p : chapter.panels) run.watch.push_back(FrameRectOf(p));
    return run;
}

TEST(PanelView, OnAnUprightPhoneEveryBeatOfBothChaptersShowsOnePanelAcrossTheScreenWithEveryCaptionOnIt) {
    const float W = 1080, H = 1920;
    for (const Chapter& chapter : BundledChapters()) {
        SCOPED_TRACE(chapter.scene);
        const auto r = RunFolio(PhoneRun(chapter, "1080x1920"));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Counted per chapter, because the loop over captions passes without a check when a beat
        // has none.
        int captionsSeen = 0;
        for (int step = 0; step < 20; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // Step 0 is read at frame 38 and step 1 at 78, with the presses at 40 and 80.
            const long rest = step * kStepFrames + kStepFrames - 2;  // the frame before the next press
            // Fatal, because every check below would otherwise judge the wrong beat.
            ASSERT_EQ(r.Value(rest, "FolioCore.targetStep"), step);
            EXPECT_EQ(r.Value(rest, "Folio:FolioRenderer.panelView"), true);
            const json focus = r.Value(rest, "Folio:FolioRenderer.focusPanel");
            ASSERT_TRUE(focus.is_string()) << "every beat is about a panel";
            for (const std::string& p : chapter.panels) {
                const json f = r.Value(rest, FrameRectOf(p));
                ASSERT_TRUE(f.is_array()) << p;
                if (p == focus.get<std::string>()) {
                    EXPECT_TRUE(OnScreen(f, W, H)) << p << " " << f;
                    // Across the width, or (a panel taller than the screen's shape) down its height, less
                    // the gutter its margins keep.
                    const bool fills = f[2].get<float>() >= 0.9f * W || f[3].get<float>() >= 0.9f * H;
                    EXPECT_TRUE(fills) << p << " " << f;
                } else {
                    // A panel that isn't shown keeps its entry in the trace, with an all-zero
                    // window.
                    EXPECT_EQ(f, json({0, 0, 0, 0})) << p << " is not shown while the beat is about " << focus;
                }
            }
            const json captions = r.Value(rest, "Folio:FolioRenderer.captionRects");
            ASSERT_TRUE(captions.is_array());
            for (const json& c : captions) {
                EXPECT_TRUE(OnScreen(c, W, H)) << c;
                // On this screen, wider than 54 pixels.
                EXPECT_GT(c[2].get<float>(), 0.05f * W) << "a caption large enough to read: " << c;
            }
            captionsSeen += static_cast<int>(captions.size());
        }
        EXPECT_GT(captionsSeen, 2) << "the chapters' captions were laid out";
    }
}

TEST(PanelView, TheViewGlidesFromOnePanelToTheNextThroughEveryValueBetween) {
    const Chapter& chapter = BundledChapters()[0];
    const auto r = RunFolio(PhoneRun(chapter, "720x1280"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int glidesChecked = 0;
    for (int step = 1; step < 20; ++step) {
        // For step 1 these are frames 39 and 78: the last one before the press at 40, and one
        // where the glide is over.
        const long before = step * kStepFrames - 1, after = step * kStepFrames + kStepFrames - 2;
        const json f0 = r.Value(before, "Folio:FolioRenderer.focusPanel");
        const json f1 = r.Value(after, "Folio:FolioRenderer.focusPanel");
        const float s0 = r.Value(before, "Folio:FolioRenderer.viewScale").get<float>();
        const float s1 = r.Value(after, "Folio:FolioRenderer.viewScale").get<float>();
        const float y0 = r.Value(before, "Folio:FolioRenderer.viewOffset")[1].get<float>();
        const float y1 = r.Value(after, "Folio:FolioRenderer.viewOffset")[1].get<float>();
        // Beats that stay on the same panel, or whose zoom differs by less than 0.05, leave too
        // little movement to tell a glide from a cut. The count at the end makes sure that enough
        // beats remain.
        if (f0 == f1 || std::abs(s1 - s0) < 0.05f) continue;
        SCOPED_TRACE("onto step " + std::to_string(step) + ", from " + f0.dump() + " to " + f1.dump());
        // Frame by frame the zoom and the offset move only toward the next panel's, and pass through
        // values between the two beats'.
        float lastS = s0, lastY = y0;
        int between = 0;
        for (long f = before + 1; f <= after; ++f) {
            const float s = r.Value(f, "Folio:FolioRenderer.viewScale").get<float>();
            const float y = r.Value(f, "Folio:FolioRenderer.viewOffset")[1].get<float>();
            // The product is negative when a frame moves against the whole glide, whether the view
            // zooms in or out. Gliding from 1 to 2, a frame that falls from 1.5 to 1.4 gives -0.1
            // and fails. The small allowance is for float rounding.
            EXPECT_GE((s - lastS) * (s1 - s0), -1e-4f) << "at frame " << f << ": " << lastS << " -> " << s
                                                    << " against " << s0 << " -> " << s1;
            // When the offset hardly changes between the beats, its direction means nothing.
            if (std::abs(y1 - y0) > 1) {
                EXPECT_GE((y - lastY) * (y1 - y0), -1e-3f) << "at frame " << f;
            }
            // Counts only frames clearly apart from both ends. A cut would have none, and frames
            // at rest after the glide don't count.
            if (std::abs(s - s0) > 1e-3f && std::abs(s - s1) > 1e-3f) ++between;
            lastS = s;
            lastY = y;
        }
        EXPECT_GE(between, 5) << "the view glides over several frames instead of cutting";
        ++glidesChecked;
    }
    // Without this the test would pass if every beat were skipped above.
    EXPECT_GE(glidesChecked, 3);
}

TEST(PanelView, OnlyAScreenNarrowerThanFourByThreeTakesThePanelView) {
    struct Case {
        const char* screen;
        bool panelView;
    };
    // The cases close in on the limit: 1024x768 is exactly 4:3 and keeps the page view, while
    // 1000x768, about 1.30, takes the panel view though it is still wider than it is high. All of
    // them run as "handheld", so the shape alone makes the difference.
    for (const Case& c : {Case{"1280x720", false}, Case{"3840x2160", false}, Case{"1024x768", false},
                          Case{"1000x768", true}, Case{"720x1280", true}}) {
        SCOPED_TRACE(c.screen);
        RunOptions run = PhoneRun(BundledChapters()[0], c.screen);
        // The first frames are enough, as the view's kind doesn't depend on a press; the input is
        // dropped with them.
        run.frames = 30;
        run.input.clear();
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.Value(30, "Folio:FolioRenderer.panelView"), c.panelView);
        if (!c.panelView) {
            EXPECT_EQ(r.Value(30, "Folio:FolioRenderer.viewScale"), 1.0);
        }
    }
}

// ---- validate ------------------------------------------------------------------------------------

std::string FocusChapter(const std::string& focusPanels) {
    // A chapter of three steps. Left has its window from step 0 on and holds it; Right is at "End"
    // in step 0 and gets its window in step 1; Sign has no components at all. `focusPanels` is
    // pasted in as YAML, so the caller writes the brackets. The FolioScene entry must stay on the
    // sixth line, which the validate test expects in its findings.
    return "objects:\n"
           "  - name: Folio\n"
           "    components:\n"
           "      - FolioCore: {}\n"
           "      - FolioEventManager: {}\n"
           "      - FolioScene: { stepCount: 3, focusPanels: " + focusPanels + " }\n"
           "      - FolioController: {}\n"
           "      - FolioRenderer: {}\n"
           "    children:\n"
           "      - name: Background Camera\n"
           "        components: [ Camera: {} ]\n"
           "  - name: Left\n"
           "    components:\n"
           "      - Camera: {}\n"
           "      - Panel:\n"
           "          frameStates: [ { id: half, widthVal: 50, heightVal: 100, h: -25, hUnits: Percent } ]\n"
           "          frameStateScript: [half, Hold, Hold]\n"
           "  - name: Right\n"
           "    components:\n"
           "      - Camera: {}\n"
           "      - Panel:\n"
           "          frameStates: [ { id: half, widthVal: 50, heightVal: 100, h: 25, hUnits: Percent } ]\n"
           "          frameStateScript: [End, half, Hold]\n"
           "  - name: Sign\n";
}

TEST(PanelView, ValidateNamesEveryFocusEntryThatFindsNoPanelShownAtItsStep) {
    struct Case {
        const char* name;
        const char* focusPanels;
        const char* message;  // empty: no finding
    };
    // Each bad list breaks one rule. Sign exists but has no panel component, Right is at "End" in
    // step 0, and with a stepCount of 3 the steps are 0 to 2, so a fourth entry belongs to step 3.
    const Case cases[] = {
        {"good", "[Left, Right, auto]", ""},
        {"a misspelt panel", "[Lefft]", "\"Lefft\" names no object: step 0 frames the panel whose window changed most "
                                        "instead; name the panel, or write \"auto\", did you mean Left?"},
        {"an object that is no panel", "[Sign]", "\"Sign\" has neither"},
        {"a panel not drawn at its step", "[Right]", "expected a panel drawn at step 0, but \"Right\"'s frameStateScript"},
        {"more entries than steps", "[Left, Left, Left, Left]",
         "step 3 is past the last one: it is never shown; remove the entries from step 3 on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string scene = FocusChapter(c.focusPanels);
        ComicWriter(dir.path()).Comic("Chapter").Scene("Chapter", scene);
        const auto r = RunFolioArgs({"validate", dir.path().string()});
        // The good list is judged only by the absence of any finding about focusPanels.
        if (!*c.message) {
            EXPECT_EQ(r.out.find("focusPanels"), std::string::npos) << r.out;
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << "a warning: the read goes on\n" << r.out;
        const size_t at = r.out.find(c.message);
        ASSERT_NE(at, std::string::npos) << r.out;
        // FILE:LINE of the FolioScene line, the one that holds the list.
        const size_t lineStart = r.out.rfind('\n', at) == std::string::npos ? 0 : r.out.rfind('\n', at) + 1;
        const std::string finding = r.out.substr(lineStart, r.out.find('\n', at) - lineStart);
        const std::string place = (dir.path() / "scenes" / "Chapter.yaml").string() + ":6:";
        // rfind with position 0 can match only at the very start, so this asks whether the line
        // begins with the place. The column after the 6 is left open.
        EXPECT_EQ(finding.rfind(place, 0), 0u) << finding;
        EXPECT_NE(finding.find(": warning: FolioScene.focusPanels["), std::string::npos) << finding;
    }
}

}  // namespace

namespace {

// In step 1 both panels have a window, Left by its Hold and Right by its new state, so the focus
// alone decides which one is drawn.
TEST(PanelView, TheAuthorsFocusEntryOverridesThePanelThatChangedMost) {
    // The chapter opens onto step 1, which brings Right in beside Left: the largest change, unless the
    // author says the beat is still about Left.
    struct Case {
        const char* focusPanels;
        const char* shown;
        const char* hidden;
    };
    // The first case shows what the view picks by itself; the other two name Left for step 1, bare
    // and in quotes, and must turn that choice around.
    for (const Case& c : {Case{"[auto, auto]", "Right", "Left"}, Case{"[auto, Left]", "Left", "Right"},
                          Case{"[\"\", \"Left\"]", "Left", "Right"}}) {
        SCOPED_TRACE(c.focusPanels);
        TempDir dir;
        ComicWriter(dir.path()).Comic("Chapter").Scene("Chapter", FocusChapter(c.focusPanels));
        RunOptions run;
        run.comic = dir.path();
        run.screen = "720x1280";
        run.device = "handheld";
        // No key is pressed: the chapter reaches step 1 by itself, and 40 frames let the view
        // settle there.
        run.frames = 40;
        run.watch = {"FolioCore.targetStep", "Folio:FolioRenderer.focusPanel", "Left:Panel.frameRect",
                     "Right:Panel.frameRect"};
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(r.Value(40, "FolioCore.targetStep"), 1);
        EXPECT_EQ(r.Value(40, "Folio:FolioRenderer.focusPanel"), c.shown);
        EXPECT_EQ(r.Value(40, std::string(c.hidden) + ":Panel.frameRect"), json({0, 0, 0, 0}));
        // Index 2 is the width. The panel's own state asks for 50 percent of the page, yet it
        // fills all 720 pixels.
        EXPECT_EQ(r.Value(40, std::string(c.shown) + ":Panel.frameRect")[2], 720) << "half the page across the screen";
    }
}

}  // namespace
