/*
 * Holds the program's voices in one process-wide State and lets a single backend sound them. Once
 * a frame Update moves the ducks, works out each voice's gain, starts due voices, ranks the
 * playing ones and gives the best of them channels; the backend then advances those and the others
 * run on silently. A voice's channel is -1 or the slot it holds in the backend, so a Detach goes
 * with resetting it or freeing the voice. Changing the backend goes through Close first, so that
 * no voice keeps a channel of the old one.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/null/NullAudio.h"
#include "platform/audio/openal/OpenAlAudio.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "platform/base/Log.h"
#include "platform/RegisterTypes.h"

namespace platform {
namespace {

// Sizes the per-group arrays and relies on Speech having the highest value in the enumeration.
constexpr int kMixGroups = static_cast<int>(MixGroup::Speech) + 1;

// How often a streaming voice needs the loop to feed it (its buffers hold more than this).
constexpr double kFeedInterval = 0.05;

struct State {
    // Starts as the null backend and is replaced by another whole one, so callers need no null
    // check.
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudio>();
    std::vector<std::unique_ptr<Voice>> voices;
    std::vector<Voice*> ranked;   // scratch
    std::vector<Voice*> audible;  // scratch
    std::vector<bool> used;       // scratch: channels taken
    // Counts only while the setter below is alive; sceneLevel() gives 1 otherwise.
    float sceneLevel = 1;
    std::shared_ptr<Lifetime> sceneLevelSetter;
    std::function<float(MixGroup)> groupGains;
    // Per group: how far it is held down (1 not at all), where it is going and how fast (per second).
    struct Duck {
        float level = 1, target = 1, rate = 0;
    };
    Duck ducks[kMixGroups];
};
State& S() {
    static State s;
    return s;
}

// Loudest as heard: a voice its group or its scene's fade holds down gives way to one that is heard.
bool MoreImportant(const Voice* a, const Voice* b) {
    // Priority outranks loudness: priority 0 at gain 0.1 goes before priority 1 at gain 1.
    if (a->priority != b->priority) return a->priority < b->priority;
    if (a->mixGain != b->mixGain) return a->mixGain > b->mixGain;
    // The last tie-break gives equal voices a fixed order; std::sort is not stable, and they could
    // otherwise swap channels from frame to frame.
    return a->order() < b->order();
}

// The voices as a trace shows them: `--watch Audio.voices`.
struct VoiceList {};
// Gives the field table an address to point at. It has no data, and ToJson reads the voices from
// State instead.
VoiceList voiceList;

class VoiceListType final : public TypeInfo {
public:
    std::string Describe() const override { return "the playing voices (read only)"; }
    bool Load(const ContentNode& node, void*, LoadContext& ctx, const FieldPath& field) const override {
        ctx.Error(node, field, "expected nothing: the voice list is read only");
        return false;
    }
    nlohmann::json ToJson(const void*) const override {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (auto& v : S().voices) {
            nlohmann::ordered_json j;
            j["clip"] = v->clip ? nlohmann::ordered_json(v->clip->name()) : nlohmann::ordered_json(nullptr);
            j["label"] = v->label;
            j["volume"] = v->volume;
            j["gain"] = v->mixGain;
            j["playing"] = v->playing();
            // Means that the voice holds a channel, even if its gain is 0.
            j["audible"] = v->channel >= 0;
            j["position"] = v->position();
            out.push_back(std::move(j));
        }
        return out;
    }
};

}  // namespace

template <>
const TypeInfo& TypeOf<VoiceList>() {
    static const VoiceListType type;
    return type;
}

namespace {
const FieldTable& AudioGlobals() {
    static const FieldTable table("Audio", {{"voices", &voiceList}});
    return table;
}
}  // namespace

bool Audio::Open(const AudioConfig& config, bool* wavCreated) {
    // Finishes the previous output before a new one is opened and takes the voices off their
    // channels.
    Close();
    if (config.output == AudioConfig::Output::Null) return true;
    std::string error;
    bool created = false;
    std::unique_ptr<AudioBackend> backend = config.output == AudioConfig::Output::Loopback
                                                ? OpenAlAudio::OpenLoopback(config, error, created)
                                                : OpenAlAudio::OpenDevice(config);
    if (wavCreated) *wavCreated = created;
    // The null backend that Close put in place stays, so the service keeps working in silence.
    if (!backend) {
        Log::Error("audio: " + error);
        return false;
    }
    S().backend = std::move(backend);
    return true;
}

// Voices are detached while their backend still exists, then the backend finishes its output. They
// keep their state, and the next Update can give them channels on the new backend.
bool Audio::Close() {
    State& s = S();
    for (auto& v : s.voices)
        if (v->channel >= 0) {
            s.backend->Detach(*v);
            v->channel = -1;
        }
    const bool written = s.backend->Finish();
    s.backend = std::make_unique<NullAudio>();
    return written;
}

std::string Audio::backendName() { return S().backend->name(); }
int Audio::channels() { return S().backend->channels(); }
AudioBackend& Audio::backend() { return *S().backend; }
void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
    Close();
    if (backend) S().backend = std::move(backend);
}
void Audio::SimulateDeviceLoss() { S().backend->SimulateDeviceLoss(); }

// The list holds owning pointers, so the returned address stays good while the list grows, until
// the voice is destroyed or reset away.
Voice* Audio::CreateVoice() {
    S().voices.push_back(std::make_unique<Voice>());
    return S().voices.back().get();
}

void Audio::DestroyVoice(Voice* voice) {
    State& s = S();
    // The pointer is compared with the list before it is read, so null or a voice already gone
    // does nothing.
    auto it = std::find_if(s.voices.begin(), s.voices.end(), [&](auto& v) { return v.get() == voice; });
    if (it == s.voices.end()) return;
    if (voice->channel >= 0) s.backend->Detach(*voice);
    s.voices.erase(it);
}

// Returns null without a clip. The returned voice is freed at the end of the first Update that
// finds it not playing, so the pointer must not be kept beyond that.
Voice* Audio::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume, int priority, std::string label) {
    if (!clip) return nullptr;
    Voice* v = CreateVoice();
    v->clip = std::move(clip);
    v->volume = SanitizeVolume(volume);
    v->priority = priority;
    v->label = std::move(label);
    v->oneShot = true;
    v->Play();
    return v;
}

const std::vector<std::unique_ptr<Voice>>& Audio::voices() { return S().voices; }

void Audio::SetSceneLevel(const Tracked& setter, float level) {
    State& s = S();
    // Shares the setter's lifetime record and not the setter, so it can still be asked after the
    // setter is gone.
    s.sceneLevelSetter = setter.lifetime();
    s.sceneLevel = SanitizeVolume(level);
}

float Audio::sceneLevel() {
    const State& s = S();
    return s.sceneLevelSetter && s.sceneLevelSetter->alive ? s.sceneLevel : 1.0f;
}

void Audio::SetGroupGains(std::function<float(MixGroup)> gains) { S().groupGains = std::move(gains); }

float Audio::groupGain(MixGroup group) {
    const State& s = S();
    if (group == MixGroup::None || !s.groupGains) return 1;
    return SanitizeVolume(s.groupGains(group));
}

void Audio::Duck(MixGroup group, float level, double rampSeconds) {
    const int g = static_cast<int>(group);
    if (g <= 0 || g >= kMixGroups) return;
    State::Duck& d = S().ducks[g];
    d.target = SanitizeVolume(level);
    // Written as a negated test so that NaN also takes the immediate path.
    if (!(rampSeconds > 0) || !std::isfinite(rampSeconds)) {
        d.level = d.target;
        d.rate = 0;
        return;
    }
    // Speed is distance over time: from 1 down to 0.25 in 0.5 seconds gives 1.5 per second. A call
    // in mid-ramp starts from the present level.
    d.rate = static_cast<float>(std::fabs(d.target - d.level) / rampSeconds);
}

float Audio::duck(MixGroup group) {
    const int g = static_cast<int>(group);
    return g > 0 && g < kMixGroups ? S().ducks[g].level : 1.0f;
}

float Audio::SanitizeVolume(float volume) {
    if (!(volume > 0)) return 0;  // NaN too
    return volume > 1 ? 1 : volume;
}

// Unusable values mean normal pitch. The result must be above 0, as Update divides by it to find
// when a voice ends.
float Audio::SanitizePitch(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0) return 1;
    return std::clamp(pitch, Voice::kMinPitch, Voice::kMaxPitch);
}

void Audio::Update(double seconds) {
    State& s = S();
    // A bad frame time counts as 0: nothing moves on, but channels are still handed out.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const double now = Time::unscaledTime;
    AudioBackend& backend = *s.backend;

    // Ducks move on by this frame's time first: the frame that starts the speech already hears the music
    // a step lower, in lockstep with the frames like every other change of gain.
    for (State::Duck& d : s.ducks) {
        const float step = static_cast<float>(d.rate * seconds);
        // The step stops at the target: from 1 towards 0.25 at 1.5 per second, a frame of 0.1
        // seconds gives 0.85.
        d.level = d.level < d.target ? std::min(d.target, d.level + step) : std::max(d.target, d.level - step);
        if (d.level != d.target) FrameDemand::KeepRunning();
    }
    const float scene = sceneLevel();
    const Scene* persistent = &SceneManager::Persistent();
    // Worked out once per group, so the settings are not asked again for each voice.
    float gains[kMixGroups];
    for (int g = 0; g < kMixGroups; ++g)
        gains[g] = groupGain(static_cast<MixGroup>(g)) * s.ducks[g].level;
    s.ranked.clear();
    for (auto& v : s.voices) {
        if (v->restarted) {
            // Its channel still plays the old start: let it go, keeping the new place.
            v->restarted = false;
            if (v->channel >= 0) {
                // The position is read before Detach and set again after it; the voice can then
                // win a channel afresh below.
                const double at = v->position();
                backend.Detach(*v);
                v->channel = -1;
                v->SetPosition(at);
            }
        }
        v->volume = SanitizeVolume(v->volume);
        v->pitch = SanitizePitch(v->pitch);
        const Object* owner = v->owner.get();
        // Objects in the persistent scene are exempt from the running scene's fade; a voice
        // without an owner follows it if its flag says so.
        const bool followsScene = v->followsScene && (!owner || owner->scene() != persistent);
        const int g = static_cast<int>(v->group);
        const float group = g >= 0 && g < kMixGroups ? gains[g] : 1.0f;
        // Volume 0.8 in a group at 0.5 under a scene level of 0.5 gives 0.2.
        v->mixGain = v->volume * group * (followsScene ? scene : 1.0f);
        if (v->state() == Voice::State::Scheduled) {
            // The small tolerance lets a wake-up that lands a rounding error early still start the
            // voice.
            if (now >= v->startTime() - 1e-9)
                v->Begin();
            else
                FrameDemand::WakeAt(v->startTime());
        }
        // The state is asked again here, so a voice begun just above competes for a channel in
        // this same frame.
        if (v->state() == Voice::State::Playing)
            s.ranked.push_back(v.get());
        else if (v->channel >= 0) {
            backend.Detach(*v);
            v->channel = -1;
        }
    }

    // The most important voices get the channels; the rest give theirs up first.
    std::sort(s.ranked.begin(), s.ranked.end(), MoreImportant);
    const size_t heard = std::min(s.ranked.size(), static_cast<size_t>(std::max(0, backend.channels())));
    for (size_t i = heard; i < s.ranked.size(); ++i)
        if (s.ranked[i]->channel >= 0) {
            backend.Detach(*s.ranked[i]);
            s.ranked[i]->channel = -1;
        }
    s.used.assign(static_cast<size_t>(std::max(0, backend.channels())), false);
    // Voices that stay heard keep their channel and are not interrupted. With two channels and the
    // ranking A (none), B (on 0), C (on 1), C has lost its place above and A takes 1.
    for (size_t i = 0; i < heard; ++i)
        if (int c = s.ranked[i]->channel; c >= 0 && c < static_cast<int>(s.used.size())) s.used[c] = true;
    size_t free = 0;
    s.audible.clear();
    for (size_t i = 0; i < heard; ++i) {
        Voice* v = s.ranked[i];
        if (v->channel < 0) {
            while (free < s.used.size() && s.used[free]) ++free;
            if (free >= s.used.size()) break;
            // Set before Attach, which receives nothing but the voice.
            v->channel = static_cast<int>(free);
            s.used[free] = true;
            backend.Attach(*v);
        }
        s.audible.push_back(v);
    }

    // Moves the voices with a channel; those without one are moved by AdvanceSilently below, so no
    // voice advances twice.
    backend.Advance(s.audible, seconds);

    bool streaming = false;
    for (Voice* v : s.ranked) {
        if (v->channel < 0) v->AdvanceSilently(seconds);
        // Either kind of advance may have ended the voice. For one still running the time left is
        // frames left over rate times pitch: 44100 frames at 44100 Hz and pitch 2 end in 0.5
        // seconds.
        if (!v->playing()) continue;
        if (v->channel >= 0 && v->clip && !v->clip->resident()) streaming = true;
        // The loop must come back when a voice ends, to let go of it and of its channel.
        if (!v->loop && v->clip)
            FrameDemand::WakeAt(now + (static_cast<double>(v->clip->frames()) - v->position()) /
                                          (v->clip->sampleRate() * static_cast<double>(v->pitch)));
    }
    if (streaming) FrameDemand::WakeAt(now + kFeedInterval);

    // Must come before the erase below, so that a one-shot that has just ended is detached before
    // it is freed.
    for (auto& v : s.voices)
        if (!v->playing() && v->channel >= 0) {
            backend.Detach(*v);
            v->channel = -1;
        }
    std::erase_if(s.voices, [](const std::unique_ptr<Voice>& v) { return v->oneShot && !v->playing(); });
}

// Frees the voices too, unlike Close, so pointers from CreateVoice and PlayOneShot are invalid
// afterwards.
void Audio::Reset() {
    State& s = S();
    for (auto& v : s.voices)
        if (v->channel >= 0) s.backend->Detach(*v);
    s.voices.clear();
    s.sceneLevel = 1;
    s.sceneLevelSetter.reset();
    for (State::Duck& d : s.ducks) d = {};
    s.backend = std::make_unique<NullAudio>();
}

}  // namespace platform

void platform::RegisterAudio() {
    ::platform::GlobalRegistry::Add(AudioGlobals());
}
