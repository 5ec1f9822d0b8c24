// The thumbnail menu copies two templates by name: one button per thumbnail, and the event system when
// the scene has none. A name no template has leaves the strip empty (or its buttons deaf) without a word
// at run time beyond one log line, so validate names it with the templates there are.
#include "folio/menu/FolioThumbnailMenu.h"
#include "platform/content/Comic.h"
#include "platform/content/Templates.h"
#include "platform/reflect/ContentChecks.h"
#include "platform/reflect/NearestName.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

std::string Listed(const std::vector<std::string>& names) {
    if (names.empty()) return "the comic has no templates under templates/";
    std::string out = "the comic's templates: ";
    for (size_t i = 0; i < names.size() && i < 20; ++i) out += (i ? ", " : "") + names[i];
    if (names.size() > 20) out += ", ...";
    return out;
}

void CheckTemplateName(platform::CheckContext& check, const char* field, const std::string& name, const char* what) {
    if (platform::Templates::Find(name)) return;
    const std::vector<std::string> names = platform::Templates::Names();
    check.Error(field, std::string("expected the name of a template (templates/NAME.yaml) for ") + what + ", got \"" +
                           name + "\"" + platform::DidYouMean(name, names) + " (" + Listed(names) + ")");
}

void CheckThumbnailMenuTemplates(const void* self, platform::CheckContext& check) {
    // Templates are known once a comic is open; a scene read on its own (tests) has none to compare with.
    if (!platform::Comic::isOpen()) return;
    const auto& menu = *static_cast<const FolioThumbnailMenu*>(self);
    CheckTemplateName(check, "buttonPrefab", menu.buttonPrefab, "the thumbnail buttons");
    CheckTemplateName(check, "eventSystemPrefab", menu.eventSystemPrefab, "the event system the strip's clicks need");
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterTemplateNameCheck() {
    ::platform::ContentChecks::Add("FolioThumbnailMenu", CheckThumbnailMenuTemplates);
}
