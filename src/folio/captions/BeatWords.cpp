#include "folio/captions/BeatWords.h"

#include "folio/captions/AbstractLocalizer.h"
#include "folio/captions/Caption.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "platform/core/Scene.h"

namespace Inkwell::Folio::BeatWords {

int Count(std::string_view text) {
    int words = 0;
    bool counted = false;  // the run of characters since the last space is counted already
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            counted = false;
            continue;
        }
        // Letters of other scripts start with a UTF-8 lead byte; those of 0xC2 and 0xE2 open punctuation
        // (guillemets, dashes, the ellipsis), which alone makes no word.
        const bool letter = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= 0xC3 && c <= 0xDF) || c == 0xE1 || (c >= 0xE3 && c <= 0xF4);
        if (letter && !counted) {
            ++words;
            counted = true;
        }
    }
    return words;
}

std::string TextAt(Caption& caption, int step) {
    // The state the caption's script names at the step, found without touching the caption's own caches.
    const int index = step - caption.startIndex;
    const int length = static_cast<int>(caption.stateScript.size());
    if (index < 0 || index >= length) return {};
    const CaptionState* state = nullptr;
    for (int i = index; i >= 0 && !state; --i)
        if (!IsHoldEntry(caption.stateScript[static_cast<size_t>(i)]))
            for (const CaptionState& s : caption.states)
                if (s.id == GetCleanIdFromId(caption.stateScript[static_cast<size_t>(i)])) {
                    state = &s;
                    break;
                }
    if (!state || !(state->color.a > 0) || !state->text || state->text->empty()) return {};
    const FolioScene* driver = FolioCore::scene.get();
    if (AbstractLocalizer* l = caption.localizer.get(); l && driver && driver->useLocalization)
        return l->GetLocalizedText(*state->text).value_or(std::string());
    return *state->text;
}

std::vector<std::string> AppearingAt(platform::Scene& scene, int step) {
    std::vector<std::string> out;
    for (Caption* c : scene.FindComponents<Caption>(false)) {
        if (!c->enabled()) continue;
        std::string now = TextAt(*c, step);
        if (now.empty() || now == TextAt(*c, step - 1)) continue;
        out.push_back(std::move(now));
    }
    return out;
}

int At(platform::Scene& scene, int step) {
    int words = 0;
    for (const std::string& t : AppearingAt(scene, step)) words += Count(t);
    return words;
}

}  // namespace Inkwell::Folio::BeatWords
