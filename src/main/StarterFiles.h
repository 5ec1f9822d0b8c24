#pragma once
// The starter comic that `folio new` writes, carried inside the program: the folder src/main/starter/,
// turned into bytes at build time by cmake/EmbedFiles.cmake, so an installed `folio` needs no data folder.
#include <span>
#include <string_view>

namespace cli {

struct EmbeddedFile {
    std::string_view path;   // relative to the comic folder, with forward slashes
    std::string_view bytes;  // the file's whole contents
};

// Every file of the starter comic, in path order.
std::span<const EmbeddedFile> StarterFiles();

}  // namespace cli
