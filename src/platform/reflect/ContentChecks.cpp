/*
 * Keeps a table from type name to check functions and runs those of one type over a loaded value.
 * A check receives the value and a CheckContext, whose methods find the node to blame, build the
 * field's path and pass both to the LoadContext.
 */
#include "platform/reflect/ContentChecks.h"

#include <map>
#include <vector>

namespace platform {
namespace {
std::map<std::string, std::vector<ContentCheck>, std::less<>>& Checks() {
    // Built on first use, so checks can be registered at any point of start-up.
    static std::map<std::string, std::vector<ContentCheck>, std::less<>> m;
    return m;
}
}  // namespace

const ContentNode& CheckContext::Node(std::string_view field) const {
    const ContentNode* n = fields_.Find(field);
    return n ? *n : fields_;
}

void CheckContext::Error(std::string_view field, const std::string& message) {
    ctx_.Error(Node(field), FieldPath(at_, field), message);
}

void CheckContext::ItemError(std::string_view field, size_t index, const std::string& message) {
    const ContentNode& list = Node(field);
    // When the field is no list or the index is past its end, the message points at the field's
    // node, though the path still names the index.
    const ContentNode& item = list.IsSequence() && index < list.size() ? list[index] : list;
    const FieldPath named(at_, field);
    ctx_.Error(item, FieldPath(named, index), message);
}

void CheckContext::ItemWarning(std::string_view field, size_t index, const std::string& message) {
    const ContentNode& list = Node(field);
    const ContentNode& item = list.IsSequence() && index < list.size() ? list[index] : list;
    ctx_.Warning(item, FieldPath(FieldPath(at_, field), index), message);
}

void CheckContext::Warning(std::string_view field, const std::string& message) {
    ctx_.Warning(Node(field), FieldPath(at_, field), message);
}

bool ContentChecks::Add(const std::string& typeName, ContentCheck check) {
    // Checks of one type add up and run in the order added.
    Checks()[typeName].push_back(check);
    return true;
}

void ContentChecks::Run(const std::string& typeName, const void* self, CheckContext& check) {
    const auto& all = Checks();
    if (all.empty()) return;
    auto it = all.find(typeName);
    if (it == all.end()) return;
    for (ContentCheck c : it->second) c(self, check);
}

}  // namespace platform
