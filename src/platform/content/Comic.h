#pragma once
// The comic being read: its folder and the settings in its comic.yaml.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/reflect/LoadContext.h"

namespace platform {

class FieldTable;

struct ComicInfo {
    std::string title;
    std::string firstScene;
    std::string renderPath = "builtin";  // "builtin" | "pipeline"
    std::string storeUrl;
    std::string studioUrl;
    std::string organization;
    std::string application;
    std::string defaultLanguage = "English";  // the language of locale/ texts that every other falls back to
    std::filesystem::path root;  // the comic folder, absolute

    static const FieldTable& Fields();
};

class Comic {
public:
    // Reads DIR/comic.yaml, makes its scenes the scene manager's source and loads its templates. False
    // (with `error` naming the file) only when the comic cannot be opened at all; content errors in
    // comic.yaml and the templates are logged (unless logErrors is false), kept in errors() and leave the defaults in place.
    static bool Open(const std::filesystem::path& dir, std::string& error, bool logErrors = true);
    static bool isOpen();
    static const ComicInfo& current();
    // Content errors found in comic.yaml by the last Open.
    static const std::vector<ContentError>& errors();
    // Where a setting's value stands in comic.yaml, for messages about it (1:1 when it is not there).
    static ContentMark MarkOf(const std::string& field);
    // Forgets the comic (tests); the scene manager's source is cleared if it was ours.
    static void Close();

    // Where a path relative to the comic folder lies (no checks; content fields use Asset for that).
    static std::filesystem::path PathOf(const std::string& relative);
};

}  // namespace platform
