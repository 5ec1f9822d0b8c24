#include "main/FieldsCommand.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/Comic.h"
#include "platform/reflect/Registry.h"
#include "platform/reflect/ValueTypes.h"

namespace cli {
namespace {

using nlohmann::json;

std::string Anchor(const std::string& name) {
    std::string out;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const platform::RecordType* AsRecord(const platform::TypeInfo& t) { return dynamic_cast<const platform::RecordType*>(&t); }

// The record a field holds, directly, in a list or as an optional value; null for other kinds.
const platform::RecordType* HeldRecord(const platform::TypeInfo& t) {
    if (auto* r = AsRecord(t)) return r;
    if (auto* l = dynamic_cast<const platform::ListType*>(&t)) return HeldRecord(l->element());
    if (auto* o = dynamic_cast<const platform::OptionalType*>(&t)) return HeldRecord(o->element());
    return nullptr;
}

std::string TypeText(const platform::TypeInfo& t) {
    if (auto* r = AsRecord(t)) return "[" + r->table().typeName() + "](#" + Anchor(r->table().typeName()) + ")";
    if (auto* l = dynamic_cast<const platform::ListType*>(&t)) return "list of " + TypeText(l->element());
    if (auto* o = dynamic_cast<const platform::OptionalType*>(&t)) return TypeText(o->element()) + ", or null";
    std::string d = t.Describe();
    if (d.rfind("a ", 0) == 0) d = d.substr(2);
    else if (d.rfind("an ", 0) == 0) d = d.substr(3);
    return d;
}

std::string Cell(std::string text) {
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

// Values as an author writes them: 0.3 rather than the float's 0.30000001192092896.
std::string ValueText(const json& v) {
    if (v.is_number_float()) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v.get<double>()));
        return ec == std::errc() ? std::string(buf, end) : v.dump();
    }
    if (v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + ValueText(v[i]);
        return out + "]";
    }
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto& [k, item] : v.items()) {
            out += (first ? "" : ", ") + k + ": " + ValueText(item);
            first = false;
        }
        return out + "}";
    }
    return v.dump();
}

// The same, with records' fields in their table's order (top, right, bottom, left rather than sorted).
std::string TypedValueText(const platform::TypeInfo& t, const json& v) {
    if (auto* r = AsRecord(t); r && v.is_object()) {
        std::string out = "{";
        for (const platform::Field& f : r->table().fields()) {
            if (f.role != platform::FieldRole::Authored || !v.contains(f.name)) continue;
            out += (out.size() > 1 ? ", " : "") + f.name + ": " + TypedValueText(*f.type, v[f.name]);
        }
        return out + "}";
    }
    if (auto* l = dynamic_cast<const platform::ListType*>(&t); l && v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + TypedValueText(l->element(), v[i]);
        return out + "]";
    }
    if (auto* o = dynamic_cast<const platform::OptionalType*>(&t); o && !v.is_null()) return TypedValueText(o->element(), v);
    return ValueText(v);
}

std::string DefaultText(const platform::Field& f, const json& defaults) {
    if (!defaults.is_object() || !defaults.contains(f.name)) return "";
    return "`" + Cell(TypedValueText(*f.type, defaults[f.name])) + "`";
}

// One table of a type's authored fields, then the names of what the reader computes.
void WriteTable(std::ostream& out, const platform::FieldTable& table, const json& defaults) {
    bool any = false;
    std::vector<std::string> outputs;
    for (const platform::Field& f : table.fields()) {
        if (f.role == platform::FieldRole::Output) outputs.push_back(f.name);
        if (f.role != platform::FieldRole::Authored) continue;
        if (!any) out << "| field | value | default |\n|---|---|---|\n";
        any = true;
        out << "| `" << f.name << "` | " << Cell(TypeText(*f.type)) << " | " << DefaultText(f, defaults) << " |\n";
    }
    if (table.fields().empty())
        out << "No fields: adding the component is all it takes.\n";
    else if (!any)
        out << "Nothing to set: the reader fills its fields in.\n";
    if (!outputs.empty()) {
        out << "\nComputed by the reader (for `--watch`, not for content): ";
        for (size_t i = 0; i < outputs.size(); ++i) out << (i ? ", " : "") << "`" << outputs[i] << "`";
        out << ".\n";
    }
    out << "\n";
}

// Records an authored field leads to, transitively, by name.
void CollectRecords(const platform::FieldTable& table, std::map<std::string, const platform::RecordType*>& found) {
    for (const platform::Field& f : table.fields()) {
        if (f.role != platform::FieldRole::Authored) continue;
        const platform::RecordType* r = HeldRecord(*f.type);
        if (!r || found.count(r->table().typeName())) continue;
        found[r->table().typeName()] = r;
        CollectRecords(r->table(), found);
    }
}

}  // namespace

std::string FieldReference() {
    std::ostringstream out;
    out << "# Field reference\n\n"
           "Generated from the reader's field tables by `folio fields docs/fields.md`; do not edit by hand (a test\n"
           "fails when this file and the tables disagree). How a comic is put together is in\n"
           "[authoring.md](authoring.md).\n\n"
           "Each table lists the fields content sets. Values are written as in section \"Values\" of authoring.md:\n"
           "numbers, `true`/`false`, text, `[x, y]`, colours as `[r, g, b, a]` or `\"#RRGGBB\"`, enumerations by value\n"
           "name, records as mappings, objects as paths from the scene root, assets as paths inside the comic folder.\n\n";

    out << "## comic.yaml\n\n";
    const platform::ComicInfo freshComic;
    WriteTable(out, platform::ComicInfo::Fields(), platform::ComicInfo::Fields().ToJson(&freshComic));

    std::vector<const platform::ComponentType*> types = platform::ComponentRegistry::All();
    std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    std::map<std::string, const platform::RecordType*> records;
    out << "## Components\n\n";
    for (const platform::ComponentType* t : types) {
        out << "### " << t->name() << "\n\n";
        auto fresh = t->Create();
        WriteTable(out, t->fields(), t->fields().ToJson(t->Self(fresh.get())));
        CollectRecords(t->fields(), records);
    }
    CollectRecords(platform::ComicInfo::Fields(), records);

    out << "## Records\n\nMappings that component fields hold (states, pages, connections).\n\n";
    for (auto& [name, r] : records) {
        out << "### " << name << "\n\n";
        WriteTable(out, r->table(), r->Defaults());
    }

    std::vector<const platform::FieldTable*> globals = platform::GlobalRegistry::All();
    std::sort(globals.begin(), globals.end(), [](auto* a, auto* b) { return a->typeName() < b->typeName(); });
    out << "## Process-wide values\n\nNot content: the reader's own state, which `--watch Type.field` traces.\n\n"
           "| record | fields |\n|---|---|\n";
    for (const platform::FieldTable* g : globals) {
        out << "| `" << g->typeName() << "` | ";
        for (size_t i = 0; i < g->fields().size(); ++i) out << (i ? ", " : "") << "`" << g->fields()[i].name << "`";
        out << " |\n";
    }
    return out.str();
}

int WriteFieldReference(const std::string& file) {
    const std::string text = FieldReference();
    if (file.empty() || file == "-") {
        std::cout << text;
        return 0;
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << text;
    f.close();
    if (!f) {
        std::cerr << "folio fields: cannot write " << file << "\n";
        return 1;
    }
    return 0;
}

}  // namespace cli
