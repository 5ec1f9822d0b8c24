#pragma once
// The image files a content file names: every scalar ending in .png, .jpg, .jpeg or .svg that resolves
// to a regular file inside the comic folder, in file order, each once. For reading images ahead of the
// scene that will use them; nothing here is loaded or checked as content.
#include <filesystem>
#include <vector>

namespace platform::content {

std::vector<std::filesystem::path> ImageFilesNamedIn(const std::filesystem::path& file,
                                                     const std::filesystem::path& comicRoot);

}  // namespace platform::content
