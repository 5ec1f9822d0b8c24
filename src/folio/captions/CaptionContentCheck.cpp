// A caption's script must name its own states; its words fit the limit every text of a comic has.
#include <algorithm>

#include "folio/captions/Caption.h"
#include "folio/captions/LocaleFile.h"
#include "folio/core/StateScriptCheck.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

void CheckCaption(const void* self, platform::CheckContext& check) {
    const auto& c = *static_cast<const Caption*>(self);
    CheckScriptEntries(check, "stateScript", c.stateScript, StateIds(c.states), "states", false);
}

void CheckCaptionState(const void* self, platform::CheckContext& check) {
    const auto& q = *static_cast<const CaptionState*>(self);
    // A state without text has nothing to measure; a state whose text is present but empty counts
    // zero characters and passes.
    if (!q.text) return;
    // Counts UTF-8 characters, not bytes: continuation bytes have the form 10xxxxxx and are
    // skipped, so "é" (0xC3 0xA9) counts once. A plain size() would make texts in non-Latin
    // scripts hit the limit at a fraction of their length.
    const size_t characters = static_cast<size_t>(std::count_if(
        q.text->begin(), q.text->end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    // A text of exactly the limit still passes.
    if (characters > kMaxLocaleTextCharacters)
        check.Error("text", "expected a text of at most " + std::to_string(kMaxLocaleTextCharacters) +
                                " characters, got " + std::to_string(characters) +
                                "; split it over several states or captions");
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterCaptionContentCheck() {
    ::platform::ContentChecks::Add("Caption", CheckCaption);
    ::platform::ContentChecks::Add("CaptionState", CheckCaptionState);
}
