#include "platform/content/ImagePrefetch.h"

#include "platform/system/FilePrefetch.h"

namespace platform {
namespace {

// Decoded pixels held ahead of use at most: about a page of art. What lies past it (later pages) is
// read when it is first shown, so reading ahead never holds a whole chapter decoded.
constexpr size_t kBudgetBytes = 8u << 20;

// An image with no pixels did not decode.
FilePrefetch<DecodedImage>& TheWorker() {
    static FilePrefetch<DecodedImage> w;
    return w;
}

}  // namespace

void ImagePrefetch::Start(std::function<std::vector<std::filesystem::path>()> list) {
    TheWorker().Start({
        std::move(list),
        &ImageDecoder::FileKey,
        // No device to ask off the main thread: the engine's limit here, the device's when it is taken.
        [](const std::string& key) {
            std::string why;  // the owner reads a file that failed again, and reports why
            return ImageDecoder::Read(key, ImageDecoder::kMaxSide, why).value_or(DecodedImage{});
        },
        [](const DecodedImage& image) { return image.pixels.size(); },
        kBudgetBytes,
    });
}

std::optional<DecodedImage> ImagePrefetch::Take(const std::string& key) {
    std::optional<DecodedImage> image = TheWorker().Take(key);
    if (image && image->pixels.empty()) image.reset();
    return image;
}

void ImagePrefetch::WaitUntilRead() { TheWorker().WaitUntilRead(); }

void ImagePrefetch::Stop() { TheWorker().Stop(); }

}  // namespace platform
