#pragma once
// `folio fields [FILE]`: the field reference of every component type, content record and comic.yaml
// setting, generated from the field tables (docs/fields.md is its output). Written to FILE, or to
// standard output without one. Sorted by type name, so the output changes only when a table does.
#include <string>

namespace cli {
std::string FieldReference();
int WriteFieldReference(const std::string& file);
}  // namespace cli
