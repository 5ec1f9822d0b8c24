#pragma once
// What a value needs while it is read from a content file: where it is, where the comic lives, where
// errors go, and the references to resolve once every object exists.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/reflect/ContentNode.h"
#include "platform/reflect/FieldPath.h"

namespace platform {

class ContentMarks;
class Object;

// An error, or with `warning` set a finding that does not stop the content from loading but will not
// read as the author meant.
struct ContentError {
    std::string file;
    int line = 0;  // 1-based; 0 when unknown
    int column = 0;
    std::string field;  // "Panel.frameStates[2].widthVal"
    std::string message;
    bool warning = false;
    // FILE:LINE:COL: field.path: message (FILE:LINE:COL: warning: field.path: message)
    std::string ToString() const;
};

// The log line of each: errors as errors, warnings as warnings.
void LogContentErrors(const std::vector<ContentError>& errors);

class LoadContext {
public:
    std::string file;                    // as shown in messages
    std::filesystem::path comicRoot;     // assets resolve inside it
    std::vector<ContentError> errors;    // warnings among them
    ContentMarks* marks = nullptr;       // when set, the scene loader records where each part was written

    void Error(const ContentNode& at, const FieldPath& field, const std::string& message);
    void ErrorAt(int line, int column, const FieldPath& field, const std::string& message);
    void Warning(const ContentNode& at, const FieldPath& field, const std::string& message);

    // References are looked up once every object of the scene exists.
    using Resolver = std::function<Object*(const std::string& path)>;
    struct Deferred {
        std::string path;
        int line = 0, column = 0;
        std::string field;
        std::function<bool(Object*)> assign;  // false: the object lacks what the field needs
        std::string expected;
    };
    void Defer(const ContentNode& at, const FieldPath& field, std::string path, std::string expected,
               std::function<bool(Object*)> assign);
    // Resolves every deferred reference; unresolved ones become errors and keep the field's default.
    void ResolveReferences(const Resolver& resolve);

    int depth = 0;  // nesting guard for hostile files
    static constexpr int kMaxDepth = 64;

private:
    std::vector<Deferred> deferred_;
};

// How an error message shows a value: a scalar quoted (cut to 40 characters), or the kind of node it is.
std::string ShownInError(const ContentNode& node);

}  // namespace platform
