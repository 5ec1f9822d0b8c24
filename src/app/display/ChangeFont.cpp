/*
 * Applies the font named in content to the texts of the component's own scene as it awakes, and
 * registers a content check that examines the same name.
 */
#include "app/display/ChangeFont.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/ContentChecks.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/text/FontContentCheck.h"
#include "platform/ui/text/Text.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& ChangeFont::Type() {
    static const auto type = platform::ComponentType::Of<ChangeFont>("ChangeFont", {{"Font", &ChangeFont::Font}});
    return type;
}

// Works on the texts present at this moment; one added to the scene later keeps the font it came
// with.
void ChangeFont::Awake() {
    // No font named: the texts keep theirs.
    if (Font.empty()) return;
    platform::Scene* scene = object().scene();
    if (!scene) return;
    for (platform::Text* text : scene->FindComponents<platform::Text>(true)) text->SetFont(Font);
}

namespace {
// The cast is unchecked: self has to be a ChangeFont, which is why the check is registered under
// that type's name.
void CheckChangeFont(const void* self, platform::CheckContext& check) {
    platform::CheckFontName(check, "Font", static_cast<const ChangeFont*>(self)->Font);
}
}  // namespace

void RegisterChangeFont() {
    ::platform::ComponentRegistry::Add(ChangeFont::Type());
    ::platform::ContentChecks::Add("ChangeFont", CheckChangeFont);
}
