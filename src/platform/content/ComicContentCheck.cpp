// The web addresses of comic.yaml open in the system browser, which takes only http and https. Voices
// become arguments of the speech program: plain names and numbers in its ranges only. The sound captions'
// style must be a file inside the comic.
#include <set>

#include "platform/base/InsideFolder.h"
#include "platform/content/Comic.h"
#include "platform/reflect/ContentChecks.h"
#include "platform/system/Application.h"
#include "platform/RegisterTypes.h"

namespace platform {
namespace {

// Checks what spans several entries or needs the comic folder; the fields of a single voice are
// left to CheckVoice. `self` must point to a ComicInfo, since the cast is unchecked.
void CheckComic(const void* self, CheckContext& check) {
    const auto& comic = *static_cast<const ComicInfo*>(self);
    const std::pair<const char*, const std::string*> urls[] = {{"storeUrl", &comic.storeUrl},
                                                               {"studioUrl", &comic.studioUrl}};
    for (auto [field, url] : urls)
        if (!url->empty() && !Application::IsAllowedURL(*url))
            check.Error(field, "expected an http:// or https:// address, got \"" + *url + "\"");
    if (!comic.soundCaptionStyle.empty()) {
        const FolderFile style = ResolveInsideFolder(check.load().comicRoot, comic.soundCaptionStyle);
        // The problem text completes the sentence of the message, as in: but "styles/a.yaml" is
        // missing.
        if (!style.ok())
            check.Error("soundCaptionStyle", "expected a style set file inside the comic (like styles/sound.yaml), but \"" +
                                                 comic.soundCaptionStyle + "\" " + style.problem);
    }
    std::set<std::string> speakers;
    for (size_t i = 0; i < comic.speakers.size(); ++i) {
        const std::string& id = comic.speakers[i].id;
        // An empty id is reported and kept out of the set, so two of them give two messages about
        // a missing id and none about a duplicate.
        if (id.empty())
            check.ItemError("speakers", i, "expected an `id` (the name captions give as their `speaker`)");
        else if (!speakers.insert(id).second)
            check.ItemError("speakers", i, "the speaker \"" + id + "\" is listed twice; keep one entry");
    }
    std::set<std::pair<std::string, std::string>> voices;
    for (size_t i = 0; i < comic.voices.size(); ++i) {
        const ComicVoice& v = comic.voices[i];
        // Entries without a speaker or language are skipped, as CheckVoice reports those. For two
        // "default" voices in English the second insert fails, and the message lands on the later
        // entry because ComicInfo::OwnVoice returns the first.
        if (!v.speaker.empty() && !v.language.empty() && !voices.insert({v.speaker, v.language}).second)
            check.ItemError("voices", i, "a second voice for " + v.speaker + " in " + v.language +
                                             " (only the first is used); remove one of them");
    }
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Each field is tested on its own, so one voice can give several messages. Together the tests
// refuse the same values as the filter in Comic::Open: tightening only that filter would drop
// voices without a message, and tightening only these would report voices that stay in use.
void CheckVoice(const void* self, CheckContext& check) {
    const auto& v = *static_cast<const ComicVoice*>(self);
    if (v.speaker.empty())
        check.Error("speaker", "expected the speaker this voice is for (a speaker id, \"narrator\" or \"default\")");
    if (v.language.empty())
        check.Error("language", "expected the language this voice speaks, as its locale file is named (English)");
    if (!ComicVoice::IsPlainVoiceName(v.voice))
        check.Error("voice", "expected an espeak-ng voice name of letters, digits, \"-\" and \"_\" (like en-gb or fr), got " +
                                 Quoted(v.voice) + "; `espeak-ng --voices` lists them");
    if (!v.variant.empty() && !ComicVoice::IsPlainVoiceName(v.variant))
        check.Error("variant", "expected an espeak-ng variant name of letters, digits, \"-\" and \"_\" (like f3 or m7), got " +
                                   Quoted(v.variant) + "; leave it out for the voice's own");
    if (v.pitch < ComicVoice::kMinPitch || v.pitch > ComicVoice::kMaxPitch)
        check.Error("pitch", "expected a pitch from 0 to 99 (50 is the voice's own), got " + std::to_string(v.pitch));
    // NaN fails both comparisons, so the negation reports it; testing for below or above the range
    // would let it through.
    if (!(v.rate >= ComicVoice::kMinRate && v.rate <= ComicVoice::kMaxRate))
        check.Error("rate", "expected a rate from 0.5 to 2 (times the reader's speech rate; 1 is as set), got " +
                                std::to_string(v.rate));
}

}  // namespace
}  // namespace platform

// The keys are the names Comic.cpp gives the field tables of ComicInfo and ComicVoice. Each check
// casts to its own type, so a key must stay paired with the right check.
void platform::RegisterComicContentCheck() {
    ::platform::ContentChecks::Add("comic", CheckComic);
    ::platform::ContentChecks::Add("ComicVoice", CheckVoice);
}
