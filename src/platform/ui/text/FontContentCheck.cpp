// A font named in content (a text's, a style's) must be one the reader can draw with: otherwise its texts
// fall back to the default sans and change width, which is how a cut-off or misplaced font goes unseen.
#include "platform/RegisterTypes.h"
#include "platform/reflect/ContentChecks.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/text/TextStyleSet.h"
#include "platform/ui/text/FontContentCheck.h"

namespace platform {

void CheckFontName(CheckContext& check, std::string_view field, const std::string& name) {
    bool error = false;
    const std::string problem = Font::NameProblem(name, check.load().comicRoot, error);
    if (problem.empty()) return;
    if (error)
        check.Error(field, problem);
    else
        check.Warning(field, problem);
}

namespace {
void CheckTextFont(const void* self, CheckContext& check) {
    CheckFontName(check, "font", static_cast<const Text*>(self)->font);
}
void CheckStyleFont(const void* self, CheckContext& check) {
    CheckFontName(check, "font", static_cast<const TextStyle*>(self)->font);
}
}  // namespace

}  // namespace platform

void platform::RegisterFontContentCheck() {
    ::platform::ContentChecks::Add("Text", CheckTextFont);
    ::platform::ContentChecks::Add("TextStyle", CheckStyleFont);
}
