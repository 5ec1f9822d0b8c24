#pragma once
// How the reader likes to read, beyond the comic's own settings file: one small JSON record with a version,
// "readingPreferences.json" in the data directory, written atomically. A missing file gives the defaults;
// a file that cannot be read as the record gives them too, with one log line, and is replaced at the next
// write. The field table is the file's list of keys: a new preference is a member and one table line.
#include <optional>
#include <string>

#include "folio/core/ReaderMotion.h"
#include "platform/reflect/Fields.h"

struct ReadingPreferences {
    static constexpr int kVersion = 1;
    static constexpr const char* kFileName = "readingPreferences.json";

    int version = kVersion;
    // Sounds show their captions on screen ("[gulls cry overhead]").
    bool soundCaptions = false;
    // How much the comic moves: "full", "reduced" or "still" (any other word reads as "full").
    std::string motion = "full";
    // Caption, balloon and menu text size in percent: kTextSizes, 100 as authored.
    int textSize = 100;
    // Opaque caption boxes, black or white text, thick balloon outlines, solid menu backgrounds.
    bool highContrast = false;
    // The face the comic's words are drawn in: kComicFont (its own), kPlainFont or kDyslexicFont.
    std::string font = kComicFont;

    static constexpr int kTextSizes[] = {100, 125, 150, 175, 200};
    static constexpr const char* kComicFont = "comic";
    static constexpr const char* kPlainFont = "plain";
    static constexpr const char* kDyslexicFont = "dyslexic";
    // The nearest of kTextSizes.
    static int NearestTextSize(double percent);
    // The font family a choice draws with; "" the comic's own (also for a choice this reader does not know).
    static std::string FontFamily(const std::string& choice);
    // Hands-free reading: the comic steps on by itself, at this many words a minute.
    bool autoRead = false;
    float autoReadWordsPerMinute = 240.0f;
    // The reader reads the comic and its menus aloud (self-voicing).
    bool voicing = false;
    // What it reads of the comic: kDialogue, kSounds (dialogue and sound captions) or kEverything (the
    // steps' descriptions too); anything else reads as kEverything.
    std::string verbosity = kEverything;
    // Times the normal speed, SpeechVoice::kMinRate..kMaxRate (a file without it reads 0: the normal speed).
    float speechRate = 1.0f;
    // The reader's voice, 0..1 under the master volume.
    float speechVolume = 1.0f;

    static constexpr const char* kDialogue = "dialogue";
    static constexpr const char* kSounds = "sounds";
    static constexpr const char* kEverything = "everything";
    // The verbosities in the order the options panel steps through them.
    static constexpr const char* kVerbosities[] = {kDialogue, kSounds, kEverything};
    // The verbosity in force: one of kVerbosities.
    std::string verbosityInForce() const;
    // The rate in force, within the speech service's range.
    float rateInForce() const;

    static const platform::FieldTable& Fields();
    bool operator==(const ReadingPreferences&) const = default;

    // The preferences in force: read from the file on first use, then as last stored.
    static const ReadingPreferences& Current();
    // Reads the file again (at the start of a run, once the data directory is known).
    static void Load();
    // Makes `preferences` current, hands what the comic engine reads to it and writes the file; false (the
    // old file whole) when the write failed.
    static bool Store(const ReadingPreferences& preferences);
    // Makes `preferences` current for this run without writing them (a command-line option that asks for
    // a preference once, such as `--sound-captions`).
    static void UseForThisRun(const ReadingPreferences& preferences);

    static std::string Encode(const ReadingPreferences& preferences);
    // None when the text is not a JSON object of the record's members with their types.
    static std::optional<ReadingPreferences> Decode(const std::string& text);
    static std::string FilePath();

    // The motion mode for this run whatever is stored (--motion); none gives the stored one again. The
    // reader's own choice in the options panels ends it.
    static void OverrideMotion(std::optional<Inkwell::Folio::MotionMode> mode);
    // Stores the reader's choice of motion mode and puts it in force (ending the override).
    static bool StoreMotion(Inkwell::Folio::MotionMode mode);
    // The motion mode in force: the run's override, else the stored preference.
    static Inkwell::Folio::MotionMode MotionInForce();

    // The state of a fresh run (tests).
    static void ResetState();
};
