/*
 * Runs LocalizedText against a temporary comic with an English and a French locale file and
 * compares what the text beside it shows. The fixture opens the comic, makes French the system
 * language and only then adds the localizer; Started builds a text and its follower on one object.
 * Keyed texts are checked straight after Start, while unkeyed ones are written to and then
 * followed by hand with LateUpdate, which stands in for the end of a frame.
 */
#include "folio/captions/LocalizedText.h"

#include <gtest/gtest.h>

#include "FolioRun.h"
#include "folio/captions/Localizer.h"
#include "platform/content/Comic.h"
#include "platform/core/Scene.h"
#include "platform/system/Device.h"
#include "platform/ui/text/Text.h"

using namespace Inkwell::Folio;
using support_test::ComicWriter;
using support_test::TempDir;

namespace {

class LocalizedTextInComic : public ::testing::Test {
protected:
    void SetUp() override {
        ComicWriter comic(dir.path());
        comic.Comic("S", "defaultLanguage: English\n")
            .Scene("S", "objects: []\n")
            .File("locale/English.yaml", "menu.new: New game\nonly.english: Lighthouse\n\"Go on?\": \"Go on?\"\n")
            .File("locale/French.yaml", "menu.new: Nouvelle partie\n\"Go on?\": \"On continue ?\"\n");
        std::string error;
        ASSERT_TRUE(platform::Comic::Open(dir.path(), error, false)) << error;
        // Set before the localizer exists: these tests make no SetLanguage call, so the localizer
        // has to take French from the device.
        platform::Device::SetSystemLanguage("French");
        localizer = scene.CreateObject("Language")->AddComponent<Localizer>();
    }
    void TearDown() override {
        // The device language and the open comic are global state that would otherwise reach the
        // next test.
        platform::Device::SetSystemLanguage("");
        platform::Comic::Close();
    }

    // A text with its localized twin, started.
    platform::Text* Started(const std::string& words, const std::string& key) {
        platform::Object* o = scene.CreateObject("T");
        auto* text = o->AddComponent<platform::Text>();
        text->SetText(words);
        auto* l = o->AddComponent<LocalizedText>();
        l->key = key;
        l->localizer.reset(localizer);
        // Start does the keyed lookup, so the key and the localizer have to be in place before it.
        l->Start();
        return text;
    }

    TempDir dir;
    platform::Scene scene{"Test"};
    Localizer* localizer = nullptr;
};

TEST_F(LocalizedTextInComic, AKeyGivesTheSystemLanguagesTextOrTheDefaultsOrLeavesTheWords) {
    struct Case {
        std::string key, shown;
    };
    for (const Case& c : {Case{"menu.new", "Nouvelle partie"}, Case{"only.english", "Lighthouse"},
                          Case{"nowhere", "as authored"}}) {
        EXPECT_EQ(Started("as authored", c.key)->text, c.shown) << c.key;
    }
    EXPECT_EQ(localizer->language, "French") << "the scene's localizer took the system language";
}

TEST_F(LocalizedTextInComic, WithoutAKeyTheTextsOwnWordsAreLookedUpWheneverTheyChange) {
    platform::Text* text = Started("", "");
    auto* follower = text->object().GetComponent<LocalizedText>();
    EXPECT_EQ(text->text, "");
    struct Step {
        std::string written, shown;
    };
    // What the program writes, and what the reader sees after the frame.
    for (const Step& s : {Step{"Go on?", "On continue ?"}, Step{"Unknown words", "Unknown words"},
                          Step{"Go on?", "On continue ?"}}) {
        // Writing "Go on?" again in the third step must translate again, although the same words
        // were handled two steps earlier.
        text->SetText(s.written);
        follower->LateUpdate();
        EXPECT_EQ(text->text, s.shown) << s.written;
        follower->LateUpdate();
        EXPECT_EQ(text->text, s.shown) << "a translated text is not translated again";
    }
}

TEST_F(LocalizedTextInComic, AKeyedTextIsSetOnceAndLeftAloneAfter) {
    platform::Text* text = Started("New game", "menu.new");
    text->SetText("Written later");
    // Start has already put the French text in place, so another lookup here would undo the later
    // words.
    text->object().GetComponent<LocalizedText>()->LateUpdate();
    EXPECT_EQ(text->text, "Written later");
}

}  // namespace
