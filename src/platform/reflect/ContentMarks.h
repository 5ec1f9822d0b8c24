#pragma once
// Where each object and component of a built scene was written, so checks that run over the whole scene
// (or the whole comic) can point at the line an author must change, as the loader's own errors do. The
// loader records into one when its LoadContext carries it; validate keeps one for every scene it builds.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/reflect/LoadContext.h"

namespace platform {

class Component;
class Object;

class ContentMarks {
public:
    void AddObject(const Object& object, const std::string& file, const ContentNode& node);
    // `typeKey` is the component's type name as written, `fields` its mapping (or null); every field
    // under it, nested ones too ("frameStates[2].widthVal"), keeps its place.
    void AddComponent(const Component& component, const std::string& typeName, const std::string& file,
                      const ContentNode& typeKey, const ContentNode& fields);

    // A finding at `field` of the component (the component itself when the field was not written, or
    // the nearest written field above it); `field` as in messages, without the type name.
    ContentError At(const Component& component, std::string_view field, std::string message) const;
    // A finding at the object's entry (or its nearest written ancestor's), named by its path.
    ContentError At(const Object& object, std::string message) const;

    void Clear();

private:
    struct Place {
        int file = -1;
        ContentMark mark;
    };
    struct ComponentPlaces {
        std::string typeName;
        Place at;
        std::unordered_map<std::string, ContentMark> fields;
    };
    int FileIndex(const std::string& file);
    ContentError Make(const Place& at, std::string field, std::string message) const;

    std::vector<std::string> files_;
    std::unordered_map<const Object*, Place> objects_;
    std::unordered_map<const Component*, ComponentPlaces> components_;
};

}  // namespace platform
