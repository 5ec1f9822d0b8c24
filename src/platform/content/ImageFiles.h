#pragma once
// The image (and sound) files a content file names: every scalar ending in .png, .jpg, .jpeg or .svg that resolves
// to a regular file inside the comic folder, in file order, each once. For reading images ahead of the
// scene that will use them; nothing here is loaded or checked as content.
#include <filesystem>
#include <vector>

namespace platform::content {

std::vector<std::filesystem::path> ImageFilesNamedIn(const std::filesystem::path& file,
                                                     const std::filesystem::path& comicRoot);
// The same for sound files: .wav, .ogg, .oga, .flac, .aif and .aiff.
std::vector<std::filesystem::path> SoundFilesNamedIn(const std::filesystem::path& file,
                                                     const std::filesystem::path& comicRoot);

}  // namespace platform::content
