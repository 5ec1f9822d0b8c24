#pragma once
// The reader's voice: texts spoken one after another, through the audio service like every other sound.
// An utterance plays on its own voice in the Speech mix group (the reader's speech volume), heard through
// the scene's fades, and the music gives way to it while it speaks. The backend (espeak-ng, or null in
// tests) only synthesises; this decides what is said when:
//   - Speak queues a text (most important first, in order among equals); one is spoken at a time.
//   - StopAll (or a Speak that interrupts) silences it at once and clears the queue: the voice leaves the
//     mix in the frame it is called, and the process of any synthesis still running is killed and reaped.
//   - In a lockstep run (fixed frame time: headless, --audio-out) an utterance starts once its whole
//     synthesis is in, in the frame it was asked for, so the recording is the same every run; in real
//     time it starts as soon as its first samples arrive.
// Main thread only. Nothing it started outlives it: quitting, a scene change (for utterances that ask),
// Reset and the end of the process end every synthesis.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/speech/SpeechBackend.h"

namespace platform {

class Speech {
public:
    enum Flags : unsigned {
        None = 0,
        Interrupt = 1u << 0,      // stops everything spoken or queued before it is queued
        EndsWithScene = 1u << 1,  // dropped (or cut off) when the scene changes
    };
    // Lower is more important, as voices' priorities are.
    static constexpr int kDefaultPriority = 128;
    // While it speaks, the music is held at this level, reached over kDuckSeconds and let go over
    // kReleaseSeconds once the queue is empty.
    static constexpr float kMusicDuck = 0.35f;
    static constexpr double kDuckSeconds = 0.1;
    static constexpr double kReleaseSeconds = 0.4;
    // The longest text one utterance says, in bytes: a longer one is cut at the last word that fits (one
    // log line). A caption or a description is far shorter; this only bounds what a synthesis may take.
    static constexpr size_t kMaxUtteranceBytes = 4096;
    // `text` as it is spoken: whole when it fits, else cut after the last space, sentence end or whole
    // UTF-8 character within kMaxUtteranceBytes.
    static std::string Bounded(const std::string& text);

    // Queues `text` (Bounded). Returns its id, or 0 when nothing will be said: speech is unavailable, the text is
    // blank, or the voice is refused by Check (each logged).
    static uint64_t Speak(std::string text, const SpeechVoice& voice = {}, int priority = kDefaultPriority,
                          unsigned flags = None);
    // Stops one utterance, spoken or queued.
    static void Stop(uint64_t id);
    static void StopAll();
    // Utterances that asked for it end; others go on.
    static void SceneChanged();

    // Once a frame, before the audio service plays the frame: takes in what the syntheses produced and
    // starts the next utterance when the last has been heard. `lockstep` waits for the whole synthesis
    // of an utterance before it starts.
    static void Update(bool lockstep);

    // Whether anything can be spoken; why not, in one line.
    static bool available();
    static std::string unavailableReason();
    // The text being spoken (from its request until its voice has played out), and those waiting.
    static const std::string* speaking();
    static uint64_t speakingId();
    static std::vector<std::string> queue();
    // The texts whose voices started in the last Update, in order, and how many have started since
    // Reset: what was actually heard, not only asked for (an utterance cut off before its voice starts
    // is in neither).
    static const std::vector<std::string>& startedLately();
    static long startedCount();
    // Whether a voice setting can be spoken: false with why (a name with other characters than letters,
    // digits, '-' and '_'; a rate, pitch or volume out of its range).
    static bool Check(const SpeechVoice& voice, std::string& why);

    // Tests and tools: the backend in use (espeak-ng when none was given), one of their own, the
    // process of the synthesis running (0 for none).
    static SpeechBackend& backend();
    static void UseBackend(std::unique_ptr<SpeechBackend> backend);
    static int synthesisProcess();
    // Every utterance ended and the backend back to espeak-ng (looked for again); the music let go.
    static void Reset();
};

}  // namespace platform
