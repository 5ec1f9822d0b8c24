/*
 * Parses a watch spec once, in the constructor, into an optional object path, a head, a field and
 * a list of members. Read then looks up the object, component and field again by name on every
 * call and turns the value into JSON, so a watch keeps working while scenes come and go. Problem
 * goes through the same cases without needing the object and says why a spec cannot match, so a
 * new case in Read needs its counterpart there.
 */
#include "main/Watch.h"

#include <algorithm>

#include "platform/core/SceneManager.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/NearestName.h"
#include "platform/reflect/Registry.h"

namespace cli {
namespace {
using nlohmann::json;

// "a.b[2].c" -> {"a", "b", "[2]", "c"}; false when malformed.
bool SplitPath(const std::string& s, std::vector<std::string>& out) {
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        if (ch == '.') {
            // An empty name before a dot is malformed, as in ".a" or "a..b", except right after an
            // index: in "a[2].b" the "[2]" is already stored and cur is empty.
            if (cur.empty() && (out.empty() || out.back()[0] != '[')) return false;
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else if (ch == '[') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
            const size_t close = s.find(']', i);
            if (close == std::string::npos || close == i + 1) return false;
            const std::string digits = s.substr(i + 1, close - i - 1);
            // Nine digits at most keep the number within what std::stoul can return in Member, so
            // a longer index fails here instead of throwing there.
            if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return false;
            out.push_back("[" + digits + "]");
            i = close;
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return !out.empty();
}

// Walks into the value by pointer and copies only what it ends on. A name needs an object that has
// it, "[n]" an array longer than n; the first step that does not fit gives null, and with no
// members the whole value comes back.
json Member(const json& value, const std::vector<std::string>& members) {
    const json* v = &value;
    for (auto& m : members) {
        if (m[0] == '[') {
            const size_t i = std::stoul(m.substr(1, m.size() - 2));
            if (!v->is_array() || i >= v->size()) return nullptr;
            v = &(*v)[i];
        } else {
            if (!v->is_object() || !v->contains(m)) return nullptr;
            v = &(*v)[m];
        }
    }
    return *v;
}

json Vec3(const platform::Vector3& v) { return json::array({v.x, v.y, v.z}); }

// The active scene is asked first, so its object hides a persistent one with the same path.
platform::Object* FindObject(const std::string& path) {
    if (platform::Scene* s = platform::SceneManager::ActiveScene())
        if (platform::Object* o = s->FindPath(path)) return o;
    return platform::SceneManager::Persistent().FindPath(path);
}
}  // namespace

// Every early return but the one for a lone name leaves valid_ false, and Read and Problem test it
// before using the other parts. The last colon ends the object path, so the path may contain
// colons itself: "Panel 1:Panel.frameRect" gives the path "Panel 1", head_ "Panel" and field_
// "frameRect".
Watch::Watch(std::string spec) : spec_(std::move(spec)) {
    std::string rest = spec_;
    if (const size_t colon = spec_.rfind(':'); colon != std::string::npos) {
        objectPath_ = spec_.substr(0, colon);
        rest = spec_.substr(colon + 1);
        if (objectPath_.empty()) return;
    }
    std::vector<std::string> parts;
    if (!SplitPath(rest, parts) || parts[0][0] == '[') return;
    head_ = parts[0];
    if (parts.size() == 1) {
        // A lone name is accepted only for an object's two activity flags. field_ then stays
        // empty, which is how Read and Problem recognise them.
        valid_ = !objectPath_.empty() && (head_ == "activeSelf" || head_ == "activeInHierarchy");
        return;
    }
    if (parts[1][0] == '[') return;
    field_ = parts[1];
    members_.assign(parts.begin() + 2, parts.end());
    valid_ = true;
}

json Watch::Read() const {
    if (!valid_) return nullptr;
    if (objectPath_.empty()) {
        const platform::FieldTable* table = platform::GlobalRegistry::Find(head_);
        if (!table || !table->Find(field_)) return nullptr;
        // A process-wide record has no instance to read from, hence the null object.
        return Member(table->FieldToJson(nullptr, field_), members_);
    }
    platform::Object* o = FindObject(objectPath_);
    if (!o) return nullptr;
    if (field_.empty()) return head_ == "activeSelf" ? o->activeSelf() : o->activeInHierarchy();
    if (head_ == "Transform") {
        const platform::Transform& t = o->transform;
        json v;
        if (field_ == "position") v = Vec3(t.position());
        else if (field_ == "localPosition") v = Vec3(t.localPosition);
        else if (field_ == "eulerAngles") v = Vec3(t.eulerAngles());
        else if (field_ == "localEulerAngles") v = Vec3(t.localEulerAngles());
        else if (field_ == "localScale") v = Vec3(t.localScale);
        else return nullptr;
        return Member(v, members_);
    }
    if (head_ == "RectTransform") {
        const platform::FieldTable& table = platform::RectTransform::Fields();
        if (!o->rect || !table.Find(field_)) return nullptr;
        return Member(table.FieldToJson(&*o->rect, field_), members_);
    }
    for (auto& c : o->components()) {
        const platform::ComponentType* type = c->type();
        if (!type || type->name() != head_) continue;
        // The first component of that type decides: if its table lacks the field, the answer is
        // null without a look at later components.
        if (!type->fields().Find(field_)) return nullptr;
        return Member(type->fields().FieldToJson(type->Self(c.get()), field_), members_);
    }
    return nullptr;
}

std::string Watch::Problem() const {
    if (!valid_)
        return "expected Type.field or Object/Path:Component.field (or Object/Path:activeSelf), got \"" + spec_ + "\"";
    if (objectPath_.empty()) {
        const platform::FieldTable* table = platform::GlobalRegistry::Find(head_);
        std::vector<std::string> names;
        for (const platform::FieldTable* t : platform::GlobalRegistry::All()) names.push_back(t->typeName());
        if (!table) return "no process-wide record \"" + head_ + "\"" + platform::DidYouMean(head_, names);
        if (!table->Find(field_)) return FieldProblem(*table);
        return {};
    }
    if (field_.empty()) return {};
    if (head_ == "Transform") {
        // These names must match the ones Read compares, or a field that can be read would be
        // reported as unknown.
        const std::vector<std::string> fields = {"position", "localPosition", "eulerAngles", "localEulerAngles",
                                                 "localScale"};
        if (std::find(fields.begin(), fields.end(), field_) == fields.end())
            return "Transform has no field \"" + field_ + "\"" + platform::DidYouMean(field_, fields);
        return {};
    }
    // Not a component: canvas objects carry it in place of their transform.
    if (head_ == "RectTransform") {
        const platform::FieldTable& table = platform::RectTransform::Fields();
        return table.Find(field_) ? std::string() : FieldProblem(table);
    }
    const platform::ComponentType* type = platform::ComponentRegistry::Find(head_);
    if (!type) {
        std::vector<std::string> names;
        for (const platform::ComponentType* t : platform::ComponentRegistry::All()) names.push_back(t->name());
        return "no component type \"" + head_ + "\"" + platform::DidYouMean(head_, names);
    }
    if (!type->fields().Find(field_)) return FieldProblem(type->fields());
    return {};
}

std::string Watch::FieldProblem(const platform::FieldTable& table) const {
    std::vector<std::string> names;
    for (const platform::Field& f : table.fields()) names.push_back(f.name);
    return table.typeName() + " has no field \"" + field_ + "\"" + platform::DidYouMean(field_, names);
}

}  // namespace cli
