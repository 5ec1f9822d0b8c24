#include "platform/render/TexturePrefetch.h"

#include "platform/render/Texture.h"
#include "platform/system/FilePrefetch.h"

namespace platform {
namespace {

// Decoded pixels held ahead of use at most: about a page of art. What lies past it (later pages) is
// read when it is first shown, so reading ahead never holds a whole chapter decoded.
constexpr size_t kBudgetBytes = 8u << 20;

FilePrefetch<std::shared_ptr<Texture>>& TheWorker() {
    static FilePrefetch<std::shared_ptr<Texture>> w;
    return w;
}

}  // namespace

void TexturePrefetch::Start(std::function<std::vector<std::filesystem::path>()> list) {
    TheWorker().Start({
        std::move(list),
        &Texture::FileKey,
        [](const std::string& key) { return Texture::ReadFile(key); },  // null: unreadable
        [](const std::shared_ptr<Texture>& t) { return t ? static_cast<size_t>(t->width()) * t->height() * 4 : 0; },
        kBudgetBytes,
    });
}

std::shared_ptr<Texture> TexturePrefetch::Take(const std::string& key) {
    std::optional<std::shared_ptr<Texture>> t = TheWorker().Take(key);
    return t ? std::move(*t) : nullptr;
}

void TexturePrefetch::Stop() { TheWorker().Stop(); }

}  // namespace platform
