/*
 * Checks how the game's progress and its settings travel between the records in memory, indented
 * JSON, Base64 text and the files under "Saves". Tests call SaveSystem directly or load small
 * scenes whose objects carry AutoLoad, AutoSave or ResetSave, then compare the static records with
 * the bytes on disk. Those records and FolioCore's step are shared static state, so a test sets up
 * what it needs first. A save takes its name from the active scene, which is why a scene is loaded
 * and run for a frame before saving.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "../../folio/core/StepsTestKit.h"
#include "app/save/AutoLoad.h"
#include "app/save/SaveSystem.h"
#include "app/save/AutoSave.h"
#include "app/save/ResetSave.h"
#include "folio/core/FolioScene.h"
#include "folio/input/FolioController.h"
#include "platform/core/FrameDemand.h"
#include "platform/data/Base64.h"
#include "platform/reflect/Registry.h"
#include "platform/base/Log.h"
#include <nlohmann/json.hpp>

namespace {

// Compared character by character, so the order of members, the two-space indent and the missing
// line break at the end are all part of what is checked.
const std::string kFreshSaveText =
    "{\n"
    "  \"sceneName\": \"IntroScene\",\n"
    "  \"globalTimelineIndex\": 1,\n"
    "  \"the_good_old_days\": false,\n"
    "  \"god_are_you_listening\": false,\n"
    "  \"the_terrifying_udav\": false,\n"
    "  \"the_fall\": false,\n"
    "  \"light_always_reveals\": false,\n"
    "  \"legless_smile\": false,\n"
    "  \"rise_of_leader\": false,\n"
    "  \"prophet_cult\": false,\n"
    "  \"revenge_god\": false,\n"
    "  \"marrowkin\": false\n"
    "}";

// Must go on ending in a line break and a brace: the test of an added field cuts off those last
// two characters to append another member.
const std::string kDefaultSettingsText =
    "{\n"
    "  \"MasterVolume\": 0.5,\n"
    "  \"MusicVolume\": 0.5,\n"
    "  \"EffectVolume\": 0.5,\n"
    "  \"InverseCameraPan\": false,\n"
    "  \"fullHD\": false,\n"
    "  \"swipeToAdvance\": false\n"
    "}";

// Wraps any text the way the files are wrapped, including text that the encoders would not
// produce, so that a test can reach the JSON reader with damaged input.
std::string Stored(const std::string& json) { return platform::Base64::Encode(json); }

// Gives tests raw access to the save files, apart from SaveSystem, so that what was written and
// what is read can be checked separately.
class Saves : public steps_test::StepsTest {
protected:
    // A missing file gives nullopt and an empty one an empty string. Tests that expect no write
    // depend on the difference.
    std::optional<std::string> FileText(const std::string& base) const {
        std::ifstream in(SavePath(base), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Failures come back as marker words, so a comparison reports what went wrong instead of
    // reading an empty optional.
    std::string DecodedFile(const std::string& base) const {
        auto text = FileText(base);
        if (!text) return "<no file>";
        return platform::Base64::Decode(*text).value_or("<not base64>");
    }
    // Writes the text as it is given, so callers encode it themselves. The directory is made here
    // because a test may plant a file before SaveSystem has had a chance to create it.
    void PutFile(const std::string& base, const std::string& text) {
        std::filesystem::create_directories(dataDir / "Saves");
        std::ofstream(SavePath(base), std::ios::binary) << text;
    }
    // A scene whose only object carries the given behaviour, run for one frame.
    template <class Behaviour>
    void RunSceneWith(const std::string& name) {
        // The object's name matters: the ResetSave test looks for "Save" afterwards to see whether
        // it has gone.
        scenes.builders[name] = [](platform::Scene& s) { s.CreateObject("Save")->AddComponent<Behaviour>(); };
        Load(name);
        Frames(1);
    }
};

TEST_F(Saves, EncodedRecordsAreBase64OfTheExactIndentedText) {
    EXPECT_EQ(platform::Base64::Decode(SaveSystem::Encode(SaveData::Fresh())), kFreshSaveText);
    EXPECT_EQ(platform::Base64::Decode(SaveSystem::EncodeSettings(SaveSettings::Defaults())), kDefaultSettingsText);

    SaveData d = SaveData::Fresh().At("FirstScene-Test", 12);
    d.marrowkin = true;
    const std::string text = *platform::Base64::Decode(SaveSystem::Encode(d));
    // The search includes the neighbouring line breaks and commas, so it also pins the two members
    // side by side and in this order.
    EXPECT_NE(text.find("\n  \"sceneName\": \"FirstScene-Test\",\n  \"globalTimelineIndex\": 12,\n"), std::string::npos);
    EXPECT_NE(text.find("\n  \"marrowkin\": true\n}"), std::string::npos);
    EXPECT_EQ(text.back(), '}') << "no line break after the closing brace";

    // Floats are written in their shortest form: 0.3f appears as 0.3 and not as the longer decimal
    // it has when widened to a double, and 1.0f keeps its ".0".
    const std::string settings = *platform::Base64::Decode(
        SaveSystem::EncodeSettings(SaveSettings(1.0f, 0.0f, 0.3f, true, false, true)));
    EXPECT_EQ(settings,
              "{\n  \"MasterVolume\": 1.0,\n  \"MusicVolume\": 0.0,\n  \"EffectVolume\": 0.3,\n"
              "  \"InverseCameraPan\": true,\n  \"fullHD\": false,\n  \"swipeToAdvance\": true\n}");
}

TEST_F(Saves, EncodeAndDecodeAreInverse) {
    // The name needs JSON escapes, and the step is negative. The codec keeps -4 as it is; raising
    // a step to at least 1 belongs to Save().
    SaveData d("Chapter \"2\"\n", -4, true, false, true, false, true, false, true, false, true, false);
    EXPECT_EQ(SaveSystem::Decode(SaveSystem::Encode(d)), d);
    // The values include fractions with no exact binary form, a very small number and a very large
    // one. Doubling 1.5e38 gives 3e38, still under the largest float, about 3.4e38, so no case is
    // clamped on reading.
    for (float v : {0.1f, 0.3f, 1.0f / 3.0f, 7e-7f, 123456.789f, -0.0f, 1.5e38f}) {
        SaveSettings s(v, v * 2, -v, false, true, false);
        EXPECT_EQ(SaveSystem::DecodeSettings(SaveSystem::EncodeSettings(s)), s) << v;
    }
}

// The settings record as it would be with one more option: only the member and its table entry are new.
struct SettingsWithBrightness {
    float MasterVolume = 0.0f;
    float MusicVolume = 0.0f;
    float EffectVolume = 0.0f;
    bool InverseCameraPan = false;
    bool fullHD = false;
    bool swipeToAdvance = false;
    float Brightness = 0.0f;

    // Compares all the members, so a field the codec forgot would show up as a difference in the
    // tests that use non-zero values.
    bool operator==(const SettingsWithBrightness&) const = default;
    // The table is built on the first call and lives until the program ends, so handing out a
    // reference to it is sound. The order of its entries is the order of the members in the stored
    // text.
    static const platform::FieldTable& Fields() {
        static const platform::FieldTable table("SettingsWithBrightness", {
            {"MasterVolume", &SettingsWithBrightness::MasterVolume},
            {"MusicVolume", &SettingsWithBrightness::MusicVolume},
            {"EffectVolume", &SettingsWithBrightness::EffectVolume},
            {"InverseCameraPan", &SettingsWithBrightness::InverseCameraPan},
            {"fullHD", &SettingsWithBrightness::fullHD},
            {"swipeToAdvance", &SettingsWithBrightness::swipeToAdvance},
            {"Brightness", &SettingsWithBrightness::Brightness},
        });
        return table;
    }
};

TEST_F(Saves, AFieldAddedToARecordsTableIsStoredAndReadWithNoCodecChange) {
    const SettingsWithBrightness mine{0.5f, 0.5f, 0.5f, false, false, false, 0.8f};
    const std::string stored = SaveSystem::EncodeRecord(mine);
    // Cuts the closing line break and brace off today's text, then adds the new member and closes
    // it again. The rest of the record must therefore come out byte for byte the same.
    EXPECT_EQ(platform::Base64::Decode(stored),
              kDefaultSettingsText.substr(0, kDefaultSettingsText.size() - 2) + ",\n  \"Brightness\": 0.8\n}");
    EXPECT_EQ(SaveSystem::DecodeRecord<SettingsWithBrightness>(stored), mine);

    // Files of either version read in the other: the older file lacks the member, the newer has one more.
    EXPECT_EQ(SaveSystem::DecodeRecord<SettingsWithBrightness>(SaveSystem::EncodeSettings(SaveSettings::Defaults())),
              (SettingsWithBrightness{0.5f, 0.5f, 0.5f, false, false, false, 0.0f}));
    // The extra Brightness is skipped when the file is read as today's record. In the other
    // direction, above, the missing member takes its initial value of 0.
    EXPECT_EQ(SaveSystem::DecodeSettings(stored), SaveSettings::Defaults());

    // A wrong-typed new member is refused like any other.
    EXPECT_FALSE(SaveSystem::DecodeRecord<SettingsWithBrightness>(Stored(R"({"Brightness":"dim"})")));
    EXPECT_TRUE(SaveSystem::DecodeSettings(Stored(R"({"Brightness":"dim"})"))) << "not a member of today's record";
}

TEST_F(Saves, EveryFieldOfBothRecordsIsStored) {
    // A field whose type the codec cannot store would otherwise be missing from players' files
    // without a word. Both the list of unsupported fields and the member count are checked, so
    // adding such a field to either record fails here.
    for (const platform::FlatRecordCodec* codec :
         {&platform::FlatRecordCodec::Of<SaveData>(), &platform::FlatRecordCodec::Of<SaveSettings>()}) {
        EXPECT_TRUE(codec->unsupported().empty()) << codec->table().typeName();
        EXPECT_EQ(codec->members().size(), codec->table().fields().size()) << codec->table().typeName();
    }
}

TEST_F(Saves, SavingStoresTheActiveSceneAndTheTargetStepAtLeastOne) {
    // The scene can be empty: it is needed just to be the active one, since its name is what gets
    // stored.
    scenes.builders["Chapter"] = [](platform::Scene&) {};
    Load("Chapter");
    Frames(1);
    // Starts from another scene and step with the first and last flags set, so the test can tell
    // what Save() replaces from what it carries over.
    SaveSystem::saveGame = SaveData("IntroScene", 1, true, false, false, false, false, false, false, false, false, true);
    struct Case {
        int target, stored;
    };
    // Targets of 0 and -3 are both stored as 1, while 1, 2 and 17 are stored unchanged.
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{2, 2}, Case{17, 17}}) {
        Inkwell::Folio::FolioCore::targetStep = c.target;
        SaveSystem::Save();
        const auto read = SaveSystem::Decode(*FileText("SaveGame"));
        ASSERT_TRUE(read) << c.target;
        EXPECT_EQ(read->sceneName, "Chapter");
        EXPECT_EQ(read->globalTimelineIndex, c.stored) << c.target;
        EXPECT_TRUE(read->the_good_old_days && read->marrowkin) << "flags carried over";
        // The record in memory has to match the one just read from disk, so later code can use it
        // without loading again.
        EXPECT_EQ(SaveSystem::saveGame, read);
    }
}

TEST_F(Saves, TwoSavesInARowWriteTheSameBytes) {
    scenes.builders["Chapter"] = [](platform::Scene&) {};
    Load("Chapter");
    Frames(1);
    SaveSystem::Load();
    // The step stays at 6 for both saves, so any difference in the bytes would come from the
    // writing itself.
    Inkwell::Folio::FolioCore::targetStep = 6;
    SaveSystem::Save();
    const auto first = FileText("SaveGame");
    SaveSystem::Save();
    ASSERT_TRUE(first);
    EXPECT_EQ(FileText("SaveGame"), first);
    EXPECT_EQ(first->find('\n'), std::string::npos) << "Base64 without line breaks";
}

TEST_F(Saves, SavingAtTheEndLeavesAFreshGameWithTheFlags) {
    scenes.builders["TheEnd"] = [](platform::Scene&) {};
    Load("TheEnd");
    Frames(1);
    // The flags set here are the second and the ninth, each surrounded by cleared ones, so a flag
    // moved to a neighbouring place would be noticed.
    SaveSystem::saveGame = SaveData("FirstScene-Test", 20, false, true, false, false, false, false, false, false, true,
                                    false);
    // "TheEnd" is not stored as a place to return to. The save goes back to "IntroScene" at step
    // 1, while the flags stay for the next game.
    Inkwell::Folio::FolioCore::targetStep = 20;
    SaveSystem::Save();
    const SaveData expected("IntroScene", 1, false, true, false, false, false, false, false, false, true, false);
    EXPECT_EQ(SaveSystem::Decode(*FileText("SaveGame")), expected);
    EXPECT_EQ(SaveSystem::saveGame, expected);
}

TEST_F(Saves, AFirstStartWritesDefaultSettingsAndKeepsTheFreshGameInMemory) {
    // The directory exists but holds nothing, which keeps this test to missing files. A missing
    // directory has its own test below.
    std::filesystem::create_directories(dataDir / "Saves");
    RunSceneWith<AutoLoad>("MainMenu");
    EXPECT_EQ(DecodedFile("gameSettings"), kDefaultSettingsText);
    EXPECT_FALSE(FileText("SaveGame")) << "no save game is written by loading";
    EXPECT_EQ(SaveSystem::saveGame, SaveData::Fresh());
    EXPECT_EQ(SaveSystem::saveSettings, SaveSettings::Defaults());
    // The defaults are kept in a second record because the settings had to be made. When a
    // settings file is read, that record stays empty, as a later test checks.
    EXPECT_EQ(SaveSystem::defaultSettings, SaveSettings::Defaults());
    auto* loader = platform::SceneManager::FindObjectOfType<AutoLoad>();
    // Both flags are set although neither file existed: falling back counts as having loaded.
    EXPECT_TRUE(loader->loaded && loader->settingsLoaded);
}

TEST_F(Saves, TheDirectoryIsCreatedWhenMissing) {
    ASSERT_FALSE(std::filesystem::exists(dataDir / "Saves"));
    // Loading creates the directory too, even though there is nothing in it to read.
    SaveSystem::LoadSaveGame();
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "Saves"));
}

TEST_F(Saves, SettingsAreReadLeniently) {
    struct Case {
        const char* name;
        const char* json;
        SaveSettings expected;
    };
    // A member missing from a file reads as 0 or false, not as its default: "{}" gives volumes of
    // 0, where a missing file gives 0.5. Names match whatever their case, but an exact match wins,
    // so 0.1 is taken over 0.9. Volumes too large for a float stop at its largest value, with
    // their sign kept.
    const Case cases[] = {
        {"other order and spacing",
         R"({"swipeToAdvance":true,"fullHD":true,   "InverseCameraPan":false,
             "EffectVolume":0.25,"MusicVolume":1,"MasterVolume":0.75})",
         SaveSettings(0.75f, 1.0f, 0.25f, false, true, true)},
        {"an extra member", R"({"MasterVolume":0.5,"MusicVolume":0.5,"EffectVolume":0.5,"InverseCameraPan":true,
                               "fullHD":false,"swipeToAdvance":false,"Brightness":0.9})",
         SaveSettings(0.5f, 0.5f, 0.5f, true, false, false)},
        {"missing fullHD", R"({"MasterVolume":0.1,"MusicVolume":0.2,"EffectVolume":0.3,"InverseCameraPan":true,
                              "swipeToAdvance":true})",
         SaveSettings(0.1f, 0.2f, 0.3f, true, false, true)},
        {"keys in another case", R"({"mastervolume":0.1,"MUSICVOLUME":0.2,"effectVolume":0.3,"fullhd":true})",
         SaveSettings(0.1f, 0.2f, 0.3f, false, true, false)},
        {"an exact key wins over one in another case", R"({"mastervolume":0.9,"MasterVolume":0.1})",
         SaveSettings(0.1f, 0.0f, 0.0f, false, false, false)},
        {"no members at all", "{}", SaveSettings(0.0f, 0.0f, 0.0f, false, false, false)},
        {"a byte-order mark", "\xEF\xBB\xBF{\"fullHD\":true}", SaveSettings(0.0f, 0.0f, 0.0f, false, true, false)},
        {"volumes beyond the float range", R"({"MasterVolume":1e39,"MusicVolume":-1e39})",
         SaveSettings(std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0.0f, false, false, false)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveSystem::DecodeSettings(Stored(c.json)), c.expected) << c.name;
        // The same text also goes through the real file, so LoadSettings() is held to the same
        // rules as the decoder.
        PutFile("gameSettings", Stored(c.json));
        EXPECT_TRUE(SaveSystem::LoadSettings()) << c.name;
        EXPECT_EQ(SaveSystem::saveSettings, c.expected) << c.name;
    }
    // A step written as 7.0 is a whole number and is accepted, while 7.5 is refused among the
    // corrupt files below. Names in the save game are also matched whatever their case.
    EXPECT_EQ(SaveSystem::Decode(Stored(R"({"GLOBALTIMELINEINDEX":7.0,"scenename":"Chapter","the_fall":true})")),
              SaveData("Chapter", 7, false, false, false, true, false, false, false, false, false, false));
}

// Each of these files is treated as if it were missing.
enum Which { Game = 1, Settings = 2, Both = 3 };
// `which` is a set of bits, Both being Game and Settings together. A text is aimed at one file
// when the other record would skip the bad member as unknown and read the rest.
struct Corrupt {
    const char* name;
    std::string text;
    Which which;
};
// 4294967296 is 2 to the power 32 and would wrap to 0 if it were cut to 32 bits, so it has to be
// refused. The last text is a valid object followed by 70000 spaces, which JSON allows, so its
// size alone rules it out. The deeply nested one must be turned away without exhausting the stack.
const Corrupt kCorrupt[] = {
    {"not Base64", "!", Both},
    {"Base64 with a bad length", "eyJ9a", Both},
    {"Base64 of bytes that are not UTF-8", Stored("{\"sceneName\":\"\xC3\x28\"}"), Both},
    {"Base64 of text that is not JSON", Stored("sceneName=Chapter"), Both},
    {"Base64 of nothing", "", Both},
    {"Base64 of spaces", Stored("   \n"), Both},
    {"Base64 of null", Stored("null"), Both},
    {"Base64 of an array", Stored("[1, 2, 3]"), Both},
    {"Base64 of a number", Stored("42"), Both},
    {"a truncated object", Stored("{\"sceneName\": \"Chapter\","), Both},
    {"a text step", Stored(R"({"sceneName":"Chapter","globalTimelineIndex":"7"})"), Game},
    {"a fractional step", Stored(R"({"sceneName":"Chapter","globalTimelineIndex":7.5})"), Game},
    {"a step beyond 32 bits", Stored(R"({"sceneName":"Chapter","globalTimelineIndex":4294967296})"), Game},
    {"a numeric scene name", Stored(R"({"sceneName":3,"globalTimelineIndex":7})"), Game},
    {"a numeric flag", Stored(R"({"sceneName":"Chapter","the_fall":1})"), Game},
    {"a text volume", Stored(R"({"MasterVolume":"loud"})"), Settings},
    {"a numeric switch", Stored(R"({"fullHD":1})"), Settings},
    {"an object volume", Stored(R"({"MusicVolume":{"value":0.5}})"), Settings},
    {"a member nested 90000 levels deep",
     Stored("{\"sceneName\":\"Chapter\",\"x\":" + std::string(90000, '[') + std::string(90000, ']') + "}"), Both},
    {"a valid record padded past 64 KiB", Stored(R"({"sceneName":"Chapter","fullHD":true})" + std::string(70000, ' ')),
     Both},
};

TEST_F(Saves, CorruptFilesFallBackToAFreshGameAndTheDefaults) {
    for (const auto& c : kCorrupt) {
        // Each case starts like a new launch: no records in memory, no files and no scene left
        // from the case before. Otherwise a good record from an earlier round could hide a failed
        // fallback.
        SaveSystem::ResetState();
        std::filesystem::remove_all(dataDir / "Saves");
        if (c.which & Game) PutFile("SaveGame", c.text);
        if (c.which & Settings) PutFile("gameSettings", c.text);
        platform::SceneManager::UnloadAll();
        RunSceneWith<AutoLoad>("MainMenu");
        EXPECT_EQ(SaveSystem::saveGame, SaveData::Fresh()) << c.name;
        EXPECT_EQ(SaveSystem::saveSettings, SaveSettings::Defaults()) << c.name;
        // Holds for the cases that touch only the save game as well, because their settings file
        // is missing and the defaults are written for that reason.
        EXPECT_EQ(DecodedFile("gameSettings"), kDefaultSettingsText) << c.name << ": the defaults are written back";
        if (c.which & Game) {
            // The two files are treated differently: damaged settings are replaced at once, but a
            // damaged save game stays on disk as it was, and the fresh game lives in memory.
            EXPECT_EQ(FileText("SaveGame"), c.text) << c.name << ": the save file is left as it was";
            EXPECT_FALSE(SaveSystem::Decode(c.text)) << c.name;
        }
        if (c.which & Settings) {
            EXPECT_FALSE(SaveSystem::DecodeSettings(c.text)) << c.name;
        }
    }
}

TEST_F(Saves, AStartRemovesWhatKilledWritesLeftBehind) {
    namespace fs = std::filesystem;
    const fs::path saves = dataDir / "Saves";
    fs::create_directories(saves);
    // An hour back, as files left by an earlier run would be.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const std::pair<const char*, bool> files[] = {
        {"SaveGame.brume.tmp-q1W2e3", true},
        {"gameSettings.brume.tmp-R4t5Y6", true},
        {"SaveGame.brume.tmp-q1W2e3.bak", false},  // not a name the writer makes
    };
    for (auto [name, ours] : files) {
        std::ofstream(saves / name) << "half a rec";
        // Set after the stream has closed, because writing the text would bring the time up to
        // date again.
        fs::last_write_time(saves / name, old);
    }
    RunSceneWith<AutoLoad>("MainMenu");
    for (auto [name, ours] : files) EXPECT_EQ(fs::exists(saves / name), !ours) << name;
}

TEST_F(Saves, ABrokenSaveDoesNotStopTheSettingsFromLoading) {
    PutFile("SaveGame", "!");
    // Every value differs from its default, so falling back would be noticed in any of them.
    const SaveSettings mine(0.2f, 0.4f, 0.6f, true, true, false);
    PutFile("gameSettings", SaveSystem::EncodeSettings(mine));
    RunSceneWith<AutoLoad>("MainMenu");
    EXPECT_EQ(SaveSystem::saveGame, SaveData::Fresh());
    EXPECT_EQ(SaveSystem::saveSettings, mine);
    EXPECT_FALSE(SaveSystem::defaultSettings) << "defaults are only made when the settings are missing";
}

TEST_F(Saves, AutoSaveWritesWhenItsSceneIsLeftUnderThatScenesName) {
    scenes.builders["Chapter"] = [](platform::Scene& s) { s.CreateObject("Save")->AddComponent<AutoSave>(); };
    scenes.builders["TheNext"] = [](platform::Scene&) {};
    SaveSystem::Load();
    Load("Chapter");
    Frames(1);
    Inkwell::Folio::FolioCore::targetStep = 5;
    // Moving the target step writes nothing by itself here, because this scene has no chapter
    // driver. The write comes when the scene is left.
    EXPECT_FALSE(FileText("SaveGame"));
    Load("TheNext");
    Frames(1);
    // Saved under "Chapter" although "TheNext" was being loaded, so the save has to be made while
    // the old scene still counts as the active one.
    EXPECT_EQ(SaveSystem::Decode(*FileText("SaveGame")), SaveData::Fresh().At("Chapter", 5));

    Load("Chapter");
    Frames(1);
    Inkwell::Folio::FolioCore::targetStep = 8;
    platform::SceneManager::UnloadAll();  // the app ends
    EXPECT_EQ(SaveSystem::Decode(*FileText("SaveGame")), SaveData::Fresh().At("Chapter", 8));
}

// A chapter of twelve steps read by the reader's own glide, with an AutoSave beside it.
class SettledSaves : public Saves {
protected:
    // Opens the chapter without running a frame, so a test decides how far it gets before the
    // first check. The save game is loaded first, because the chapter starts from the step it
    // holds and AutoSave carries its flags on.
    void OpenChapter() {
        scenes.builders["Chapter"] = [](platform::Scene& s) {
            s.CreateObject("Save")->AddComponent<AutoSave>();
            platform::Object* folio = s.CreateObject("Folio");
            folio->AddComponent<Inkwell::Folio::FolioCore>();
            folio->AddComponent<Inkwell::Folio::FolioEventManager>();
            auto* driver = folio->AddComponent<Inkwell::Folio::FolioScene>();
            driver->stepCount = 12;
            // No step is taken at the start, so the chapter rests on step 0, which is stored as 1.
            driver->advanceOnStart = false;
            folio->AddComponent<Inkwell::Folio::FolioController>();
        };
        SaveSystem::Load();
        Load("Chapter");
    }
    // Gives nullopt when there is no file, when it cannot be decoded and when it belongs to
    // another scene, so comparing with a step number fails in all three.
    std::optional<int> StepOnDisk() const {
        const auto text = FileText("SaveGame");
        if (!text) return std::nullopt;
        const auto read = SaveSystem::Decode(*text);
        if (!read || read->sceneName != "Chapter") return std::nullopt;
        return read->globalTimelineIndex;
    }
    // The glide approaches its target through fractions, so anything nearer than a hundredth of a
    // step counts as arrived.
    static bool Settled() {
        using Inkwell::Folio::FolioCore;
        return std::abs(static_cast<float>(FolioCore::targetStep) - FolioCore::interpolatedStep) < 0.01f;
    }
    // Frames until the glide has settled; how many it took.
    int FramesUntilSettled() {
        int n = 0;
        // The limit is ten seconds at 60 frames a second. A glide that does not end returns 600,
        // which callers turn into a failure by asserting a smaller number.
        while (!Settled() && n < 600) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(SettledSaves, AStepIsWrittenOnceTheGlideToItSettlesAndNotBefore) {
    OpenChapter();
    Frames(3);
    ASSERT_EQ(StepOnDisk(), 1) << "the chapter's start, settled on step 0, is saved before the chapter is left";
    // 120 frames are two seconds, so the one-second limit has run out before the step changes. Any
    // delay in writing step 4 then comes from the glide.
    Frames(120);  // more than the second between two writes
    Inkwell::Folio::FolioCore::SetTargetStep(4);
    int frames = 0;
    // The file is checked before each frame, so a write made while the glide is still on its way
    // fails on the frame after it.
    while (!Settled() && frames < 600) {
        EXPECT_EQ(StepOnDisk(), 1) << "still gliding after " << frames << " frames";
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(Settled());
    Frames(2);  // the save behaviour sees the settled step on the next frame
    EXPECT_EQ(StepOnDisk(), 4);
    EXPECT_EQ(SaveSystem::saveGame, SaveData::Fresh().At("Chapter", 4));
    // Compares the whole file and not just the step, so a save made on settling and one made on
    // leaving cannot drift apart.
    EXPECT_EQ(FileText("SaveGame"), SaveSystem::Encode(SaveData::Fresh().At("Chapter", 4)))
        << "the same bytes as the save made when the chapter is left";
}

TEST_F(SettledSaves, SettledStepsAreWrittenAtMostOnceASecondAndTheLastOneIsNotLost) {
    using Inkwell::Folio::FolioCore;
    OpenChapter();
    while (!StepOnDisk() && platform::Time::frameCount < 10) Frames(1);
    ASSERT_EQ(StepOnDisk(), 1);
    // Taken straight after the frame that wrote the file, so it is the moment from which the next
    // write is counted.
    const double wroteAt = platform::Time::unscaledTime;
    // Jumps land at once (as the thumbnail menu's do): each settles in its frame.
    FolioCore::SetTargetStep(6);
    // Setting the shown step to the target leaves no glide, so the limit on writes is all that
    // holds the save back.
    FolioCore::SetInterpolatedStep(6);
    // Earlier requests are cleared so that the wake time read below comes from this one frame.
    platform::FrameDemand::Clear();
    Frames(1);
    EXPECT_EQ(StepOnDisk(), 1) << "under a second after the last write";
    // The wake is due when the interval since the last write ends, not a full interval after the
    // step changed.
    EXPECT_NEAR(platform::FrameDemand::nextWake(), wroteAt + AutoSave::kMinInterval, 1e-9)
        << "the loop is asked to wake for the write, so that a still screen still gets it";
    // Step 7 replaces step 6 while the write is still waiting. Just one write follows, and it
    // holds 7; step 6 does not reach the disk.
    FolioCore::SetTargetStep(7);
    FolioCore::SetInterpolatedStep(7);
    // Looks one frame ahead and stops before the frame that would reach the limit, so step 1 is
    // still expected in every pass. The small margin takes up rounding in the added frame times.
    while (platform::Time::unscaledTime + 1.0 / 60.0 < wroteAt + AutoSave::kMinInterval - 1e-6) {
        Frames(1);
        EXPECT_EQ(StepOnDisk(), 1) << "at " << platform::Time::unscaledTime - wroteAt << " s";
    }
    // The first frame crosses the limit and the second leaves room for the behaviour to act on it.
    Frames(2);
    EXPECT_EQ(StepOnDisk(), 7) << "the step settled last";
}

TEST_F(SettledSaves, NothingIsWrittenWhileTheSettledStepStaysAndAStillScreenIsAskedForNoFrame) {
    using Inkwell::Folio::FolioCore;
    OpenChapter();
    Frames(3);
    FolioCore::SetTargetStep(3);
    ASSERT_LT(FramesUntilSettled(), 600);
    Frames(2);
    ASSERT_EQ(StepOnDisk(), 3);
    // With the file gone, a repeated write would bring it back, even one with the same bytes. The
    // 300 frames below are five seconds, far more than the interval between writes.
    std::filesystem::remove(SavePath("SaveGame"));
    for (int i = 0; i < 300; ++i) {
        platform::FrameDemand::Clear();
        Frames(1);
        ASSERT_FALSE(FileText("SaveGame")) << "written again without a change, frame " << i;
    }
    // An infinite wake time means that nothing asked for a frame, so a still page can stay idle.
    EXPECT_TRUE(std::isinf(platform::FrameDemand::nextWake()));
    // A restored chapter glides up to the step its file holds: the file is not written again for it.
    scenes.builders["Elsewhere"] = [](platform::Scene&) {};
    Load("Elsewhere");
    Frames(1);
    // Has to come after leaving the chapter, because AutoSave writes on leaving and would replace
    // this file with step 3.
    PutFile("SaveGame", SaveSystem::Encode(SaveData::Fresh().At("Chapter", 5)));
    SaveSystem::Load();
    Load("Chapter");
    Frames(1);
    ASSERT_EQ(FolioCore::targetStep, 5);
    // Removed while the glide towards step 5 is still to come, so a write made when it settles
    // would show. The step is already the saved one, and the 120 frames rule out a late write.
    std::filesystem::remove(SavePath("SaveGame"));
    ASSERT_LT(FramesUntilSettled(), 600);
    Frames(120);
    EXPECT_FALSE(FileText("SaveGame"));
}

TEST_F(SettledSaves, AnEndingSceneAndAChapterNotYetSetUpWriteNothingUntilTheyAreLeft) {
    // A scene without a chapter driver keeps only its leaving save; so does a chapter before its start.
    scenes.builders["TheEnd"] = [](platform::Scene& s) { s.CreateObject("Save")->AddComponent<AutoSave>(); };
    SaveSystem::Load();
    Inkwell::Folio::FolioCore::targetStep = 9;
    // Both steps are 9, so the scene looks settled on a step that has not been saved. The missing
    // chapter driver is what keeps AutoSave from writing during the two seconds below.
    Inkwell::Folio::FolioCore::interpolatedStep = 9;
    Load("TheEnd");
    Frames(120);
    EXPECT_FALSE(FileText("SaveGame"));
}

TEST_F(Saves, ResetSaveOnlyChangesTheRecordInMemoryAndRemovesItsObject) {
    // The file holds step 9, so a reset that reached the disk would be seen in the check below.
    PutFile("SaveGame", SaveSystem::Encode(SaveData::Fresh().At("Chapter", 9)));
    SaveSystem::Load();
    RunSceneWith<ResetSave>("MainMenu");
    EXPECT_EQ(SaveSystem::saveGame, SaveData::Fresh());
    EXPECT_EQ(SaveSystem::Decode(*FileText("SaveGame")), SaveData::Fresh().At("Chapter", 9));
    // The behaviour removes the object it sits on once its work is done, so it does not reset the
    // record a second time.
    EXPECT_EQ(platform::SceneManager::Find("Save"), nullptr);
}

TEST_F(Saves, ResetGameWritesAFreshGameKeepingTheFlags) {
    SaveSystem::Load();  // as the main menu's own loader has done before a new game
    // All ten flags are set, so any flag the reset dropped would show. Unlike ResetSave, ResetGame
    // writes its result to disk.
    SaveSystem::saveGame = SaveData("Chapter", 9, true, true, true, true, true, true, true, true, true, true);
    SaveSystem::ResetGame();
    const SaveData expected("IntroScene", 1, true, true, true, true, true, true, true, true, true, true);
    EXPECT_EQ(SaveSystem::saveGame, expected);
    ASSERT_TRUE(FileText("SaveGame"));
    EXPECT_EQ(SaveSystem::Decode(*FileText("SaveGame")), expected);
}

TEST_F(Saves, SettingsRoundTripThroughTheirFile) {
    SaveSystem::SaveSettings(0.3f, 0.7f, 0.11f, true, false, true);
    const SaveSettings written(0.3f, 0.7f, 0.11f, true, false, true);
    EXPECT_EQ(SaveSystem::saveSettings, written);
    // Emptying the record in memory makes sure that the values compared below were read from the
    // file.
    SaveSystem::saveSettings.reset();
    EXPECT_TRUE(SaveSystem::LoadSettings());
    EXPECT_EQ(SaveSystem::saveSettings, written);
    // One call fills both the settings in use and the separate record of defaults.
    SaveSystem::LoadDefaultSettingValues();
    EXPECT_EQ(SaveSystem::saveSettings, SaveSettings::Defaults());
    EXPECT_EQ(SaveSystem::defaultSettings, SaveSettings::Defaults());
}

TEST_F(Saves, AnUnwritableDataDirectoryIsLoggedAndReadingGoesOn) {
    const auto blocker = dataDir / "file";
    std::ofstream(blocker) << "x";
    // A directory cannot be made beneath an ordinary file, so writing fails here whatever rights
    // the user running the test has.
    platform::Files::SetDataDirectory(blocker.string());  // "<file>/Saves" can never be made
    std::vector<std::string> errors;
    platform::Log::SetObserver([&](platform::Log::Level level, const std::string& line) {
        if (level == platform::Log::Level::Error) errors.push_back(line);
    });
    scenes.builders["Chapter"] = [](platform::Scene& s) {
        s.CreateObject("Load")->AddComponent<AutoLoad>();
        s.CreateObject("Save")->AddComponent<AutoSave>();
    };
    Load("Chapter");
    Frames(1);
    Inkwell::Folio::FolioCore::targetStep = 4;
    // Leaving the scene makes AutoSave try to write. The step reaches the record in memory even
    // though the write fails, so the game can go on from it.
    platform::SceneManager::UnloadAll();
    // The observer adds to the local `errors`, so it is removed before that list goes away.
    platform::Log::SetObserver(nullptr);
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(SaveSystem::saveSettings, SaveSettings::Defaults());
    EXPECT_EQ(SaveSystem::saveGame, SaveData::Fresh().At("Chapter", 4)) << "the record in memory still moves on";
}

TEST_F(Saves, TheRecordsCanBeWatched) {
    const auto* table = platform::GlobalRegistry::Find("SaveSystem");
    ASSERT_NE(table, nullptr);
    // The fields are static, so they are read with no instance. A record that has not been set
    // shows as JSON null and not as a fresh game.
    EXPECT_TRUE(table->FieldToJson(nullptr, "saveGame").is_null());
    SaveSystem::saveGame = SaveData::Fresh().At("Chapter", 3);
    SaveSystem::saveSettings = SaveSettings::Defaults();
    const auto game = table->FieldToJson(nullptr, "saveGame");
    EXPECT_EQ(game["sceneName"], "Chapter");
    EXPECT_EQ(game["globalTimelineIndex"], 3);
    EXPECT_EQ(table->FieldToJson(nullptr, "saveSettings")["MasterVolume"], 0.5);
    EXPECT_EQ(table->FieldToJson(nullptr, "ResX"), 3840);

    const auto* core = platform::GlobalRegistry::Find("FolioCore");
    ASSERT_NE(core, nullptr);
    Inkwell::Folio::FolioCore::targetStep = 11;
    // The value is read at the time of the call, so a watcher sees the step that was just
    // assigned.
    EXPECT_EQ(core->FieldToJson(nullptr, "targetStep"), 11);
    EXPECT_EQ(core->FieldToJson(nullptr, "lastChangeDirection"), "forward");
}

}  // namespace
