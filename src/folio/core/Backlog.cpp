/*
 * Keeps the caption lines a reader has seen, without repeats, and searches them. Seen builds a
 * line from a caption's state and Add keeps it if its Identity is new to kept_; Restore replaces
 * the whole list under the same rule. The members lines, kept_ and length must change together,
 * and revision_ tells pollers that they did. For searching, Matches folds the query and the line's
 * present words and speaker name alike.
 */
#include "folio/core/Backlog.h"

#include "folio/RegisterTypes.h"
#include "folio/captions/AbstractLocalizer.h"
#include "folio/captions/Caption.h"
#include "folio/core/AccessibleReading.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/reflect/Registry.h"

namespace Inkwell::Folio {
namespace {
const platform::FieldTable& Globals() {
    static const platform::FieldTable table("Backlog", {
        {"length", &Backlog::length},
        {"lines", &Backlog::lines},
    });
    return table;
}

// The plain letter of a Latin-1 letter (the second byte of its two-byte UTF-8 form after 0xC3), lower case;
// 0 when it has none.
const char* PlainLatin1(unsigned char second) {
    static const char* const table[64] = {
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // C3 80..8F
        "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "ss",  // C3 90..9F
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // C3 A0..AF
        "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "y",  // C3 B0..BF
    };
    // The range test keeps the index within the 64 entries: 0xA9 gives 41, an "e".
    return second >= 0x80 && second <= 0xBF ? table[second - 0x80] : nullptr;
}
}  // namespace

const platform::FieldTable& BacklogLine::Fields() {
    static const platform::FieldTable table("BacklogLine", {
        {"scene", &BacklogLine::scene},
        {"step", &BacklogLine::step},
        {"caption", &BacklogLine::caption},
        {"key", &BacklogLine::key},
        {"text", &BacklogLine::text},
        {"speaker", &BacklogLine::speaker},
    });
    return table;
}

// The separator keeps neighbouring fields from running together, as "ab" + "c" and "a" + "bc"
// would. Using the key before the text makes a line seen in two languages one line. The step is
// left out, so the same words from the same caption at a later step count as already seen.
std::string Backlog::Identity(const BacklogLine& line) {
    return line.scene + '\x1f' + line.caption + '\x1f' + (line.key.empty() ? line.text : line.key);
}

void Backlog::Seen(const Caption& caption, const CaptionState& q, const std::string& shown, int step) {
    const FolioScene* driver = FolioCore::scene.get();
    const bool translated = driver && driver->useLocalization && caption.localizer;
    BacklogLine line;
    line.scene = platform::SceneManager::ActiveSceneName();
    line.step = step;
    line.caption = caption.object().path();
    // The state's text is a locale key only when the caption is translated. Otherwise the key
    // stays empty, and Identity and TextOf go by the words shown.
    line.key = translated && q.text ? *q.text : std::string();
    line.text = shown;
    line.speaker = caption.SpeakerOf(q);
    Add(std::move(line));
}

void Backlog::Add(BacklogLine line) {
    // Identity has to be taken before the line is moved away below. A known line returns here,
    // leaving revision_ alone and asking for no redraw.
    if (!kept_.insert(Identity(line)).second) return;
    lines.push_back(std::move(line));
    length = static_cast<int>(lines.size());
    ++revision_;
    platform::FrameDemand::Redraw();  // an open backlog shows it
}

void Backlog::Restore(std::vector<BacklogLine> restored) {
    lines.clear();
    kept_.clear();
    // The first of several duplicates stays, in its place. The revision then rises by one however
    // many lines came in, even for none.
    for (BacklogLine& l : restored)
        if (kept_.insert(Identity(l)).second) lines.push_back(std::move(l));
    length = static_cast<int>(lines.size());
    ++revision_;
}

// Going through Restore raises the revision, so whoever saves the lines learns that they are gone;
// ResetState sets it to 0 instead.
void Backlog::Clear() { Restore({}); }

// An empty translation counts as a missing one, so the line falls back to the words first seen.
std::string Backlog::TextOf(const BacklogLine& line) {
    if (line.key.empty()) return line.text;
    const FolioScene* driver = FolioCore::scene.get();
    if (driver && driver->useLocalization && driver->localizer)
        if (auto t = driver->localizer->GetLocalizedText(line.key); t && !t->empty()) return *t;
    return line.text;
}

std::string Backlog::SpeakerOf(const BacklogLine& line) { return AccessibleReading::SpeakerName(line.speaker); }

std::string Backlog::Folded(const std::string& text) {
    std::string out;
    // The result never outgrows the input, since a two-byte letter becomes two plain letters at
    // most.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && i + 1 < text.size()) {
            const char* plain = PlainLatin1(static_cast<unsigned char>(text[i + 1]));
            // A pair without a plain letter is copied whole. Either way the second byte is used
            // up, so the loop steps over it.
            out += plain ? std::string(plain) : text.substr(i, 2);
            ++i;
        } else if (c == 0xC5 && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) == 0x92 || static_cast<unsigned char>(text[i + 1]) == 0x93)) {
            out += "oe";
            ++i;
        } else {
            // Other bytes pass through one by one, which leaves text in other scripts unchanged,
            // as well as a lone 0xC3 at the very end.
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool Backlog::Matches(const BacklogLine& line, const std::string& query) {
    const std::string q = Folded(query);
    if (q.empty()) return true;
    // Words and name are searched separately, so a match cannot span both. A query "etre" finds
    // "Être", because both fold to the same letters.
    return Folded(TextOf(line)).find(q) != std::string::npos || Folded(SpeakerOf(line)).find(q) != std::string::npos;
}

void Backlog::ResetState() {
    lines.clear();
    kept_.clear();
    length = 0;
    revision_ = 0;
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterBacklog() { ::platform::GlobalRegistry::Add(Globals()); }
