#pragma once
// A fast YAML front end: libyaml parses (yaml-cpp's own scanner manages a couple of MB/s, too slow for big
// scenes) and the result is an ordinary yaml-cpp document, with every node's line and column, so value
// types keep reading YAML::Node.
#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

namespace platform::content {

struct YamlParseError {
    int line = 0;  // 1-based; 0 when unknown
    int column = 0;
    std::string message;
};

struct YamlLimits {
    int maxDepth = 128;                 // nesting, counted through aliases
    size_t maxExpandedNodes = 500000;   // nodes once aliases are expanded (the loader visits each one)
};

// Every document of `text`, in order; nothing (and `error`) when the text is not valid YAML, when a
// mapping repeats a key, when an alias refers to a node that contains it, or past the limits.
std::optional<std::vector<YAML::Node>> ParseYamlDocuments(const std::string& text, YamlParseError& error,
                                                          const YamlLimits& limits = {});

}  // namespace platform::content
