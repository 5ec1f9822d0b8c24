#pragma once
// The words a beat brings: the captions and balloons of the running chapter that show at a step and did
// not show the same words at the step before, in the reader's language. Hands-free reading gives a beat
// the time its new words need.
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Scene;
}

namespace Inkwell::Folio {

class Caption;

namespace BeatWords {

// Words in `text`: runs of characters between spaces that hold a letter or a digit ("—" is none).
int Count(std::string_view text);
// What `caption` shows at `step` (its state's text in the reader's language), empty when it shows nothing.
std::string TextAt(Caption& caption, int step);
// The texts that appear at `step` among the scene's captions switched on now.
std::vector<std::string> AppearingAt(platform::Scene& scene, int step);
// Their words.
int At(platform::Scene& scene, int step);

}  // namespace BeatWords
}  // namespace Inkwell::Folio
