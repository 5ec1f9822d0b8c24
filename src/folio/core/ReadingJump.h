#pragma once
// Puts the reader straight onto a beat (a backlog line chosen, a bookmark opened): the step is set and the
// glide settled at once, so the page, every panel and caption stand as they do for a reader who stepped
// there and waited. A beat of another chapter loads that chapter, which opens on the beat instead of its
// usual opening.
#include <optional>
#include <string>

namespace Inkwell::Folio {

class ReadingJump {
public:
    ReadingJump() = delete;

    // On `step` of the running chapter when it is `scene`; otherwise `scene` is loaded (no fade) and opens
    // on `step`. False when there is no such scene.
    static bool To(const std::string& scene, int step);
    // The next load of `scene` opens on `step` (a caller that loads it itself, under its own fade).
    static void Expect(const std::string& scene, int step);
    // The step the chapter starting now (by name) is to open on, once; none for an ordinary opening.
    static std::optional<int> Take(const std::string& scene);
    // Whether the scene starting now (by name) opens on a jump's beat: its opening fade is left out too.
    static bool Landing(const std::string& scene);
    // Within the running chapter: the step set, the glide settled, the pages switched for it.
    static void Settle(int step);

    static void ResetState();
};

}  // namespace Inkwell::Folio
