#pragma once
// How much the comic may move for this reader. The shell fills it from the reading preferences (or the
// command line's --motion for one run); the comic engine reads it wherever something moves.
//   Full: as authored.
//   Reduced: no drift with the pointer, stick or tilt, no camera roll, layers of a panel at one depth (no
//     parallax), glides half as long with a gentle start and end; what the author marked essentialMotion
//     keeps its motion.
//   Still: every beat is a cut and nothing moves between beats, essential or not.
#include <optional>
#include <string_view>

#include "platform/reflect/ValueTypes.h"

namespace Inkwell::Folio {

enum class MotionMode { Full = 0, Reduced = 1, Still = 2 };
PLATFORM_ENUM(MotionMode, {"Full", MotionMode::Full}, {"Reduced", MotionMode::Reduced}, {"Still", MotionMode::Still})

struct ReaderMotion {
    // Process-wide; traced as "ReaderMotion.mode".
    static inline MotionMode mode = MotionMode::Full;

    // Puts `m` in force: animations hold still in Still, and the picture is drawn again.
    static void Set(MotionMode m);
    // Whether a motion that Reduced takes away plays: always in Full, in Reduced when the author marked it
    // essential, never in Still.
    static bool Keeps(bool essential) {
        return mode == MotionMode::Full || (mode == MotionMode::Reduced && essential);
    }
    static bool still() { return mode == MotionMode::Still; }
    static bool reduced() { return mode == MotionMode::Reduced; }

    // The names readers write (the preferences file, --motion): "full", "reduced", "still".
    static std::optional<MotionMode> FromName(std::string_view name);
    static const char* Name(MotionMode m);

    static void ResetState();
};

}  // namespace Inkwell::Folio
