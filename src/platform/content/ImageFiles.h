#pragma once
// The image or sound files a content file names: every scalar ending in one of their extensions that
// resolves to a regular file inside the comic folder, in file order, each once. For reading them ahead of
// the scene that will use them; nothing here is loaded or checked as content.
#include <filesystem>
#include <vector>

namespace platform::content {

std::vector<std::filesystem::path> ImageFilesNamedIn(const std::filesystem::path& file,
                                                     const std::filesystem::path& comicRoot);
// .png, .jpg, .jpeg and .svg above; .wav, .ogg, .oga, .flac, .aif and .aiff below.
std::vector<std::filesystem::path> SoundFilesNamedIn(const std::filesystem::path& file,
                                                     const std::filesystem::path& comicRoot);

}  // namespace platform::content
