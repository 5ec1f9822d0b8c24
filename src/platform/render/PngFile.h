#pragma once
// Screenshots and thumbnails as PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes RGBA rows given bottom-up (as GL reads them) as a PNG, top-down. The picture is encoded in
// memory and then written with every write checked: false (logged, naming the file) when any of it did
// not reach the file, and a cut file is not left behind.
bool WritePngFile(const std::vector<uint8_t>& rgbaBottomUp, int width, int height, const std::string& path);

// An RGBA picture of width x height brought to toWidth x toHeight (each at least 1). Each target pixel
// averages the pixels it covers (a box filter), so small images keep detail without the shimmer of point
// sampling; a larger target repeats them. Row order is kept.
std::vector<uint8_t> ResizeImage(const std::vector<uint8_t>& rgba, int width, int height, int toWidth, int toHeight);

}  // namespace platform
