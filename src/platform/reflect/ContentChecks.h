#pragma once
// Rules a loaded value must keep beyond its field types: a script entry must name a state, a step count
// must be at least 1, a shader name must resolve. One check per table type, registered in the type's
// own folder and run by FieldTable::Load right after the table's fields loaded, so the reader logs and
// `folio validate` lists the same errors, each at the node that is wrong.
//
//   void CheckFolioScene(const void* self, platform::CheckContext& check) {
//       if (static_cast<const FolioScene*>(self)->stepCount < 1) check.Error("stepCount", "expected 1 or more");
//   }
//   ContentChecks::Add("FolioScene", CheckFolioScene);   // in the file's registration function
#include <string>
#include <string_view>

#include "platform/reflect/LoadContext.h"

namespace platform {

class CheckContext {
public:
    CheckContext(const ContentNode& fields, LoadContext& ctx, const FieldPath& at) : fields_(fields), ctx_(ctx), at_(at) {}

    const ContentNode& fields() const { return fields_; }
    LoadContext& load() { return ctx_; }
    const FieldPath& at() const { return at_; }
    // The value node of a field as written; the whole mapping when the field was left out.
    const ContentNode& Node(std::string_view field) const;
    // An error at the field's node, named `at.field`.
    void Error(std::string_view field, const std::string& message);
    // An error at item `index` of a list field, named `at.field[index]`.
    void ItemError(std::string_view field, size_t index, const std::string& message);
    // A warning at the field's node: the value loads, but will not read as the author meant.
    void Warning(std::string_view field, const std::string& message);
    // A warning at item `index` of a list field.
    void ItemWarning(std::string_view field, size_t index, const std::string& message);

private:
    const ContentNode& fields_;
    LoadContext& ctx_;
    const FieldPath& at_;
};

using ContentCheck = void (*)(const void* self, CheckContext& check);

class ContentChecks {
public:
    static bool Add(const std::string& typeName, ContentCheck check);
    static void Run(const std::string& typeName, const void* self, CheckContext& check);
};

}  // namespace platform

