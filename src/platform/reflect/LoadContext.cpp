/*
 * Collects what goes wrong while content loads and holds object references back until they can be
 * looked up. Loaders report through Error and Warning, which append to one list and never throw or
 * stop the load themselves. Defer queues a reference during loading, and ResolveReferences must
 * run once the objects exist to assign the queued ones or report them.
 */
#include "platform/reflect/LoadContext.h"

#include "platform/base/Log.h"

namespace platform {

std::string ContentError::ToString() const {
    std::string out = file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
    if (warning) out += "warning: ";
    if (!field.empty()) out += field + ": ";
    return out + message;
}

void LoadContext::Error(const ContentNode& at, const FieldPath& field, const std::string& message) {
    const ContentMark mark = at.Mark();
    ErrorAt(mark.line, mark.column, field, message);
}

void LoadContext::Warning(const ContentNode& at, const FieldPath& field, const std::string& message) {
    const ContentMark mark = at.Mark();
    errors.push_back({file, mark.line, mark.column, field.str(), message, /*warning=*/true});
}

void LogContentErrors(const std::vector<ContentError>& errors) {
    for (const ContentError& e : errors) {
        if (e.warning)
            Log::Warning(e.ToString());
        else
            Log::Error(e.ToString());
    }
}

void LoadContext::ErrorAt(int line, int column, const FieldPath& field, const std::string& message) {
    errors.push_back({file, line, column, field.str(), message});
}

void LoadContext::Defer(const ContentNode& at, const FieldPath& field, std::string path, std::string expected,
                        std::function<bool(Object*)> assign) {
    // The position and field path are copied out now, so a later error can be reported without the
    // node or the path object.
    const ContentMark mark = at.Mark();
    deferred_.push_back({std::move(path), mark.line, mark.column, field.str(), std::move(assign), std::move(expected)});
}

void LoadContext::ResolveReferences(const Resolver& resolve) {
    for (auto& d : deferred_) {
        Object* target = resolve(d.path);
        if (!target) {
            ErrorAt(d.line, d.column, d.field, "expected " + d.expected + ", but no object \"" + d.path + "\" exists");
            continue;
        }
        // The object exists but the assignment refused it, for example because it lacks the wanted
        // component.
        if (!d.assign(target))
            ErrorAt(d.line, d.column, d.field, "expected " + d.expected + ", but \"" + d.path + "\" has none");
    }
    deferred_.clear();
}

std::string ShownInError(const ContentNode& node) {
    if (node.IsSequence()) return "a list";
    if (node.IsMap()) return "a mapping";
    if (!node.IsScalar()) return "nothing";
    const std::string_view text = node.Scalar();
    std::string shown = "\"";
    // Text of 41 characters is shown as its first 37 plus three dots, which makes 40 again; text
    // of exactly 40 is shown whole.
    if (text.size() > 40) {
        shown.append(text.substr(0, 37));
        shown.append("...");
    } else {
        shown.append(text);
    }
    shown.push_back('"');
    return shown;
}

}  // namespace platform
