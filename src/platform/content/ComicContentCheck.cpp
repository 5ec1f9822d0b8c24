// The web addresses of comic.yaml open in the system browser, which takes only http and https.
#include "platform/content/Comic.h"
#include "platform/reflect/ContentChecks.h"
#include "platform/system/Application.h"
#include "platform/RegisterTypes.h"

namespace platform {
namespace {

void CheckComic(const void* self, CheckContext& check) {
    const auto& comic = *static_cast<const ComicInfo*>(self);
    const std::pair<const char*, const std::string*> urls[] = {{"storeUrl", &comic.storeUrl},
                                                               {"studioUrl", &comic.studioUrl}};
    for (auto [field, url] : urls)
        if (!url->empty() && !Application::IsAllowedURL(*url))
            check.Error(field, "expected an http:// or https:// address, got \"" + *url + "\"");
}

}  // namespace
}  // namespace platform

void platform::RegisterComicContentCheck() {
    ::platform::ContentChecks::Add("comic", CheckComic);
}
