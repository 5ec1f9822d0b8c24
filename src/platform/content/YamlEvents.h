#pragma once
// A fast YAML front end: libyaml parses and its events become content nodes directly, each with its line
// and column, all in one arena per parse.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/ContentArena.h"
#include "platform/reflect/ContentNode.h"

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

// The documents of one text, in order, and the memory their nodes live in. Movable; nodes stay where
// they are until it is destroyed.
class YamlDocuments {
public:
    YamlDocuments() : arena_(std::make_unique<ContentArena>()) {}
    bool empty() const { return roots_.empty(); }
    size_t size() const { return roots_.size(); }
    const ContentNode& operator[](size_t i) const { return *roots_[i]; }
    const ContentNode& front() const { return *roots_.front(); }

    ContentArena& arena() { return *arena_; }
    void Add(const ContentNode& root) { roots_.push_back(&root); }

private:
    std::unique_ptr<ContentArena> arena_;
    std::vector<const ContentNode*> roots_;
};

// Every document of `text`, in order; nothing (and `error`) when the text is not valid YAML, when a
// mapping repeats a key, when an alias refers to a node that contains it, or past the limits.
std::optional<YamlDocuments> ParseYamlDocuments(const std::string& text, YamlParseError& error,
                                                const YamlLimits& limits = {});

}  // namespace platform::content
