// The scene scripts on real time: the fade every scene has, the intro's overlapping paragraphs, the closing
// titles and the way home from the credits, timed against the frame clock.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../../folio/core/StepsTestKit.h"
#include "app/save/SaveSystem.h"
#include "app/scenes/BackToMM.h"
#include "FolioRun.h"
#include "app/scenes/FadeIn.h"
#include "app/scenes/GoToAshgrovePage.h"
#include "app/scenes/IntroSceneScript.h"
#include "app/scenes/TheEndSceneTextFade.h"
#include "platform/content/Comic.h"
#include "platform/core/Object.h"
#include "platform/system/Application.h"
#include "platform/input/Input.h"
#include "platform/input/actions/CallbackContext.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Image.h"

namespace {

using platform::Object;
using platform::Text;

// Builds small scenes by hand, steps an engine through them frame by frame and checks when
// graphics begin to fade and when the running scene changes. A scene test puts a builder in
// scenes.builders, calls Load, then lets Run step the frames and collect a Timeline, which At
// reads and the test compares with the expected seconds within kTolerance. Builders and settings
// have to be in place before Load. The studio link test stands apart: it opens a comic from a
// temporary folder and records the addresses handed to the URL opener. Clock, settings and opener
// are shared static state, so tests with several cases call Restart or undo their change each
// round.
constexpr double kDt = 0.02;
// The scene's start is frame 1 (time 0.02); waits count from there.
constexpr double kStart = kDt;
// Every wait resumes on the first frame after it is over, so a chain of waits runs late by up to a frame each;
// the longest chain here has five.
constexpr double kTolerance = 6 * kDt;

// When each watched graphic's alpha started to rise and to fall, and when the running scene changed.
struct Timeline {
    // Keyed by object name. Run fills these with emplace, which keeps the first entry, so a
    // graphic that rises twice reports its first rise.
    std::map<std::string, double> rose, fell;
    std::map<std::string, double> loaded;  // scene name -> the time it became the running scene
};

class SceneScripts : public steps_test::StepsTest {
protected:
    // The scenes the scripts lead to are stubs holding a single marker. A load can then complete
    // and change the active scene name, and no watched graphic exists there to disturb the
    // timeline.
    void SetUp() override {
        StepsTest::SetUp();
        for (const char* name : {"FirstScene-Test", "Credits", "MainMenu"})
            scenes.builders[name] = [](platform::Scene& s) { s.CreateObject("Marker"); };
    }

    // A fade object as every scene carries it.
    static FadeIn* AddFade(platform::Scene& s, float speed) {
        Object* o = s.CreateObject("Fade");
        o->AddComponent<platform::Image>();
        auto* fade = o->AddComponent<FadeIn>();
        fade->fadeSpeed = speed;
        return fade;
    }
    // The name is what Run looks the graphic up by, so it must be unique within the scene.
    static Text* AddText(platform::Scene& s, const std::string& name) {
        Object* o = s.CreateObject(name);
        o->rect = platform::RectTransform{};
        return o->AddComponent<Text>();
    }

    // Runs `seconds` of frames, noting alpha turns of the graphics on objects named in `watch`.
    Timeline Run(double seconds, const std::vector<std::string>& watch) {
        Timeline t;
        std::map<std::string, float> last;
        std::string scene = platform::SceneManager::ActiveSceneName();
        // The half rounds to the nearest whole frame: 2.0 / 0.02 may come out a hair under 100,
        // and the plain cast would then drop a frame.
        const long frames = static_cast<long>(seconds / kDt + 0.5);
        for (long i = 0; i < frames; ++i) {
            Frames(1);
            // Unscaled time keeps running when timeScale is 0, so the same measurement serves the
            // test with the comic clock stopped.
            const double now = platform::Time::unscaledTime;
            if (platform::SceneManager::ActiveSceneName() != scene) {
                scene = platform::SceneManager::ActiveSceneName();
                // A load is stamped with the frame that first shows it, without the one-frame
                // correction the alpha turns get; the load checks therefore add kDt to what they
                // expect.
                t.loaded.emplace(scene, now);
            }
            for (const std::string& name : watch) {
                Object* o = platform::SceneManager::Find(name);
                const platform::Graphic* g = o ? o->GetComponent<platform::Graphic>() : nullptr;
                // Names without a graphic are skipped, which covers objects gone after a scene
                // change and "P1 HD", which is watched though no scene creates it.
                if (!g) continue;
                const float a = g->fadeAlpha();
                // The first sighting only sets the baseline, so a change that is already complete
                // in the first frame of a Run goes unnoticed. The margin of 1e-6 keeps rounding
                // noise from counting as a turn.
                if (last.count(name)) {
                    // The turn happened during the frame before the one that first shows it.
                    if (a > last[name] + 1e-6f) t.rose.emplace(name, now - kDt);
                    if (a < last[name] - 1e-6f) t.fell.emplace(name, now - kDt);
                }
                last[name] = a;
            }
        }
        return t;
    }
    // An empty result means the event never happened, which some checks expect. Others assert that
    // there is a value before dereferencing it, because reading an empty optional is undefined.
    static std::optional<double> At(const std::map<std::string, double>& m, const std::string& key) {
        auto it = m.find(key);
        return it == m.end() ? std::nullopt : std::optional<double>(it->second);
    }

    platform::Engine fine{kDt};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) fine.RunFrame();
    }
};

TEST_F(SceneScripts, EveryFadeStartsCoveredAndUncoversOnRealTimeEvenWithTheComicClockStopped) {
    scenes.builders["Scene"] = [](platform::Scene& s) { AddFade(s, 1.0f); };
    // Stopped before the scene loads, so the whole fade, its first frame included, runs without
    // scaled time.
    platform::Time::timeScale = 0.0f;
    Load("Scene");
    Frames(1);
    const FadeIn* fade = platform::SceneManager::FindObjectOfType<FadeIn>();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f) << "the first frame is covered";
    const Timeline t = Run(2.0, {"Fade"});
    ASSERT_TRUE(At(t.fell, "Fade"));
    // The sum is 0.02 + 0.05 + 0.02 = 0.09 s: the scene's start, a short wait of 0.05 s and one
    // frame more.
    EXPECT_NEAR(*At(t.fell, "Fade"), kStart + 0.05 + kDt, kTolerance);
    EXPECT_FLOAT_EQ(fade->alpha, 0.0f) << "uncovered a second later";
}

struct IntroCase {
    const char* name;
    std::vector<std::pair<float, float>> paragraphs;  // duration, maxDuration
    bool fullHD;
    float fadeSpeed;
    // The times follow from the paragraphs. The first starts at 2 s and each later one a duration
    // after the one before; a paragraph fades out after duration plus maxDuration. In the first
    // case the second starts at 2 + 4 = 6, while the first leaves at 2 + 4 + 1 = 7, so they share
    // a second.
    std::vector<std::pair<double, double>> inOut;  // per paragraph: fade-in start, fade-out start
    // The scene fades 3 s after the last paragraph's duration is over, and loads when the fade's
    // length has passed. In the first case that is 2 + 4 + 5 + 3 = 14, then 14 + 5 = 19. Negative
    // durations and fade lengths count as 0, which makes the last case 2 + 0 + 3 = 5 for both.
    double sceneFadeOut, load;
};

TEST_F(SceneScripts, IntroParagraphsOverlapOnTheirOwnClocksThenTheFirstChapterLoads) {
    const IntroCase cases[] = {
        {"two paragraphs", {{4, 1}, {5, 1}}, false, 5, {{2, 7}, {6, 12}}, 14, 19},
        {"the same with full HD", {{4, 1}, {5, 1}}, true, 5, {{2, 7}, {6, 12}}, 14, 19},
        {"a paragraph gone before the next", {{3, 0}, {2, 0}}, false, 1, {{2, 5}, {5, 7}}, 10, 11},
        {"no paragraphs", {}, false, 2, {}, 5, 7},
        {"a fade of no length", {{1, 0}}, false, 0, {{2, 3}}, 6, 6},
        {"negative times count as none", {{-4, -1}}, false, -2, {{2, 2}}, 5, 5},
    };
    for (const IntroCase& c : cases) {
        // The expected times are absolute, counted from kStart, so each case needs a clock that
        // begins again.
        Restart();
        SaveSystem::saveSettings = SaveSettings::Defaults();
        SaveSystem::saveSettings->fullHD = c.fullHD;
        std::vector<std::string> watch = {"Fade"};
        // The builder captures the case by reference, so it must be replaced and loaded within the
        // same turn of the loop; c is gone afterwards.
        scenes.builders["IntroScene"] = [&](platform::Scene& s) {
            auto* script = s.CreateObject("Intro")->AddComponent<IntroSceneScript>();
            script->fade.reset(AddFade(s, c.fadeSpeed));
            for (size_t i = 0; i < c.paragraphs.size(); ++i) {
                const std::string n = "P" + std::to_string(i);
                // Only the first paragraph has a full-HD layout.
                Text* alt = i == 0 ? AddText(s, n + " HD") : nullptr;
                script->paragraphs.emplace_back(AddText(s, n), alt, c.paragraphs[i].first, c.paragraphs[i].second);
            }
        };
        for (size_t i = 0; i < c.paragraphs.size(); ++i) watch.insert(watch.end(), {"P" + std::to_string(i), "P" + std::to_string(i) + " HD"});
        Load("IntroScene");
        // The extra second leaves room for the load to land late, by its own frame and the
        // tolerance, and still be recorded.
        const Timeline t = Run(c.load + 1.0, watch);
        for (size_t i = 0; i < c.inOut.size(); ++i) {
            // With full HD, the first paragraph's alternative is the one that shows.
            const std::string shown = "P" + std::to_string(i) + (c.fullHD && i == 0 ? " HD" : "");
            // For later paragraphs this names an object that does not exist, so the check below
            // says something only about the first paragraph.
            const std::string hidden = "P" + std::to_string(i) + (c.fullHD && i == 0 ? "" : " HD");
            ASSERT_TRUE(At(t.rose, shown)) << c.name << " " << shown;
            EXPECT_NEAR(*At(t.rose, shown), kStart + c.inOut[i].first, kTolerance) << c.name << " " << shown;
            ASSERT_TRUE(At(t.fell, shown)) << c.name << " " << shown;
            EXPECT_NEAR(*At(t.fell, shown), kStart + c.inOut[i].second, kTolerance) << c.name << " " << shown;
            EXPECT_FALSE(At(t.rose, hidden)) << c.name << ": " << hidden << " stays invisible";
        }
        // The fade starts covered and first goes down, so its first rise is the one that closes
        // the scene. With a fade of no length the rise still shows, because the load waits for the
        // next frame.
        ASSERT_TRUE(At(t.rose, "Fade")) << c.name;
        EXPECT_NEAR(*At(t.rose, "Fade"), kStart + c.sceneFadeOut, kTolerance) << c.name;
        ASSERT_TRUE(At(t.loaded, "FirstScene-Test")) << c.name;
        // The load is asked for in one frame and done at the start of the next.
        EXPECT_NEAR(*At(t.loaded, "FirstScene-Test"), kStart + c.load + kDt, kTolerance) << c.name;
        EXPECT_FALSE(platform::Input::cursorVisible()) << c.name;
    }
}

TEST_F(SceneScripts, ClosingTitlesHandOverThenFadeIntoTheCredits) {
    scenes.builders["TheEnd"] = [](platform::Scene& s) {
        auto* titles = s.CreateObject("Titles")->AddComponent<TheEndSceneTextFade>();
        titles->TheFall.reset(AddText(s, "Fall"));
        titles->TheEnd.reset(AddText(s, "End"));
        titles->StayDuration = 2;
        titles->FadeTime = 2;
        titles->StartFadeInTheEnd = 0.5f;
        titles->FadeIn.reset(AddFade(s, 1.5f));
    };
    Load("TheEnd");
    // Run takes its baseline from the frame after this one, so the opening alphas are checked
    // here, before anything moves.
    Frames(1);
    EXPECT_FLOAT_EQ(platform::SceneManager::Find("End")->GetComponent<Text>()->fadeAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(platform::SceneManager::Find("Fall")->GetComponent<Text>()->fadeAlpha(), 1.0f);
    const Timeline t = Run(11.0, {"Fall", "End", "Fade"});
    ASSERT_TRUE(At(t.fell, "Fall") && At(t.rose, "End") && At(t.loaded, "Credits"));
    // End begins at 4 s, halfway through the two-second fade that Fall starts at 3 s. Its own two
    // seconds of fading and two of staying then lead to the scene's fade at 8 s.
    EXPECT_NEAR(*At(t.fell, "Fall"), 3.0, kTolerance);
    EXPECT_NEAR(*At(t.rose, "End"), 4.0, kTolerance);
    // The scene's fade: down at the start, up from 8 s; Credits 1.5 s later.
    ASSERT_TRUE(At(t.rose, "Fade"));
    EXPECT_NEAR(*At(t.rose, "Fade"), 8.0, kTolerance);
    EXPECT_NEAR(*At(t.loaded, "Credits"), 9.5 + kDt, kTolerance);
}

TEST_F(SceneScripts, TheWayHomeFromTheCreditsTakesTheFadeAndATenthAndHappensOnce) {
    struct Case {
        const char* name;
        bool submit;  // the UI map's submit instead of a click
    };
    for (const Case& c : {Case{"a click", false}, Case{"the submit action", true}}) {
        Restart();
        // Replaces the marker-only Credits stub from SetUp; MainMenu stays a stub, as it only has
        // to be reached.
        scenes.builders["Credits"] = [](platform::Scene& s) {
            FadeIn* fade = AddFade(s, 1.0f);
            Object* o = s.CreateObject("Back");
            o->rect = platform::RectTransform{};
            o->AddComponent<platform::Image>();
            o->AddComponent<platform::Button>();
            o->AddComponent<BackToMM>()->fade.reset(fade);
            Object* label = s.CreateObject("Label", o);
            label->rect = platform::RectTransform{};
            label->AddComponent<Text>();
        };
        Load("Credits");
        // Lets the scene's own fade and the button's fade-in finish, so the press comes at rest
        // and the later fall of "Back" can only be the way out.
        Run(2.0, {});
        auto* back = platform::SceneManager::FindObjectOfType<BackToMM>();
        ASSERT_NE(back, nullptr);
        EXPECT_FLOAT_EQ(back->GetComponent<platform::Image>()->fadeAlpha(), 1.0f) << c.name << ": the button faded in";
        if (c.submit) {
            platform::CallbackContext started;
            started.phase = platform::InputActionPhase::Started;
            back->Submit(started);
            EXPECT_FALSE(back->returning) << c.name << ": the started phase is the menus', not this button's";
            platform::CallbackContext performed;
            performed.phase = platform::InputActionPhase::Performed;
            back->Submit(performed);
        } else {
            back->button->Press();
        }
        ASSERT_TRUE(back->returning) << c.name;
        // This test measures from the press, not from the scene's start, because two seconds have
        // already run.
        const double from = platform::Time::unscaledTime;
        back->Return();  // once more while leaving: nothing new
        EXPECT_EQ(back->pressSoundsPlayed, 1) << c.name << ": the press sounds once";
        EXPECT_FALSE(back->button->enabled()) << c.name << ": the button takes no more pointer presses";
        const Timeline t = Run(2.0, {"Back"});
        ASSERT_TRUE(At(t.fell, "Back")) << c.name << ": the button fades out";
        ASSERT_TRUE(At(t.loaded, "MainMenu")) << c.name;
        // One second for the fade, set by its speed of 1.0, a tenth on top, and a frame for the
        // load to take effect.
        EXPECT_NEAR(*At(t.loaded, "MainMenu") - from, 1.1 + kDt, kTolerance) << c.name;
    }
}

}  // namespace

namespace {

TEST(StudioLink, OpensTheComicsStudioPageOnlyWhenItIsAnHttpAddress) {
    struct Case {
        const char* name;
        const char* studioUrl;
        // A list rather than a flag, so a page opened twice fails as well as one wrongly opened or
        // left out.
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"a web page", "https://studio.example/", {"https://studio.example/"}},
        {"a plain web page", "http://studio.example/about", {"http://studio.example/about"}},
        {"a file", "file:///etc/passwd", {}},
        {"a command", "javascript:alert(1)", {}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        support_test::TempDir dir;
        support_test::ComicWriter comic(dir / "comic");
        // The address is written in quotes, so colons and brackets stay part of one YAML string
        // and the last case gives an empty string, not a missing value.
        comic.Comic("Credits", std::string("studioUrl: \"") + c.studioUrl + "\"\n").Scene("Credits", "objects: []\n");
        std::string error;
        ASSERT_TRUE(platform::Comic::Open(comic.root(), error, false)) << error;
        std::vector<std::string> opened;
        // Takes the place of the real opener, so no browser starts; returning true reports the
        // address as opened.
        platform::Application::SetURLOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        GoToAshgrovePage link;
        link.GoToPage();
        EXPECT_EQ(opened, c.opened) << c.name;
        // The opener holds a reference to this round's list, so it has to be removed before the
        // list goes out of scope.
        platform::Application::SetURLOpener(nullptr);
        platform::Comic::Close();
    }
}

}  // namespace
