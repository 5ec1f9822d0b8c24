#include "platform/speech/Speech.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/RegisterTypes.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/core/FrameDemand.h"
#include "platform/reflect/Registry.h"
#include "platform/speech/espeak/EspeakSpeech.h"
#include "platform/system/Application.h"

namespace platform {
namespace {

// Every utterance is heard before any other sound of the comic.
constexpr int kVoicePriority = 0;
constexpr size_t kMaxName = 64;
// The part of a text a log line quotes.
constexpr size_t kQuoted = 40;

double Clock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Quote(const std::string& text) {
    if (text.size() <= kQuoted) return "\"" + text + "\"";
    size_t cut = kQuoted;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a letter
    return "\"" + text.substr(0, cut) + "...\"";
}

struct Utterance {
    uint64_t id = 0;
    std::string text;
    SpeechVoice voice;
    int priority = Speech::kDefaultPriority;
    unsigned flags = 0;
    double askedAt = 0;  // the steady clock when Speak was called
    std::unique_ptr<Synthesis> synthesis;
    std::vector<float> pending;  // samples taken and not yet in the clip
    std::shared_ptr<AudioClip> clip;
    Ref<Voice> audio;
    bool started = false;   // its voice has been made
    bool reported = false;  // its synthesis's failure is in the log
};

struct State {
    std::unique_ptr<SpeechBackend> backend;
    std::unique_ptr<Utterance> current;
    std::vector<std::unique_ptr<Utterance>> queue;  // most important first, in order among equals
    uint64_t nextId = 1;
    bool ducked = false;
    bool warnedUnavailable = false;
    // The texts whose voices started in the last Update (the trace's "Speech.started": what was heard).
    std::vector<std::string> started;
    long startedCount = 0;
    // The end of the process: every synthesis still running is ended (the audio service may be gone by
    // now, so only the processes are touched).
    ~State() {
        if (current && current->synthesis) current->synthesis->Cancel();
        for (auto& u : queue)
            if (u->synthesis) u->synthesis->Cancel();
    }
};
State& S() {
    static State s;
    return s;
}

SpeechBackend& Backend() {
    State& s = S();
    if (!s.backend) s.backend = std::make_unique<EspeakSpeech>();
    return *s.backend;
}

// Ends an utterance: its synthesis (and process) and its voice, at once.
void End(Utterance& u) {
    if (u.synthesis) u.synthesis->Cancel();
    u.synthesis.reset();
    if (Voice* v = u.audio.get()) Audio::DestroyVoice(v);
    u.audio.reset();
}

void EndAllProcesses() {
    State& s = S();
    if (s.current && s.current->synthesis) s.current->synthesis->Cancel();
    for (auto& u : s.queue)
        if (u->synthesis) u->synthesis->Cancel();
}

// The music gives way while anything is said or waits to be, and comes back once all is said.
void UpdateDuck() {
    State& s = S();
    const bool speaking = s.current || !s.queue.empty();
    if (speaking == s.ducked) return;
    s.ducked = speaking;
    Audio::Duck(MixGroup::Music, speaking ? Speech::kMusicDuck : 1.0f,
                speaking ? Speech::kDuckSeconds : Speech::kReleaseSeconds);
}

// Starts the synthesis of `u` if it has none yet. False (logged) when it cannot start.
bool Synthesise(Utterance& u) {
    if (u.synthesis) return true;
    std::string error;
    u.synthesis = Backend().Start(u.text, u.voice, error);
    if (!u.synthesis) Log::Warning("speech: " + Quote(u.text) + " cannot be spoken: " + error);
    return static_cast<bool>(u.synthesis);
}

// Takes in what the synthesis of `u` has produced (all of it, waiting, with `wait`). A failure is said
// once; what came before it is still spoken.
void Take(Utterance& u, bool wait) {
    if (!u.synthesis) return;
    if (!u.synthesis->done()) u.synthesis->Poll(u.pending, wait);
    if (!u.reported && !u.synthesis->error().empty()) {
        u.reported = true;
        Log::Warning("speech: " + Quote(u.text) + ": " + u.synthesis->error());
    }
    if (u.clip && !u.clip->complete()) {
        u.clip->Append(u.pending.data(), static_cast<int64_t>(u.pending.size()));
        u.pending.clear();
        if (u.synthesis->done()) u.clip->Complete();
    }
}

// Nothing to hear from it: failed before its first sample, or had nothing to say.
bool Silent(const Utterance& u) { return !u.started && u.synthesis->done() && u.pending.empty(); }

// Makes the voice of `u` from what it has: the whole clip once the synthesis is in, or one that grows
// as the rest arrives.
void StartVoice(Utterance& u) {
    const int rate = u.synthesis->sampleRate();
    if (u.synthesis->done()) {
        u.clip = AudioClip::FromSamples("speech", std::move(u.pending), 1, rate);
    } else {
        u.clip = AudioClip::Growing("speech", 1, rate);
        u.clip->Append(u.pending.data(), static_cast<int64_t>(u.pending.size()));
    }
    u.pending = {};
    Voice* v = Audio::CreateVoice();
    v->clip = u.clip;
    v->volume = u.voice.volume;
    v->priority = kVoicePriority;
    v->group = MixGroup::Speech;
    v->followsScene = false;
    v->label = "speech";
    v->Play();
    u.audio = v;
    u.started = true;
    S().started.push_back(u.text);
    ++S().startedCount;
    if (Log::DebugEnabled())
        Log::Debug("speech: " + Quote(u.text) + " starts " +
                   std::to_string(static_cast<int>(std::lround((Clock() - u.askedAt) * 1000))) + " ms after it was asked");
}

// Done with the current utterance: its voice has played everything its synthesis gave.
bool Finished(const Utterance& u) {
    if (!u.started) return false;
    const Voice* v = u.audio.get();
    return !v || (!v->playing() && u.clip->complete());
}

bool ValidName(const std::string& name, bool allowDash) {
    if (name.size() > kMaxName) return false;
    return std::all_of(name.begin(), name.end(), [&](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               (allowDash && c == '-');
    });
}

// What a trace shows of the service: `--watch Speech.speaking`, `Speech.queue`, `Speech.available`.
struct Watched {
    nlohmann::json (*read)();
};
Watched watchedSpeaking{[] {
    const std::string* text = Speech::speaking();
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}};
Watched watchedQueue{[] { return nlohmann::json(Speech::queue()); }};
Watched watchedAvailable{[] { return nlohmann::json(Speech::available()); }};
Watched watchedStarted{[] { return nlohmann::json(Speech::startedLately()); }};
Watched watchedStartedCount{[] { return nlohmann::json(Speech::startedCount()); }};

class WatchedType final : public TypeInfo {
public:
    std::string Describe() const override { return "the state of the speech service (read only)"; }
    bool Load(const ContentNode& node, void*, LoadContext& ctx, const FieldPath& field) const override {
        ctx.Error(node, field, "expected nothing: the speech service's state is read only");
        return false;
    }
    nlohmann::json ToJson(const void* value) const override { return static_cast<const Watched*>(value)->read(); }
};

}  // namespace

template <>
const TypeInfo& TypeOf<Watched>() {
    static const WatchedType type;
    return type;
}

namespace {
const FieldTable& SpeechGlobals() {
    static const FieldTable table("Speech", {
        {"speaking", &watchedSpeaking},
        {"queue", &watchedQueue},
        {"available", &watchedAvailable},
        {"started", &watchedStarted},
        {"startedCount", &watchedStartedCount},
    });
    return table;
}
}  // namespace

bool Speech::Check(const SpeechVoice& voice, std::string& why) {
    if (voice.name.empty() || !ValidName(voice.name, true)) {
        why = "voice name \"" + voice.name + "\" is not one (letters, digits, '-' and '_', as in en-gb)";
        return false;
    }
    if (!ValidName(voice.variant, false)) {
        why = "voice variant \"" + voice.variant + "\" is not one (letters, digits and '_', as in f3)";
        return false;
    }
    if (!(voice.rate >= SpeechVoice::kMinRate && voice.rate <= SpeechVoice::kMaxRate)) {
        why = "rate " + std::to_string(voice.rate) + " is outside " + std::to_string(SpeechVoice::kMinRate) + " to " +
              std::to_string(SpeechVoice::kMaxRate);
        return false;
    }
    if (voice.pitch < SpeechVoice::kMinPitch || voice.pitch > SpeechVoice::kMaxPitch) {
        why = "pitch " + std::to_string(voice.pitch) + " is outside " + std::to_string(SpeechVoice::kMinPitch) +
              " to " + std::to_string(SpeechVoice::kMaxPitch);
        return false;
    }
    if (!(voice.volume >= 0 && voice.volume <= 1)) {
        why = "volume " + std::to_string(voice.volume) + " is outside 0 to 1";
        return false;
    }
    return true;
}

std::string Speech::Bounded(const std::string& text) {
    if (text.size() <= kMaxUtteranceBytes) return text;
    size_t cut = kMaxUtteranceBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a letter
    // At a word's end when there is one in the last quarter: the voice does not stop inside a word.
    const size_t space = text.find_last_of(" \t\n", cut);
    if (space != std::string::npos && space >= kMaxUtteranceBytes * 3 / 4) cut = space;
    return text.substr(0, cut);
}

uint64_t Speech::Speak(std::string text, const SpeechVoice& voice, int priority, unsigned flags) {
    State& s = S();
    std::string why;
    if (!Backend().Available(why)) {
        if (!s.warnedUnavailable) Log::Warning("speech: " + why);
        s.warnedUnavailable = true;
        return 0;
    }
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' '; })) return 0;
    if (!Check(voice, why)) {
        Log::Warning("speech: " + why + "; " + Quote(text) + " is not spoken");
        return 0;
    }
    if (text.size() > kMaxUtteranceBytes) {
        Log::Warning("speech: a text of " + std::to_string(text.size()) + " bytes is cut to " +
                     std::to_string(kMaxUtteranceBytes) + ": " + Quote(text));
        text = Bounded(text);
    }
    if (flags & Interrupt) StopAll();
    auto u = std::make_unique<Utterance>();
    u->id = s.nextId++;
    u->text = std::move(text);
    u->voice = voice;
    u->priority = priority;
    u->flags = flags;
    u->askedAt = Clock();
    const uint64_t id = u->id;
    const auto at = std::find_if(s.queue.begin(), s.queue.end(), [&](auto& q) { return q->priority > priority; });
    s.queue.insert(at, std::move(u));
    UpdateDuck();
    FrameDemand::KeepRunning();
    return id;
}

void Speech::Stop(uint64_t id) {
    State& s = S();
    if (s.current && s.current->id == id) {
        End(*s.current);
        s.current.reset();
    }
    std::erase_if(s.queue, [&](std::unique_ptr<Utterance>& u) {
        if (u->id != id) return false;
        End(*u);
        return true;
    });
    UpdateDuck();
}

void Speech::StopAll() {
    State& s = S();
    if (s.current) End(*s.current);
    s.current.reset();
    for (auto& u : s.queue) End(*u);
    s.queue.clear();
    UpdateDuck();
}

void Speech::SceneChanged() {
    State& s = S();
    if (s.current && (s.current->flags & EndsWithScene)) {
        End(*s.current);
        s.current.reset();
    }
    std::erase_if(s.queue, [](std::unique_ptr<Utterance>& u) {
        if (!(u->flags & EndsWithScene)) return false;
        End(*u);
        return true;
    });
    UpdateDuck();
}

void Speech::Update(bool lockstep) {
    State& s = S();
    s.started.clear();
    // The reader is leaving: nothing more is said, and no process is left behind.
    if (Application::quitRequested()) {
        StopAll();
        return;
    }
    if (s.current) {
        Take(*s.current, lockstep);
        if (Silent(*s.current) || Finished(*s.current)) {
            End(*s.current);
            s.current.reset();
        }
    }
    while (!s.current && !s.queue.empty()) {
        s.current = std::move(s.queue.front());
        s.queue.erase(s.queue.begin());
        if (!Synthesise(*s.current)) {
            s.current.reset();
            continue;
        }
        Take(*s.current, lockstep);
        if (Silent(*s.current)) s.current.reset();
    }
    // In real time the voice starts with its first samples; in lockstep Take has waited for all of them.
    Utterance* u = s.current.get();
    if (u && !u->started && !u->pending.empty() && u->synthesis->sampleRate() > 0) StartVoice(*u);

    // Once this one's synthesis is in, the next is synthesised while this one speaks.
    if (u && u->synthesis->done() && !s.queue.empty()) {
        if (Synthesise(*s.queue.front()))
            Take(*s.queue.front(), false);
        else
            s.queue.erase(s.queue.begin());
    }
    UpdateDuck();

    // The frames this needs: every frame while a synthesis is read or a voice is still to start; then
    // the frame after its voice has played out, to go on with the next (the audio service wakes the loop
    // for the frame it ends in, which this runs before).
    if (!u) return;
    const Utterance* next = s.queue.empty() ? nullptr : s.queue.front().get();
    if (!u->started || !u->synthesis->done() || (next && (!next->synthesis || !next->synthesis->done()))) {
        FrameDemand::KeepRunning();
    } else if (const Voice* v = u->audio.get(); v && v->playing()) {
        const double left = (static_cast<double>(u->clip->frames()) - v->position()) /
                            (u->clip->sampleRate() * static_cast<double>(v->pitch));
        if (left <= Time::unscaledDeltaTime + 1e-9)
            FrameDemand::KeepRunning();
        else
            FrameDemand::WakeAt(Time::unscaledTime + left);
    } else {
        FrameDemand::KeepRunning();
    }
}

bool Speech::available() {
    std::string why;
    return Backend().Available(why);
}

std::string Speech::unavailableReason() {
    std::string why;
    return Backend().Available(why) ? std::string() : why;
}

const std::string* Speech::speaking() {
    const State& s = S();
    return s.current ? &s.current->text : nullptr;
}

uint64_t Speech::speakingId() { return S().current ? S().current->id : 0; }

std::vector<std::string> Speech::queue() {
    std::vector<std::string> out;
    for (auto& u : S().queue) out.push_back(u->text);
    return out;
}

const std::vector<std::string>& Speech::startedLately() { return S().started; }

long Speech::startedCount() { return S().startedCount; }

SpeechBackend& Speech::backend() { return Backend(); }

void Speech::UseBackend(std::unique_ptr<SpeechBackend> backend) {
    StopAll();
    S().backend = std::move(backend);
}

int Speech::synthesisProcess() {
    const State& s = S();
    if (s.current && s.current->synthesis)
        if (const int pid = s.current->synthesis->processId()) return pid;
    for (auto& u : s.queue)
        if (u->synthesis)
            if (const int pid = u->synthesis->processId()) return pid;
    return 0;
}

void Speech::Reset() {
    StopAll();
    State& s = S();
    s.backend.reset();
    s.ducked = false;
    s.warnedUnavailable = false;
    s.started.clear();
    s.startedCount = 0;
}

}  // namespace platform

void platform::RegisterSpeech() {
    ::platform::GlobalRegistry::Add(SpeechGlobals());
    // A reader ended without an orderly quit (its display gone) still leaves no process behind.
    Application::AddLastChance([] { EndAllProcesses(); });
}
