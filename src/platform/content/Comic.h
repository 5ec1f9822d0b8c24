#pragma once
// The comic being read: its folder and the settings in its comic.yaml.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/reflect/LoadContext.h"

namespace platform {

class FieldTable;

// Someone who speaks in the comic's captions: the id captions name as their `speaker`, and the locale key
// of the name a reader hears or sees for them.
struct ComicSpeaker {
    std::string id;
    std::string name;
    static const FieldTable& Fields();
};

// How one speaker sounds in one language when the comic is read aloud (an espeak-ng voice). The speaker
// "narrator" reads the narration, "default" every speaker of that language without a voice of their own.
struct ComicVoice {
    static constexpr int kMinPitch = 0, kMaxPitch = 99;
    static constexpr float kMinRate = 0.5f, kMaxRate = 2.0f;  // times the reader's speech rate

    std::string speaker;
    std::string language;
    std::string voice;    // espeak-ng voice name ("en-gb", "fr")
    std::string variant;  // espeak-ng variant ("f3", "m7"); empty for the voice's own
    int pitch = 50;
    float rate = 1.0f;
    static const FieldTable& Fields();

    // A voice or variant name as a program may take it: letters, digits, "-" and "_", at most 40 of them.
    static bool IsPlainVoiceName(const std::string& name);
};

struct ComicInfo {
    std::string title;
    std::string firstScene;
    std::string renderPath = "builtin";  // "builtin" | "pipeline"
    std::string storeUrl;
    std::string studioUrl;
    std::string organization;
    std::string application;
    std::string defaultLanguage = "English";  // the language of locale/ texts that every other falls back to
    std::vector<ComicSpeaker> speakers;
    std::vector<ComicVoice> voices;
    std::string soundCaptionStyle;  // the style set of the on-screen sound captions; empty for the reader's own
    std::filesystem::path root;  // the comic folder, absolute

    // The speaker of this id, or null.
    const ComicSpeaker* FindSpeaker(const std::string& id) const;
    // The voice `speaker` has of its own in `language`, or null.
    const ComicVoice* OwnVoice(const std::string& speaker, const std::string& language) const;
    // The voice `speaker` is read with in `language`: their own, else the language's default; null when
    // the comic gives neither.
    const ComicVoice* VoiceFor(const std::string& speaker, const std::string& language) const;

    static const FieldTable& Fields();
};

class Comic {
public:
    // Reads DIR/comic.yaml, makes its scenes the scene manager's source and loads its templates. False
    // (with `error` naming the file) only when the comic cannot be opened at all; content errors in
    // comic.yaml and the templates are logged (unless logErrors is false), kept in errors() and leave the defaults in place.
    static bool Open(const std::filesystem::path& dir, std::string& error, bool logErrors = true);
    static bool isOpen();
    static const ComicInfo& current();
    // Content errors found in comic.yaml by the last Open.
    static const std::vector<ContentError>& errors();
    // Where a setting's value stands in comic.yaml, for messages about it (1:1 when it is not there).
    static ContentMark MarkOf(const std::string& field);
    // Forgets the comic (tests); the scene manager's source is cleared if it was ours.
    static void Close();

    // Where a path relative to the comic folder lies (no checks; content fields use Asset for that).
    static std::filesystem::path PathOf(const std::string& relative);
};

}  // namespace platform
