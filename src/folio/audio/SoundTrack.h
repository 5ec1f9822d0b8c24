#pragma once
// The menu music: one per program. It outlives scene changes until the reader starts or continues the
// comic, then fades out on real time and goes; the next main menu brings a new one.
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

    // The music's volume (the music slider).
    void changeVolume(float volume);

    void Awake() override;
    void Update() override;
};

}  // namespace Inkwell::Folio
