#pragma once
// The comic for readers who cannot see it or hear it, process-wide: what the current step shows (its short
// and long description), who speaks a caption and under what name, and which sound captions are on screen
// now. Self-voicing and the on-screen sound captions ask here; the trace watches it as "AccessibleReading".
// Texts come in the reader's language through the chapter's localizer.
#include <string>
#include <vector>

#include "folio/core/StepDescription.h"
#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

class Caption;
struct InstrumentState;

class AccessibleReading {
public:
    AccessibleReading() = delete;

    // A sound's caption while it shows.
    struct SoundCaption {
        std::string key;
        std::string text;   // in the reader's language
        double shownAt = 0;  // scaled time (Time::time) it started
        double until = 0;    // and when it goes
        int serial = 0;      // 1 for the first sound caption of the run, and so on
        std::string scene;   // the scene whose sound it is
        static const platform::FieldTable& Fields();
    };
    // At most this many show at once; the oldest makes way.
    static constexpr size_t kMaxShown = 3;

    // A caption as it shows once a step has settled: its words in the reader's language and who says them.
    struct CaptionLine {
        const Caption* caption = nullptr;
        std::string text;
        std::string speaker;  // a speaker id; empty when no one is named
    };
    // The captions of the running chapter that show at `step`, in the order they stand in the scene (the
    // order a reader reads them in: authors write them so); hidden and wordless ones are left out.
    static std::vector<CaptionLine> CaptionsAt(int step);

    // The description of `step` of the running chapter; null when it has none.
    static const StepDescription* DescriptionOf(int step);
    // Its texts in the reader's language; empty when there is none.
    static std::string ShortDescription(int step);
    static std::string LongDescription(int step);

    // Who says what `caption` shows now (its nearer state), else its speaker for the current step; empty
    // when no one is named.
    static std::string SpeakerOf(const Caption& caption);
    // The name a reader hears for a speaker: the comic's locale text for it, else the id itself.
    static std::string SpeakerName(const std::string& speaker);

    // A voice `state` started: its sound caption (if it has one) shows for the sound's length, `seconds`
    // (0 for a loop or an unknown length), but never for less than it takes to read.
    static void SoundStarted(const InstrumentState& state, double seconds);
    // The sound captions showing now, oldest first.
    static const std::vector<SoundCaption>& Showing();
    // How long a caption of these words stays at the least.
    static double ReadingSeconds(const std::string& text);
    // The serial of the last sound caption that started (0: none yet); later code polls it for news.
    static int lastSerial() { return serial_; }

    // The traced values, for the running step and time (once a frame, by the sound captions' overlay).
    static void Refresh();
    static void ResetState();

    // Traced values.
    static inline int step = -1;
    static inline std::string shortDescription;
    static inline std::string longDescription;
    static inline std::vector<std::string> soundCaptions;  // the texts showing
    static inline std::vector<std::string> onScreen;       // of those, what the overlay draws (the setting on)
    static inline std::vector<std::string> captions;       // the words of the captions drawn now, at least half opaque

private:
    static std::string Localized(const std::string& key);
    static inline std::vector<SoundCaption> showing_;
    static inline int serial_ = 0;
    static inline std::string describedScene_;
};

}  // namespace Inkwell::Folio
