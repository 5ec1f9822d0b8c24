// Coverage of what readers who cannot see or hear the comic are given, per language: every step of a
// chapter described, every sound captioned, every caption's speaker known and voiced, and every key of
// these with a text in each language. A comic that gives none of a kind is not asked for it; once it
// gives some, each gap is a warning where the author wrote (or would write) the missing part.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "folio/RegisterTypes.h"
#include "folio/audio/AudioTrack.h"
#include "folio/audio/FolioSequencer.h"
#include "folio/captions/Caption.h"
#include "folio/captions/LocaleFile.h"
#include "folio/captions/Localizer.h"
#include "folio/core/FolioScene.h"
#include "folio/core/ReadingAidKeys.h"
#include "platform/base/InsideFolder.h"
#include "platform/content/Comic.h"
#include "platform/content/SceneChecks.h"
#include "platform/core/Object.h"
#include "platform/reflect/NearestName.h"

namespace Inkwell::Folio {
namespace {

// Each language of a locale folder with its own texts (the fallback's not merged in: a key the French file
// lacks is read in English, which is the gap this reports).
using LanguageTexts = std::vector<std::pair<std::string, LocaleTexts>>;

// Reads a locale folder the first time it is asked for and keeps the result, so many scenes
// sharing one folder cost one read. The references Of returns stay valid while other folders are
// added, because a std::map does not move its entries; they last as long as this object.
class Locales {
public:
    explicit Locales(std::filesystem::path root) : root_(std::move(root)) {}
    const LanguageTexts& Of(const std::string& folder) {
        auto it = byFolder_.find(folder);
        if (it != byFolder_.end()) return it->second;
        LanguageTexts read;
        for (const auto& file : platform::ListInsideFolder(root_, folder, ".yaml", false).files) {
            // The language is the file name without its extension: fr.yaml gives "fr". Files whose
            // stem is not a plain language name are passed over, so they are not reported as
            // languages with missing texts.
            const std::string name = file.listed.stem().string();
            if (!IsPlainLanguageName(name)) continue;
            LocaleTexts texts;
            std::vector<platform::ContentError> ignored;  // validate reports the locale files on their own
            ReadLocaleFile(file.resolved, root_, texts, ignored);
            read.emplace_back(name, std::move(texts));
        }
        // A folder that yields no language files is stored too, as an empty list. It is not listed
        // again, and no missing text can be reported for it, since the checks go through the
        // languages found.
        return byFolder_.emplace(folder, std::move(read)).first->second;
    }
    // Every language of every folder looked at so far.
    std::set<std::string> languages() const {
        std::set<std::string> out;
        for (const auto& [folder, list] : byFolder_)
            for (const auto& [name, texts] : list) out.insert(name);
        return out;
    }

private:
    std::filesystem::path root_;
    std::map<std::string, LanguageTexts> byFolder_;
};

// A null localizer, or one that is not a Localizer, fails the cast and falls back to "locale", the
// same folder CheckVoices uses for speakers' names.
std::string FolderOf(const AbstractLocalizer* localizer) {
    if (const auto* l = dynamic_cast<const Localizer*>(localizer)) return l->folder;
    return "locale";
}

// "in French and German": the languages whose file lacks `key`.
std::vector<std::string> LanguagesWithout(const LanguageTexts& languages, const std::string& key) {
    // Only the presence of the key counts, not what its text says. The result keeps the order in
    // which the files were listed.
    std::vector<std::string> out;
    for (const auto& [name, texts] : languages)
        if (!texts.count(key)) out.push_back(name);
    return out;
}

// Joins names for a sentence: one name stands alone, two give "a and b", three give "a, b and c".
// The test for the first name comes before the test for the last, so a single name gets no " and
// ". An empty list gives an empty string.
std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

// A warning per language file that has no text for `key` (what: "the short description of step 3").
void MissingTexts(platform::ContentReport& report, const platform::Component& at, const std::string& field,
                  const std::string& what, const std::string& key, const std::string& folder, const LanguageTexts& languages) {
    // One warning per language, so a key missing from two files is reported twice, each time
    // naming the file to edit.
    for (const std::string& language : LanguagesWithout(languages, key))
        report.Warning(at, field,
                       what + " has the key \"" + key + "\", which has no text in " + language + " (" + folder + "/" +
                           language + ".yaml); a reader in " + language + " gets another language's or none: add `" +
                           key + ": ...` to that file");
}

// What the comic as a whole gives its readers. The flags decide which checks run at all, and
// speakersNamed stands in for the speaker list in CheckVoices when comic.yaml lists none.
struct Findings {
    bool anyDescriptions = false, anySoundCaptions = false, anySpeakers = false;
    std::set<std::string> speakersNamed;
};

// Goes through all scenes before any check runs, because one description or sound caption in the
// last scene is enough to make its absence in the first worth a warning. A sound caption counts
// here even on a state with no volume, though CheckSoundState later passes such states over.
void Survey(const platform::ComicScenes& comic, Findings& f) {
    for (const auto& entry : comic.scenes) {
        if (!entry.scene) continue;
        for (const FolioScene* s : entry.scene->FindComponents<FolioScene>(true))
            if (!s->descriptions.empty()) f.anyDescriptions = true;
        for (const AudioTrack* t : entry.scene->FindComponents<AudioTrack>(true))
            for (const InstrumentState& st : t->states)
                if (!st.soundCaption.empty()) f.anySoundCaptions = true;
        for (const FolioSequencer* q : entry.scene->FindComponents<FolioSequencer>(true))
            for (const Instrument& i : q->instruments)
                for (const InstrumentState& st : i.states)
                    if (!st.soundCaption.empty()) f.anySoundCaptions = true;
        for (const Caption* c : entry.scene->FindComponents<Caption>(true)) {
            if (!c->speaker.empty()) f.speakersNamed.insert(c->speaker);
            for (const CaptionState& st : c->states)
                if (!st.speaker.empty()) f.speakersNamed.insert(st.speaker);
        }
    }
    // Listing speakers in comic.yaml is enough to turn the speaker check on, even when no caption
    // names one yet.
    f.anySpeakers = !f.speakersNamed.empty() || !platform::Comic::current().speakers.empty();
}

}  // namespace

// Gathers keys from the same places the checks below look at, but without judging them: a caption
// on a silent state is included, and so are descriptions past the last step. Empty keys are
// dropped and repeated ones merge in the set.
std::set<std::string> ReadingAidKeys(const platform::ComicScenes& comic) {
    std::set<std::string> keys;
    const auto add = [&keys](const std::string& key) {
        if (!key.empty()) keys.insert(key);
    };
    const auto addSound = [&add](const InstrumentState& st) { add(st.soundCaption); };
    for (const auto& entry : comic.scenes) {
        if (!entry.scene) continue;
        for (const FolioScene* s : entry.scene->FindComponents<FolioScene>(true))
            for (const StepDescription& d : s->descriptions) add(d.shortKey), add(d.longKey);
        for (const AudioTrack* t : entry.scene->FindComponents<AudioTrack>(true))
            for (const InstrumentState& st : t->states) addSound(st);
        for (const FolioSequencer* q : entry.scene->FindComponents<FolioSequencer>(true))
            for (const Instrument& i : q->instruments)
                for (const InstrumentState& st : i.states) addSound(st);
    }
    // Speakers belong to the open comic rather than to the scenes passed in, so their names are
    // added only while one is open.
    if (platform::Comic::isOpen())
        for (const platform::ComicSpeaker& speaker : platform::Comic::current().speakers) add(speaker.name);
    return keys;
}

namespace {

// Compares the description list with the chapter's step count, then checks both keys of each
// entry. An absent key gets one warning; a key that is present gets one for each language without
// a text for it. Called only when some chapter in the comic has descriptions.
void CheckDescriptions(const FolioScene& scene, const std::string& folder, const LanguageTexts& languages,
                       platform::ContentReport& report) {
    // A negative stepCount is treated as 0, so the loop does not run and the index in the last
    // warning cannot be negative.
    const int steps = std::max(scene.stepCount, 0);
    const auto& d = scene.descriptions;
    // A list that is wholly empty gets this one warning instead of the "list ends after" wording
    // used for a list that is merely short.
    if (d.empty()) {
        report.Warning(scene, "descriptions",
                       "expected a description of each of the chapter's " + std::to_string(steps) +
                           " steps for readers who cannot see it (other chapters have them), found none; add "
                           "`descriptions: [{short: KEY, long: KEY}, ...]`, one entry per step");
        return;
    }
    for (int i = 0; i < steps; ++i) {
        const std::string step = "step " + std::to_string(i);
        // Only the first missing entry is reported. With 5 steps and 3 descriptions, steps 0 to 2
        // are checked, step 3 gives the warning, which asks for entries up to step 4, and the loop
        // stops.
        if (i >= static_cast<int>(d.size())) {
            report.Warning(scene, "descriptions",
                           "expected a description of " + step + " (the chapter has " + std::to_string(steps) +
                               " steps), but the list ends after " + std::to_string(d.size()) +
                               "; add an entry `{short: KEY, long: KEY}` for each step up to " + std::to_string(steps - 1));
            break;
        }
        const StepDescription& e = d[static_cast<size_t>(i)];
        const std::string at = "descriptions[" + std::to_string(i) + "]";
        if (e.shortKey.empty())
            report.Warning(scene, at, "expected a short description of " + step + " (read as it arrives), found none; add `short: KEY`");
        else
            MissingTexts(report, scene, at + ".short", "the short description of " + step, e.shortKey, folder, languages);
        if (e.longKey.empty())
            report.Warning(scene, at, "expected a long description of " + step + " (read on request), found none; add `long: KEY`");
        else
            MissingTexts(report, scene, at + ".long", "the long description of " + step, e.longKey, folder, languages);
    }
    // Runs after a full pass as well: 5 steps and 7 descriptions give one warning at
    // descriptions[5], the first entry without a step.
    if (static_cast<int>(d.size()) > steps)
        report.Warning(scene, "descriptions[" + std::to_string(steps) + "]",
                       "expected at most " + std::to_string(steps) + " descriptions (one per step), found " +
                           std::to_string(d.size()) + "; the ones past the last step are never read: remove them or raise stepCount");
}

// Whether a state can start its sound: it has a volume to be heard at.
bool Sounds(const InstrumentState& s) { return s.volume > 0; }

void CheckSoundState(const platform::Component& at, const std::string& field, const std::string& what,
                     const InstrumentState& s, const std::string& folder, const LanguageTexts& languages,
                     platform::ContentReport& report) {
    // A state without volume needs no caption, and if it has one, its key is not looked up in the
    // locale files either.
    if (!Sounds(s)) return;
    if (s.soundCaption.empty())
        report.Warning(at, field,
                       what + " starts a sound with no caption for readers who cannot hear it (other sounds have "
                              "them); add `soundCaption: KEY` with the text in each locale file, like \"[gulls cry overhead]\"");
    else
        MissingTexts(report, at, field + ".soundCaption", "the sound caption of " + what, s.soundCaption, folder, languages);
}

// Builds the field path and the wording for each state and leaves the judging to CheckSoundState.
// Track states are named by their id; an instrument's states are named by their position, which is
// taken as the step number.
void CheckSounds(const platform::Scene& scene, const std::string& folder, const LanguageTexts& languages,
                 platform::ContentReport& report) {
    for (const AudioTrack* t : scene.FindComponents<AudioTrack>(true))
        for (size_t i = 0; i < t->states.size(); ++i)
            CheckSoundState(*t, "states[" + std::to_string(i) + "]", "the state \"" + t->states[i].id + "\"", t->states[i],
                            folder, languages, report);
    for (const FolioSequencer* q : scene.FindComponents<FolioSequencer>(true))
        for (size_t n = 0; n < q->instruments.size(); ++n) {
            const Instrument& ins = q->instruments[n];
            for (size_t i = 0; i < ins.states.size(); ++i)
                CheckSoundState(*q, "instruments[" + std::to_string(n) + "].states[" + std::to_string(i) + "]",
                                "the instrument \"" + ins.name + "\" at step " + std::to_string(i), ins.states[i], folder,
                                languages, report);
        }
}

// Checks who speaks each caption state against the speakers listed in comic.yaml. Called only when
// the comic lists a speaker or some caption names one, so a comic without speakers gets no
// warnings here.
void CheckSpeakers(const platform::Scene& scene, platform::ContentReport& report) {
    const platform::ComicInfo& info = platform::Comic::current();
    std::vector<std::string> known;
    for (const auto& s : info.speakers) known.push_back(s.id);
    for (const Caption* c : scene.FindComponents<Caption>(true)) {
        // Starts afresh for each caption, so a wrong name is reported once per caption, not once
        // per state. The empty string in the set marks that the missing speaker has been reported.
        std::set<std::string> told;
        for (size_t i = 0; i < c->states.size(); ++i) {
            const CaptionState& st = c->states[i];
            const std::string field = "states[" + std::to_string(i) + "]";
            const std::string& who = c->SpeakerOf(st);
            if (who.empty()) {
                if (told.insert("").second)
                    report.Warning(*c, field,
                                   "the caption state \"" + st.id + "\" names no speaker (other captions do), so a reader "
                                   "who hears it is not told who speaks; add `speaker: ID` to the state or the caption "
                                   "(\"narrator\" for a narration box)");
                continue;
            }
            // The order matters: a known speaker leaves before the insert, and the insert fails
            // for a name already told. Two states spoken by the same unlisted "bob" give one
            // warning, at the first of them.
            if (info.FindSpeaker(who) || !told.insert(who).second) continue;
            // An empty st.speaker means the name did not come from the state, so the warning
            // points at the caption's own speaker field instead.
            report.Warning(*c, st.speaker.empty() ? std::string("speaker") : field + ".speaker",
                           "the speaker \"" + who + "\" is not one of comic.yaml's speakers" +
                               (known.empty() ? std::string(" (it lists none)") : " (" + Listed(known) + ")") +
                               platform::DidYouMean(who, known) + ". Add `- {id: " + who +
                               ", name: KEY}` to `speakers` in comic.yaml, or correct the name");
        }
    }
}

// Builds a warning placed in comic.yaml, for findings that belong to the comic and have no
// component in a scene to point at. The position comes from the mark of the given field.
platform::ContentError AtComic(const platform::ComicScenes& comic, const std::string& field, std::string message) {
    const platform::ContentMark mark = platform::Comic::MarkOf(field);
    platform::ContentError e;
    e.file = (comic.root / "comic.yaml").string();
    e.line = mark.line;
    e.column = mark.column;
    e.field = field;
    e.message = std::move(message);
    e.warning = true;
    return e;
}

// Checks the speakers' names first and the voices second, both against the languages found in the
// "locale" folder, whatever folder a chapter's localizer uses. Without language files there, only
// speakers with no name at all are reported.
void CheckVoices(const platform::ComicScenes& comic, const Findings& f, Locales& locales, platform::ContentReport& report) {
    const platform::ComicInfo& info = platform::Comic::current();
    const LanguageTexts& languages = locales.Of("locale");
    // The speakers' names in each language.
    for (size_t i = 0; i < info.speakers.size(); ++i) {
        const auto& s = info.speakers[i];
        const std::string field = "speakers[" + std::to_string(i) + "]";
        if (s.name.empty()) {
            report.Add(AtComic(comic, "speakers", "the speaker \"" + s.id + "\" has no `name`, so readers hear the id " +
                                                      "itself; add `name: KEY` with the name in each locale file"));
            continue;
        }
        for (const std::string& language : LanguagesWithout(languages, s.name))
            report.Add(AtComic(comic, "speakers",
                               "the name of the speaker \"" + s.id + "\" has the key \"" + s.name + "\", which has no text in " +
                                   language + " (locale/" + language + ".yaml); add `" + s.name + ": ...` to that file"));
    }
    if (info.voices.empty()) return;  // no voices at all: the speech program's own for every speaker
    // The speakers comic.yaml lists (a name it does not list is reported at the caption), else those named.
    std::set<std::string> speakers;
    for (const auto& s : info.speakers) speakers.insert(s.id);
    // Used when comic.yaml has voices but lists no speakers: the names gathered from the captions
    // are checked instead.
    if (speakers.empty()) speakers = f.speakersNamed;
    // Each language is checked on its own. If a comic with three speakers has every voice in one
    // language and none in a second, the second gets four warnings: one for the default voice and
    // one for each speaker.
    for (const auto& [language, texts] : languages) {
        if (!info.OwnVoice("default", language))
            report.Add(AtComic(comic, "voices",
                               "expected a default voice for " + language + " (it reads every speaker without a voice of "
                               "their own), found none; add `- {speaker: default, language: " + language +
                                   ", voice: NAME}` to `voices`"));
        for (const std::string& who : speakers) {
            if (info.OwnVoice(who, language)) continue;
            // The ending of the message depends on whether this language has a default voice, so
            // the author learns what readers will hear until the voice is added.
            report.Add(AtComic(comic, "voices",
                               "the speaker \"" + who + "\" has no voice in " + language + ", so " +
                                   (info.OwnVoice("default", language) ? "the default voice reads them like anyone else"
                                                                       : "the speech program's own voice reads them") +
                                   "; add `- {speaker: " + who + ", language: " + language + ", voice: NAME}` to `voices`"));
        }
    }
}

// Runs the whole check in a fixed order: the survey of all scenes, then the checks of each scene,
// then the voices of the comic. The survey has to be complete first, as its flags switch the scene
// checks on. One Locales object serves every step, so a folder read for a scene is not read again
// for the voices.
void CheckReadingAids(const platform::ComicScenes& comic, platform::ContentReport& report) {
    Findings f;
    Survey(comic, f);
    Locales locales(comic.root);
    for (const auto& entry : comic.scenes) {
        if (!entry.scene) continue;
        // A scene without a chapter driver has no steps to describe, but its sounds and speakers
        // are still checked, with the texts of the default folder.
        const FolioScene* chapter = entry.scene->FindComponent<FolioScene>(true);
        const std::string folder = FolderOf(chapter ? chapter->localizer.get() : nullptr);
        const LanguageTexts& languages = locales.Of(folder);
        if (chapter && f.anyDescriptions) CheckDescriptions(*chapter, folder, languages, report);
        if (f.anySoundCaptions) CheckSounds(*entry.scene, folder, languages, report);
        if (f.anySpeakers) CheckSpeakers(*entry.scene, report);
    }
    // Called without a flag: it stops by itself when the comic lists no voices, and names are
    // checked only for speakers that are listed.
    CheckVoices(comic, f, locales, report);
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterReadingAidsCheck() {
    ::platform::ComicChecks::Add(Inkwell::Folio::CheckReadingAids);
}
