#pragma once
// What the comic engine reads of the shell's save game and settings: where the last save left the reader,
// and the reader's volumes and input switches. The shell's save system fills it whenever it reads, writes or
// resets its records; until then it holds what a fresh start holds (no saved place, the default settings).
#include <optional>
#include <string>

namespace Inkwell::Folio {

struct SavedReading {
    struct Place {
        std::string sceneName;
        int step = 0;
    };
    std::optional<Place> place;
    float masterVolume = 0.5f;
    float musicVolume = 0.5f;
    float effectVolume = 0.5f;
    bool inverseCameraPan = false;
    bool swipeToAdvance = false;
    // Of the reading preferences: sounds show their captions on screen.
    bool soundCaptions = false;
    // The reader's voice, 0..1 under the master volume.
    float speechVolume = 1.0f;

    // The process-wide record.
    static SavedReading& Current();
};

}  // namespace Inkwell::Folio
