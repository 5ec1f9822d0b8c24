/*
 * Holds the reader's motion mode and carries a change into what is already on screen. Set compares
 * the new mode with the old one, stores it, tells the animator whether to hold still and then
 * re-enables single-state layers; FromName and Name translate between modes and their written
 * names.
 */
#include "folio/core/ReaderMotion.h"

#include "folio/artwork/Artwork.h"
#include "platform/anim/Animator.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/SceneManager.h"
#include "platform/reflect/Registry.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

namespace {
const platform::FieldTable& Globals() {
    static const platform::FieldTable table("ReaderMotion", {
        {"mode", &ReaderMotion::mode},
    });
    return table;
}
}  // namespace

void ReaderMotion::Set(MotionMode m) {
    // Must be worked out before mode is overwritten. Full to Still leaves the depths alone; a
    // change into or out of Reduced does not.
    const bool depthChanges = (m == MotionMode::Reduced) != (mode == MotionMode::Reduced);
    if (m != mode) platform::FrameDemand::Redraw();
    mode = m;
    platform::Animator::holdStill = m == MotionMode::Still;
    // A layer of one state is placed once and left alone: placed again at its new depth.
    if (depthChanges)
        for (Artwork* art : platform::SceneManager::FindObjectsOfType<Artwork>(true))
            if (art->states.size() == 1) art->SetEnabled(true);
}

// The match is exact: "Full" with a capital gives no value.
std::optional<MotionMode> ReaderMotion::FromName(std::string_view name) {
    if (name == "full") return MotionMode::Full;
    if (name == "reduced") return MotionMode::Reduced;
    if (name == "still") return MotionMode::Still;
    return std::nullopt;
}

const char* ReaderMotion::Name(MotionMode m) {
    switch (m) {
        case MotionMode::Full: return "full";
        case MotionMode::Reduced: return "reduced";
        case MotionMode::Still: return "still";
    }
    return "full";
}

// Writes the values directly, without the redraw or the re-placing of layers that Set does.
void ReaderMotion::ResetState() {
    mode = MotionMode::Full;
    platform::Animator::holdStill = false;
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterReaderMotion() { ::platform::GlobalRegistry::Add(Globals()); }
