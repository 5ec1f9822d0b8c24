#pragma once
// What the reader has read so far, process-wide: every caption and balloon line in the order it was first
// seen in this read, across chapters, with the beat it belongs to and who says it. A line is kept by its
// locale key where it has one, so it shows in the language of the moment; the text as first seen stays
// beside it for a comic without translations. The shell keeps it in a file of its own so Continue brings it
// back; the trace watches it as "Backlog".
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

class Caption;
struct CaptionState;

struct BacklogLine {
    std::string scene;
    int step = 0;
    std::string caption;  // the caption's object path in its scene
    std::string key;      // the locale key; empty when the caption is not translated
    std::string text;     // the words as they were first seen
    std::string speaker;  // a speaker id of comic.yaml; empty when no one is named
    bool operator==(const BacklogLine&) const = default;
    static const platform::FieldTable& Fields();
};

class Backlog {
public:
    Backlog() = delete;

    // A caption shows `q`, whose words read `shown` now, on the step the reader is on. New lines are kept;
    // a line already kept (same scene, caption and words) is not kept twice.
    static void Seen(const Caption& caption, const CaptionState& q, const std::string& shown, int step);
    static void Add(BacklogLine line);

    static const std::vector<BacklogLine>& Lines() { return lines; }
    // Replaces every line (a file read back); duplicates are dropped.
    static void Restore(std::vector<BacklogLine> restored);
    static void Clear();
    // Goes up by one whenever the lines change, for whoever writes them down.
    static int revision() { return revision_; }

    // The line's words in the reader's language now: its key through the running chapter's localizer, else
    // the words first seen.
    static std::string TextOf(const BacklogLine& line);
    // The name a reader knows its speaker by; empty for no speaker.
    static std::string SpeakerOf(const BacklogLine& line);
    // Whether the line's speaker or words contain `query`, ignoring case (ASCII letters, and the accented
    // letters of Latin-1 folded to their plain forms).
    static bool Matches(const BacklogLine& line, const std::string& query);
    // Lower case and accents gone, for comparing what a reader typed with what a line says.
    static std::string Folded(const std::string& text);

    static void ResetState();

    // Traced values.
    static inline int length = 0;
    static inline std::vector<BacklogLine> lines;

private:
    static std::string Identity(const BacklogLine& line);
    static inline std::unordered_set<std::string> kept_;
    static inline int revision_ = 0;
};

}  // namespace Inkwell::Folio
