// The bundled comic read from the first step to the last and back: every step is reached, the screenshots
// show the windows where the panels say they are, and the save game remembers the chapter and the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FolioRun.h"
#include "platform/render/Texture.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 360;
constexpr int kSteps = 20;
constexpr long kStepFrames = 12;  // at 0.1 s a frame the glide halves its distance every frame
// The chapter moves on to step 1 by itself after 5.1 s: its two-second fade-in, then three seconds of its first
// beat in full light.
constexpr long kAdvance = 52;
constexpr long kFirstPress = 64;

// Every panel of the chapter, by its path in the scene.
const std::vector<std::string> kPanels = {"Page 1/Harbour", "Page 1/Hill",     "Page 1/Sky",  "Page 2/Path",
                                          "Page 3/Night",   "Page 3/Rigging", "Page 3/Face"};
const std::string kStars = "Page 3/Stars";  // the simple panel: the first stars, from step 11 on

std::string RectSpec(const std::string& panel) { return panel + ":Panel.frameRect"; }
std::string StarsSpec() { return kStars + ":SimplePanel.frameRect"; }

struct Rect {
    float x, y, w, h;
};
Rect ToRect(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()}; }
bool OnScreen(const Rect& r) { return r.w > 0 && r.h > 0 && r.x < kWidth && r.x + r.w > 0 && r.y < kHeight && r.y + r.h > 0; }
bool Inside(const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// The windows on screen at rest on a step, at 640 x 360 (margins of 8 reference pixels are 4 pixels here).
struct Expected {
    int step;
    std::map<std::string, std::array<int, 4>> windows;
    bool stars;
};
const std::vector<Expected> kShots = {
    {0, {{"Page 1/Harbour", {0, 0, 640, 360}}}, false},
    {3, {{"Page 1/Harbour", {18, 184, 604, 172}}, {"Page 1/Hill", {4, 4, 312, 172}}, {"Page 1/Sky", {324, 4, 312, 172}}}, false},
    {6, {{"Page 1/Hill", {4, 4, 312, 352}}, {"Page 1/Sky", {324, 4, 312, 352}}}, false},
    {7, {{"Page 1/Sky", {0, 0, 640, 360}}}, false},
    {9, {{"Page 1/Sky", {4, 166, 632, 190}}, {"Page 2/Path", {4, 4, 632, 154}}}, false},
    {12, {{"Page 2/Path", {4, 4, 216, 352}}, {"Page 3/Night", {228, 4, 408, 352}}}, true},
    {16, {{"Page 3/Night", {0, 0, 640, 360}}, {"Page 3/Rigging", {132, 122, 274, 194}}}, true},
    {17, {{"Page 3/Night", {0, 0, 640, 360}}, {"Page 3/Face", {4, 4, 261, 352}}}, true},
    {19, {{"Page 3/Night", {0, 0, 640, 360}}}, true},
};
// The simple panel's window: the top-right cell of a 4 x 3 grid, less its margins (wider at the top and right,
// where it sits inside the night panel's border and under the menu button).
const Rect kStarsRect{484, 244, 144, 74};

// Frames: forward presses reach step k (k >= 2) at ForwardFrame(k); back presses leave step 19 from there on.
long ForwardFrame(int step) { return step <= 1 ? kAdvance : kFirstPress + (step - 2) * kStepFrames; }
long BackStart() { return ForwardFrame(kSteps - 1) + kStepFrames; }
long BackFrame(int step) { return BackStart() + (kSteps - 2 - step) * kStepFrames; }  // arrival press for `step`
long RestFrame(int step) { return step == 0 ? 8 : ForwardFrame(step) + kStepFrames - 1; }

// Presses for every forward step with the keyboard's and the mouse's forward bindings in turn; `back` adds the
// presses back down to step 0 with the back bindings.
std::string ReadingScript(bool back) {
    const std::vector<std::string> forward = {"key down space", "key down enter", "key down right", "key down d",
                                              "mouse down left"};
    const std::vector<std::string> backward = {"key down left", "key down a", "mouse down right"};
    auto release = [](std::string e) {
        return e.replace(e.find(" down "), 6, " up ");
    };
    std::string s;
    for (int k = 2; k < kSteps; ++k) {
        const std::string& e = forward[k % forward.size()];
        s += std::to_string(ForwardFrame(k)) + " " + e + "\n" + std::to_string(ForwardFrame(k) + 1) + " " + release(e) + "\n";
    }
    if (back)
        for (int k = kSteps - 2; k >= 0; --k) {
            const std::string& e = backward[k % backward.size()];
            s += std::to_string(BackFrame(k)) + " " + e + "\n" + std::to_string(BackFrame(k) + 1) + " " + release(e) + "\n";
        }
    return s;
}

std::string Base64Decode(const std::string& in) {
    std::string out;
    int bits = 0, value = 0;
    for (char c : in) {
        int d;
        if (c >= 'A' && c <= 'Z') d = c - 'A';
        else if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
        else if (c >= '0' && c <= '9') d = c - '0' + 52;
        else if (c == '+') d = 62;
        else if (c == '/') d = 63;
        else continue;  // padding and line breaks
        value = (value << 6) | d;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
        }
    }
    return out;
}

json SaveGame(const fs::path& dataDir) {
    const fs::path file = dataDir / "Saves" / "SaveGame.brume";
    if (!fs::exists(file)) return nullptr;
    return json::parse(Base64Decode(support_test::ReadFile(file)), nullptr, false);
}

// Colours as whole bytes, for counting and comparing.
std::array<int, 3> Rgb(const platform::Color& c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}
bool Near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance) {
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance && std::abs(a[2] - b[2]) <= tolerance;
}
const std::array<int, 3> kCream{0xF6, 0xE7, 0xCB};  // the gutters: the background camera's colour

// A window shows a picture: a grid of samples inside it holds several colours and is not the gutter.
void ExpectPicture(const platform::Texture& shot, const Rect& r, const std::string& what) {
    std::set<std::array<int, 3>> colours;
    int cream = 0, samples = 0;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j) {
            const int x = static_cast<int>(r.x + r.w * i / 10.0f), y = static_cast<int>(r.y + r.h * j / 10.0f);
            auto c = Rgb(shot.GetPixel(x, y));
            colours.insert({c[0] / 8, c[1] / 8, c[2] / 8});
            cream += Near(c, kCream, 6);
            ++samples;
        }
    EXPECT_GE(colours.size(), 4u) << what << " looks blank";
    EXPECT_LT(cream, samples / 2) << what << " shows the gutter";
}

class ComicReadThrough : public ::testing::Test {
protected:
    // The bundled comic with its chapter standing alone: reading to either end stays in the chapter instead of
    // asking for (or going on to) the scenes around it, which the flow tests cover.
    static fs::path ChapterAlone() {
        static support_test::TempDir copy;
        const fs::path root = copy / "content";
        if (!fs::exists(root)) {
            fs::copy(fs::path(FOLIO_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
            std::string yaml = support_test::ReadFile(root / "scenes" / "FirstScene-Test.yaml");
            for (const std::string field : {"previousSceneName: \"MainMenu\"", "nextSceneName: \"SecondScene\""}) {
                const auto at = yaml.find(field);
                EXPECT_NE(at, std::string::npos) << "the chapter no longer names " << field;
                if (at != std::string::npos) yaml.replace(at, field.size(), field.substr(0, field.find(':')) + ": \"\"");
            }
            support_test::WriteFile(root / "scenes" / "FirstScene-Test.yaml", yaml);
        }
        return root;
    }

    static support_test::RunOptions Options(const fs::path& dataDir, long frames) {
        support_test::RunOptions run;
        run.comic = ChapterAlone();
        run.scene = "FirstScene-Test";  // the comic opens on its main menu
        run.frames = frames;
        run.dt = 0.1;
        run.screen = std::to_string(kWidth) + "x" + std::to_string(kHeight);
        run.dataDir = dataDir;
        run.watch = {"FolioCore.targetStep", "FolioCore.interpolatedStep", StarsSpec()};
        for (const auto& p : kPanels) run.watch.push_back(RectSpec(p));
        return run;
    }
};

TEST_F(ComicReadThrough, EveryStepForwardShowsItsWindowsThenBackToTheStartAndTheSaveRemembersIt) {
    support_test::TempDir data, shots;
    const long quit = BackFrame(0) + kStepFrames;
    auto run = Options(data.path(), quit + 5);
    run.input = ReadingScript(true) + std::to_string(quit) + " quit\n";
    for (const auto& e : kShots)
        run.screenshots.push_back(std::to_string(RestFrame(e.step)) + ":" + (shots / ("step" + std::to_string(e.step) + ".png")).string());
    const auto r = support_test::RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_FALSE(r.frames.empty()) << r.err;

    // Every step is reached in turn, forward and then back.
    for (int k = 0; k < kSteps; ++k) EXPECT_EQ(r.Value(RestFrame(k), "FolioCore.targetStep"), k) << "forward to " << k;
    for (int k = kSteps - 2; k >= 0; --k)
        EXPECT_EQ(r.Value(BackFrame(k) + kStepFrames - 1, "FolioCore.targetStep"), k) << "back to " << k;
    EXPECT_EQ(r.Value(quit - 1, RectSpec("Page 1/Harbour")), json({0, 0, kWidth, kHeight}));
    EXPECT_LT(std::abs(r.Value(quit - 1, "FolioCore.interpolatedStep").get<double>()), 0.01);

    for (const auto& e : kShots) {
        SCOPED_TRACE("step " + std::to_string(e.step));
        const long f = RestFrame(e.step);
        // The windows the panels report: the expected ones where expected, every other one away.
        for (const auto& p : kPanels) {
            const json rect = r.Value(f, RectSpec(p));
            ASSERT_TRUE(rect.is_array()) << p << ": " << rect.dump();
            auto it = e.windows.find(p);
            if (it != e.windows.end()) {
                const auto& w = it->second;
                EXPECT_EQ(rect, json({w[0], w[1], w[2], w[3]})) << p;
            } else {
                EXPECT_FALSE(OnScreen(ToRect(rect))) << p << " is on screen at " << rect.dump();
            }
        }
        if (e.stars) {
            const Rect s = ToRect(r.Value(f, StarsSpec()));
            EXPECT_NEAR(s.x, kStarsRect.x, 0.01);
            EXPECT_NEAR(s.y, kStarsRect.y, 0.01);
            EXPECT_NEAR(s.w, kStarsRect.w, 0.01);
            EXPECT_NEAR(s.h, kStarsRect.h, 0.01);
        }

        // The screenshot shows a picture in every window and the gutter colour just outside the framed ones.
        auto shot = platform::Texture::Load(shots / ("step" + std::to_string(e.step) + ".png"));
        ASSERT_TRUE(shot && !shot->isPlaceholder());
        ASSERT_EQ(shot->width(), kWidth);
        ASSERT_EQ(shot->height(), kHeight);
        std::vector<Rect> windows;
        for (const auto& [p, w] : e.windows) windows.push_back({float(w[0]), float(w[1]), float(w[2]), float(w[3])});
        if (e.stars) windows.push_back(kStarsRect);
        for (size_t i = 0; i < windows.size(); ++i) ExpectPicture(*shot, windows[i], "window " + std::to_string(i));
        for (const auto& w : windows) {
            if (w.w >= kWidth) continue;  // full screen: no gutter
            const int probes[4][2] = {{int(w.x) - 2, int(w.y + w.h / 2)}, {int(w.x + w.w) + 1, int(w.y + w.h / 2)},
                                      {int(w.x + w.w / 2), int(w.y) - 2}, {int(w.x + w.w / 2), int(w.y + w.h) + 1}};
            for (const auto& p : probes) {
                if (p[0] < 0 || p[0] >= kWidth || p[1] < 0 || p[1] >= kHeight) continue;
                if (std::any_of(windows.begin(), windows.end(), [&](const Rect& o) { return Inside(o, p[0], p[1]); }))
                    continue;
                EXPECT_TRUE(Near(Rgb(shot->GetPixel(p[0], p[1])), kCream, 12))
                    << "no gutter at " << p[0] << "," << p[1];
            }
        }
    }

    // Leaving the comic writes the chapter and the step it was left on; the save game counts the start of a
    // scene as step 1.
    const json save = SaveGame(data.path());
    ASSERT_TRUE(save.is_object()) << save.dump();
    EXPECT_EQ(save["sceneName"], "FirstScene-Test");
    EXPECT_EQ(save["globalTimelineIndex"], 1);
}

TEST_F(ComicReadThrough, TheLastStepIsSavedAndTheNextRunGlidesBackToIt) {
    support_test::TempDir data;
    const long quit = ForwardFrame(kSteps - 1) + kStepFrames;
    auto run = Options(data.path(), quit + 5);
    run.input = ReadingScript(false) + std::to_string(quit) + " quit\n";
    const auto first = support_test::RunFolio(run);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.Value(quit - 1, "FolioCore.targetStep"), kSteps - 1);
    const json save = SaveGame(data.path());
    ASSERT_TRUE(save.is_object()) << save.dump();
    EXPECT_EQ(save["sceneName"], "FirstScene-Test");
    EXPECT_EQ(save["globalTimelineIndex"], kSteps - 1);

    // Opened again, the chapter starts at step 0 and glides up to the saved step, with the night on screen.
    auto again = Options(data.path(), 25);
    const auto second = support_test::RunFolio(again);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.Value(3, "FolioCore.targetStep"), kSteps - 1);
    EXPECT_LT(second.Value(3, "FolioCore.interpolatedStep").get<double>(), kSteps - 1.5);
    EXPECT_GT(second.Value(25, "FolioCore.interpolatedStep").get<double>(), kSteps - 1.01);
    EXPECT_EQ(second.Value(25, RectSpec("Page 3/Night")), json({0, 0, kWidth, kHeight}));
}

}  // namespace
