// A localizer's folder and default language become parts of a file name: plain names only, so no
// content can make the reader open a file outside the comic (the reader refuses them too).
#include "folio/captions/LocaleFile.h"
#include "folio/captions/Localizer.h"
#include "platform/reflect/ContentChecks.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

void CheckLocalizer(const void* self, platform::CheckContext& check) {
    const auto& l = *static_cast<const Localizer*>(self);
    if (!IsPlainFolderName(l.folder))
        check.Error("folder", "expected one folder name inside the comic (such as locale), got \"" + l.folder +
                                  "\": no \"..\", no absolute path and no / or \\ in it; the reader reads no texts from it");
    if (!l.defaultLanguage.empty() && !IsPlainLanguageName(l.defaultLanguage))
        check.Error("defaultLanguage", "expected a language name (letters, digits, - and _, such as English), got \"" +
                                           l.defaultLanguage + "\": it names the file " + l.folder +
                                           "/<name>.yaml, so it may hold no path");
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterLocalizerContentCheck() {
    ::platform::ContentChecks::Add("Localizer", CheckLocalizer);
}
