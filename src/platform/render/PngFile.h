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

}  // namespace platform
