/*
 * Remembers where objects and components were written and later turns a finding about one into a
 * ContentError with file, line and column. The Add methods fill the maps while a scene is built,
 * and At reads them, climbing to the nearest recorded field or ancestor when the exact one is
 * missing. Entries are keyed by address, so they mean something only while those objects live.
 */
#include "platform/reflect/ContentMarks.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"

namespace platform {
namespace {

// A mapping entry is marked at its key, a list item at its value. A list "frameStates" whose first
// item has "widthVal" records "frameStates", "frameStates[0]" and "frameStates[0].widthVal".
void AddFieldMarks(const ContentNode& node, const std::string& path,
                   std::unordered_map<std::string, ContentMark>& out, int depth) {
    // Fields below the limit get no mark, so findings there land on their nearest recorded parent.
    if (depth > LoadContext::kMaxDepth) return;
    if (node.IsMap()) {
        for (const auto [key, value] : node) {
            if (!key.IsScalar()) continue;
            const std::string at = path.empty() ? std::string(key.Scalar()) : path + "." + std::string(key.Scalar());
            // emplace keeps the first of duplicate keys, the same one ContentNode::Find returns.
            out.emplace(at, key.Mark());
            AddFieldMarks(value, at, out, depth + 1);
        }
    } else if (node.IsSequence()) {
        for (size_t i = 0; i < node.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            out.emplace(at, node[i].Mark());
            AddFieldMarks(node[i], at, out, depth + 1);
        }
    }
}

// "frameStates[2].widthVal" -> "frameStates[2]" -> "frameStates"; empty at the top.
std::string_view Parent(std::string_view field) {
    const size_t cut = field.find_last_of(".[");
    return cut == std::string_view::npos ? std::string_view() : field.substr(0, cut);
}

}  // namespace

int ContentMarks::FileIndex(const std::string& file) {
    // Records in a row from one file match here and skip the scan.
    if (!files_.empty() && files_.back() == file) return static_cast<int>(files_.size() - 1);
    for (size_t i = 0; i < files_.size(); ++i)
        if (files_[i] == file) return static_cast<int>(i);
    files_.push_back(file);
    return static_cast<int>(files_.size() - 1);
}

void ContentMarks::AddObject(const Object& object, const std::string& file, const ContentNode& node) {
    objects_[&object] = {FileIndex(file), node.Mark()};
}

void ContentMarks::AddComponent(const Component& component, const std::string& typeName, const std::string& file,
                                const ContentNode& typeKey, const ContentNode& fields) {
    ComponentPlaces& places = components_[&component];
    places.typeName = typeName;
    places.at = {FileIndex(file), typeKey.Mark()};
    // Recording the same address again must not leave old fields behind.
    places.fields.clear();
    AddFieldMarks(fields, "", places.fields, 0);
}

ContentError ContentMarks::Make(const Place& at, std::string field, std::string message) const {
    ContentError e;
    if (at.file >= 0) e.file = files_[static_cast<size_t>(at.file)];
    e.line = at.mark.line;
    e.column = at.mark.column;
    e.field = std::move(field);
    e.message = std::move(message);
    return e;
}

ContentError ContentMarks::At(const Component& component, std::string_view field, std::string message) const {
    const std::string typeName = component.type() ? component.type()->name() : std::string();
    std::string named = field.empty() ? typeName : typeName + "." + std::string(field);
    auto it = components_.find(&component);
    if (it == components_.end()) {
        ContentError e = At(component.object(), std::move(message));  // added by code, not content
        e.field = std::move(named);
        return e;
    }
    // Starts at the type name and moves to the closest written field. If "frameStates[2].widthVal"
    // was left out, "frameStates[2]" is tried next, then "frameStates".
    Place place = it->second.at;
    for (std::string_view f = field; !f.empty(); f = Parent(f)) {
        auto m = it->second.fields.find(std::string(f));
        if (m != it->second.fields.end()) {
            place.mark = m->second;
            break;
        }
    }
    return Make(place, std::move(named), std::move(message));
}

ContentError ContentMarks::At(const Object& object, std::string message) const {
    // An object a template brought along was not written here: its nearest written ancestor was.
    for (const Object* o = &object; o; o = o->parent()) {
        auto it = objects_.find(o);
        // The position may be an ancestor's, but the path is still that of the object asked about.
        if (it != objects_.end()) return Make(it->second, object.path(), std::move(message));
    }
    return Make({}, object.path(), std::move(message));
}

void ContentMarks::Clear() {
    // Places hold indexes into files_, so the maps have to be emptied along with it.
    files_.clear();
    objects_.clear();
    components_.clear();
}

}  // namespace platform
