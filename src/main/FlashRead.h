#pragma once
// `folio validate COMIC --flashes`: reads the comic headless from its first chapter on, the way a reader who
// lets every beat settle reads it (each step's glide arrives, the beat stays a moment, then the next step;
// at a chapter's end its question is answered yes), through the scenes that follow on their own (the end
// titles, the credits) until the road comes home or stands still, and looks at every frame for flashing
// beyond the photosensitivity threshold (platform/render/FlashDetector.h). Frames last exactly 1/60 s, so
// flashes are counted per second of the comic's own time.
#include <string>
#include <vector>

#include "platform/reflect/LoadContext.h"

namespace cli {

struct FlashReadSettings {
    std::string comicDir;
    // The screen the comic is drawn on; the detector's grid is far coarser, so a small screen loses nothing
    // it needs and keeps the read quick.
    int screenWidth = 320, screenHeight = 180;
    double holdSeconds = 1.5;  // how long each beat stays once its glide has arrived
};

// Each flashing stretch as an error of the scene file it was seen in. False when the comic could not be
// read through at all (`problem` says why); the findings of what was read are kept.
bool ReadForFlashes(const FlashReadSettings& settings, std::vector<platform::ContentError>& findings,
                    std::string& problem);

}  // namespace cli
