#pragma once
// The menu music: one per program. It comes in with the picture of the scene it starts in, outlives
// scene changes until the reader starts or continues the comic, then fades out on real time and goes once
// silent; the next main menu brings a new one. Its source plays in the Music group: heard at the master
// volume times the music volume, and held down while the reader's voice speaks.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
}

namespace Inkwell::Folio {

class SoundTrack : public platform::Component {
    PLATFORM_COMPONENT(SoundTrack)
public:
    static inline platform::Ref<SoundTrack> instance;
    static SoundTrack* Instance() { return instance.get(); }

    bool IsGameStarting = false;  // set by the main menu as the comic starts
    platform::Ref<platform::AudioSource> audioSource;

    // The music's volume (the music slider); heard times the master volume.
    void changeVolume(float volume);
    // The music volume in force: the slider's while it moves, else the saved setting.
    float musicVolume() const;

    void Awake() override;
    void Update() override;

private:
    void Apply();
    std::optional<float> sliderVolume_;  // the music slider's, while it moves; the saved setting until then
    float inLevel_ = 0;      // follows its first scene's fade in, then stays at 1
    float outLevel_ = 1;     // falls once the comic starts
};

}  // namespace Inkwell::Folio
