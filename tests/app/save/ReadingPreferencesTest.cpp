// The reading preferences file: a small versioned JSON record beside the settings, written whole, read back
// as written, and a damaged file gives the defaults with one log line instead of a failed start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../folio/core/StepsTestKit.h"
#include "app/save/ReadingPreferences.h"
#include "folio/core/ReaderText.h"
#include "folio/core/ReaderMotion.h"
#include "folio/core/SavedReading.h"
#include "folio/input/AutoReadSettings.h"
#include "platform/base/Log.h"

namespace {

// Reaches the file directly, without ReadingPreferences, so that a test can plant any text before
// a load and see the exact bytes after a store. The data directory comes from the base fixture.
class ReadingPreferencesFile : public steps_test::StepsTest {
protected:
    std::filesystem::path File() const { return dataDir / ReadingPreferences::kFileName; }
    // Read in binary so that line ends are compared as they are stored. A file that is not there
    // reads as an empty string.
    std::string FileText() const {
        std::ifstream in(File(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces whatever the file held. The stream is a temporary that closes at the end of the
    // statement, so the text is complete on disk before a test calls Load().
    void Put(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }
    // The warnings and errors logged while `fn` runs.
    template <class Fn>
    std::vector<std::string> Logged(Fn fn) {
        std::vector<std::string> lines;
        platform::Log::SetObserver([&](platform::Log::Level level, const std::string& line) {
            // Levels are compared by their order, so lines below Warning are ignored and an empty
            // result means no complaint, not silence.
            if (level >= platform::Log::Level::Warning) lines.push_back(line);
        });
        fn();
        // The observer writes into the local `lines`, so it must be taken off before the function
        // returns.
        platform::Log::SetObserver(nullptr);
        return lines;
    }
};

TEST_F(ReadingPreferencesFile, AStoredRecordIsWrittenWithItsVersionAndReadBackTheSame) {
    ReadingPreferences p;
    p.soundCaptions = true;
    p.motion = "reduced";
    p.autoRead = true;
    p.autoReadWordsPerMinute = 304;
    ASSERT_TRUE(ReadingPreferences::Store(p));
    // The whole text is pinned: the order of members, the two-space indent, whole floats written
    // with ".0" and the line break at the end. Members not set above are written too, with their
    // defaults.
    EXPECT_EQ(FileText(), "{\n  \"version\": 1,\n  \"soundCaptions\": true,\n  \"textSize\": 100,\n"
                          "  \"highContrast\": false,\n  \"font\": \"comic\",\n  \"motion\": \"reduced\",\n"
                          "  \"autoRead\": true,\n  \"autoReadWordsPerMinute\": 304.0,\n  \"voicing\": false,\n"
                          "  \"verbosity\": \"everything\",\n  \"speechRate\": 1.0,\n  \"speechVolume\": 1.0\n}\n");

    // The record and the comic engine's copies are all put back first, so the values found after
    // Load() can have come from nowhere but the file.
    ReadingPreferences::ResetState();
    Inkwell::Folio::SavedReading::Current().soundCaptions = false;
    Inkwell::Folio::ReaderMotion::Set(Inkwell::Folio::MotionMode::Full);
    Inkwell::Folio::AutoReadSettings::Current() = {};
    const auto logged = Logged([] { ReadingPreferences::Load(); });
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(ReadingPreferences::Current(), p);
    // The comic engine reads the switches and the motion mode through its own copies.
    EXPECT_TRUE(Inkwell::Folio::SavedReading::Current().soundCaptions);
    EXPECT_EQ(Inkwell::Folio::ReaderMotion::mode, Inkwell::Folio::MotionMode::Reduced);
    EXPECT_TRUE(Inkwell::Folio::AutoReadSettings::Current().on);
    EXPECT_EQ(Inkwell::Folio::AutoReadSettings::Current().wordsPerMinute, 304.0f);
}

TEST_F(ReadingPreferencesFile, AMotionWordItDoesNotKnowReadsAsFullMotionWithOneLogLine) {
    // The member has the right type but an unknown word. That costs this one member its value,
    // while a member of the wrong type gives up the whole record, as the damaged files below show.
    Put("{\"version\": 1, \"soundCaptions\": true, \"motion\": \"slow\"}");
    const auto logged = Logged([] { ReadingPreferences::Load(); });
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("slow"), std::string::npos) << logged[0];
    EXPECT_TRUE(ReadingPreferences::Current().soundCaptions) << "the rest of the record is kept";
    EXPECT_EQ(Inkwell::Folio::ReaderMotion::mode, Inkwell::Folio::MotionMode::Full);
}

TEST_F(ReadingPreferencesFile, TheRunsMotionOverridesTheStoredOneUntilTheReaderChoosesAnother) {
    using Inkwell::Folio::MotionMode;
    using Inkwell::Folio::ReaderMotion;
    ReadingPreferences p;
    p.motion = "reduced";
    ASSERT_TRUE(ReadingPreferences::Store(p));
    // The override changes the mode in force and leaves the stored record alone, so a motion given
    // for one run does not become the reader's preference.
    ReadingPreferences::OverrideMotion(MotionMode::Still);
    EXPECT_EQ(ReaderMotion::mode, MotionMode::Still);
    EXPECT_EQ(ReadingPreferences::Current().motion, "reduced") << "nothing stored";
    // Another preference stored keeps the run's motion.
    p.soundCaptions = true;
    // The record stored here still says "reduced". Store() must not take that for a choice of
    // motion, or changing the captions would end the override.
    ASSERT_TRUE(ReadingPreferences::Store(p));
    EXPECT_EQ(ReaderMotion::mode, MotionMode::Still);
    EXPECT_EQ(ReadingPreferences::MotionInForce(), MotionMode::Still);
    // The reader's own choice ends it, even when it is the stored word again.
    ASSERT_TRUE(ReadingPreferences::StoreMotion(MotionMode::Reduced));
    EXPECT_EQ(ReaderMotion::mode, MotionMode::Reduced);
    // The override ended with StoreMotion(), so clearing it now changes nothing.
    ReadingPreferences::OverrideMotion(std::nullopt);
    EXPECT_EQ(ReaderMotion::mode, MotionMode::Reduced);
    EXPECT_EQ(ReadingPreferences::Decode(FileText())->motion, "reduced");
}

TEST_F(ReadingPreferencesFile, AFileFromBeforeHandsFreeReadingReadsItOffAtTheDefaultPace) {
    Put("{\"version\": 1, \"soundCaptions\": true}");
    ReadingPreferences::Load();
    EXPECT_TRUE(ReadingPreferences::Current().soundCaptions);
    EXPECT_FALSE(ReadingPreferences::Current().autoRead);
    // The file has no pace, so the member's default of 240 words a minute is used and passed on to
    // the comic engine.
    EXPECT_EQ(ReadingPreferences::Current().autoReadWordsPerMinute, 240.0f);
    EXPECT_EQ(Inkwell::Folio::AutoReadSettings::Current().wordsPerMinute, 240.0f);
}

TEST_F(ReadingPreferencesFile, TheComicEngineSwitchingHandsFreeReadingIsKeptInTheFile) {
    // The change starts on the engine's side: its own copy is set first, then Changed() announces
    // it. By the time that call returns, both the preferences record and the file have followed,
    // with no Store() from the caller.
    Inkwell::Folio::AutoReadSettings::Current().on = true;
    Inkwell::Folio::AutoReadSettings::Changed();
    EXPECT_TRUE(ReadingPreferences::Current().autoRead);
    EXPECT_NE(FileText().find("\"autoRead\": true"), std::string::npos);
    Inkwell::Folio::AutoReadSettings::Current().on = false;
    Inkwell::Folio::AutoReadSettings::Changed();
    EXPECT_NE(FileText().find("\"autoRead\": false"), std::string::npos);
}

TEST_F(ReadingPreferencesFile, AFileFromBeforeSelfVoicingReadsItOffWithEverythingAtNormalSpeedAndFullVolume) {
    Put("{\n  \"version\": 1,\n  \"soundCaptions\": true\n}\n");
    ReadingPreferences::Load();
    const ReadingPreferences& p = ReadingPreferences::Current();
    EXPECT_TRUE(p.soundCaptions);
    EXPECT_FALSE(p.voicing);
    EXPECT_EQ(p.verbosityInForce(), ReadingPreferences::kEverything);
    EXPECT_EQ(p.rateInForce(), 1.0f);
    // The volume is checked on the engine's copy, which shows that Load() passes the default on as
    // well.
    EXPECT_EQ(Inkwell::Folio::SavedReading::Current().speechVolume, 1.0f);
}

// The verbosity, rate and volume here are what should be in force after loading, which can differ
// from what `json` asks for.
struct InForceCase {
    const char* name;
    const char* json;  // the members after the version
    const char* verbosity;
    float rate, volume;
};

class PreferencesInForce : public ReadingPreferencesFile, public ::testing::WithParamInterface<InForceCase> {};

TEST_P(PreferencesInForce, WhatAFileSaysIsReadWithinTheRangesTheReaderCanSpeak) {
    // `json` is spliced in after the version, so a case gives bare members separated by commas,
    // without braces.
    Put(std::string("{\"version\": 1, ") + GetParam().json + "}");
    ReadingPreferences::Load();
    const ReadingPreferences& p = ReadingPreferences::Current();
    EXPECT_EQ(p.verbosityInForce(), GetParam().verbosity);
    EXPECT_EQ(p.rateInForce(), GetParam().rate);
    EXPECT_EQ(Inkwell::Folio::SavedReading::Current().speechVolume, GetParam().volume);
}

// Rates are held between 0.5 and 2.5 and volumes between 0 and 1, so 9 becomes 2.5 and -1 becomes
// 0. A rate of 0 is not clamped to 0.5 but means normal speed, 1.0, while a volume of 0 is kept as
// silence. Members left out take their defaults. The names become part of the test names, where
// GoogleTest allows no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, PreferencesInForce,
    ::testing::Values(
        InForceCase{"AsWritten", R"("verbosity": "dialogue", "speechRate": 1.5, "speechVolume": 0.4)", "dialogue", 1.5f, 0.4f},
        InForceCase{"Sounds", R"("verbosity": "sounds", "speechRate": 0.5, "speechVolume": 0)", "sounds", 0.5f, 0.0f},
        InForceCase{"UnknownVerbosityReadsEverything", R"("verbosity": "all", "speechRate": 2.5)", "everything", 2.5f, 1.0f},
        InForceCase{"RatesOutsideTheRangeAreClamped", R"("speechRate": 9, "speechVolume": 3)", "everything", 2.5f, 1.0f},
        InForceCase{"ASlowerRateThanTheLeastIsTheLeast", R"("speechRate": 0.1, "speechVolume": -1)", "everything", 0.5f, 0.0f},
        InForceCase{"ZeroRateIsTheNormalSpeed", R"("speechRate": 0)", "everything", 1.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is the ordinary first start and not damage, so it is not logged, and loading does
// not create one.
TEST_F(ReadingPreferencesFile, NoFileGivesTheDefaultsWithoutAWordAndWritesNothing) {
    const auto logged = Logged([] { ReadingPreferences::Load(); });
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(ReadingPreferences::Current(), ReadingPreferences{});
    EXPECT_FALSE(std::filesystem::exists(File()));
}

// `name` labels the case in the test's name, and `text` goes into the file exactly as it stands.
struct Damaged {
    const char* name;
    const char* text;
};

class DamagedFiles : public ReadingPreferencesFile, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedFiles, ADamagedFileGivesTheDefaultsWithOneLogLineThatNamesIt) {
    Put(GetParam().text);
    const auto logged = Logged([] { ReadingPreferences::Load(); });
    // Exactly one line: the damage must be reported, but not once for each member that could not
    // be read.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(ReadingPreferences::kFileName), std::string::npos) << logged[0];
    EXPECT_EQ(ReadingPreferences::Current(), ReadingPreferences{});
    // The engine's copy falls back too, not just the record.
    EXPECT_FALSE(Inkwell::Folio::SavedReading::Current().soundCaptions);
    // The next store replaces it whole.
    ReadingPreferences on;
    on.soundCaptions = true;
    ASSERT_TRUE(ReadingPreferences::Store(on));
    EXPECT_EQ(ReadingPreferences::Decode(FileText()), on);
}

// The cases range from text that does not parse, through JSON that is not an object, to objects
// with no version or a member of the wrong type. One bad member is enough to refuse the record,
// even when the version is right.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFiles,
    ::testing::Values(Damaged{"cutInHalf", "{\"version\": 1, \"soundCapt"}, Damaged{"notJson", "sound captions please"},
                      Damaged{"wrongType", "{\"version\": 1, \"soundCaptions\": \"yes\"}"},
                      Damaged{"noVersion", "{\"soundCaptions\": true}"}, Damaged{"empty", ""},
                      Damaged{"anArray", "[1, true]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadingPreferencesFile, TheTextSettingsGoRoundTheFileAndReachTheComicEngine) {
    ReadingPreferences p;
    p.textSize = 175;
    p.highContrast = true;
    p.font = ReadingPreferences::kDyslexicFont;
    ASSERT_TRUE(ReadingPreferences::Store(p));
    EXPECT_EQ(ReadingPreferences::Decode(FileText()), p);

    // Both the record and the engine's text settings are cleared, so that the second half tests
    // Load() and not what Store() left in memory.
    ReadingPreferences::ResetState();
    Inkwell::Folio::ReaderText::Current() = {};
    ReadingPreferences::Load();
    EXPECT_EQ(ReadingPreferences::Current(), p);
    const auto& text = Inkwell::Folio::ReaderText::Current();
    // The size is kept in the file as a whole percentage and reaches the engine as a factor: 175
    // becomes 1.75.
    EXPECT_FLOAT_EQ(text.scale, 1.75f);
    EXPECT_TRUE(text.highContrast);
    EXPECT_EQ(text.font, "OpenDyslexic");
}

// `textSize` and `font` are what the record should hold after loading, `file` being what was read.
// The font is a short word in the record and a family name in the engine.
struct TextCase {
    const char* name;
    const char* file;
    int textSize;
    const char* font;
    const char* family;  // what the comic engine draws with; "" the comic's own
};

class TextSettingsFiles : public ReadingPreferencesFile, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextSettingsFiles, AFileReadsAsTheNearestSizeAndAFaceThisReaderKnows) {
    Put(GetParam().file);
    const auto logged = Logged([] { ReadingPreferences::Load(); });
    // An unknown face or an odd size is put right without a log line, unlike an unknown motion
    // word.
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(ReadingPreferences::Current().textSize, GetParam().textSize);
    EXPECT_EQ(ReadingPreferences::Current().font, GetParam().font);
    EXPECT_EQ(Inkwell::Folio::ReaderText::Current().font, GetParam().family);
    EXPECT_FLOAT_EQ(Inkwell::Folio::ReaderText::Current().scale, GetParam().textSize / 100.0f);
}

// Sizes settle on the nearest step: 160 is 10 away from 150 and 15 away from 175, so it reads as
// 150. Values outside the range go to its ends, 900 to 200 and -5 to 100. An unknown face falls
// back to the comic's own, for which the engine's family is empty.
INSTANTIATE_TEST_SUITE_P(
    Files, TextSettingsFiles,
    ::testing::Values(
        // A file from before the text settings: as authored.
        TextCase{"beforeTheTextSettings", "{\"version\": 1, \"soundCaptions\": true}", 100, "comic", ""},
        TextCase{"plain", "{\"version\": 1, \"textSize\": 200, \"font\": \"plain\"}", 200, "plain", "DejaVu Sans"},
        TextCase{"betweenTheSteps", "{\"version\": 1, \"textSize\": 160}", 150, "comic", ""},
        TextCase{"beyondTheRange", "{\"version\": 1, \"textSize\": 900}", 200, "comic", ""},
        TextCase{"belowTheRange", "{\"version\": 1, \"textSize\": -5}", 100, "comic", ""},
        TextCase{"anUnknownFace", "{\"version\": 1, \"font\": \"gothic\"}", 100, "comic", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadingPreferencesFile, ALaterVersionKeepsWhatThisReaderKnows) {
    // A member this reader does not have (voicing, once unknown, is now one of its own).
    Put("{\"version\": 2, \"soundCaptions\": true, \"pageTurns\": \"curl\"}");
    // Neither the higher version number nor the extra member counts as damage, so nothing is
    // logged and the known members are read as usual.
    const auto logged = Logged([] { ReadingPreferences::Load(); });
    EXPECT_TRUE(logged.empty());
    EXPECT_TRUE(ReadingPreferences::Current().soundCaptions);
}

}  // namespace
