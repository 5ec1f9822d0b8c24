#pragma once
// Text style sets: a content asset (styles/<name>.yaml) of label styles that text elements and captions
// take their font, size, style, colour, alignment and padding from.
//
//   label:  { font: Comic Neue, fontSize: 36, fontStyle: Bold, normalTextColor: "#101010",
//             alignment: MiddleCenter, padding: { left: 10, right: 10, top: 6, bottom: 6 } }
//   styles:
//     - { name: Title, font: DejaVu Sans, fontSize: 48, alignment: UpperCenter }
//
// A field that names a set (`skin: styles/captions.yaml`) has the type TextStyleSetRef: the set is read
// when the field is, so errors in it are reported with the style file's name, line and field.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/reflect/ValueTypes.h"
#include "platform/ui/layout/UiTypes.h"

namespace platform {

struct ContentError;

struct TextStyle {
    std::string name;
    std::string font;  // as Text::font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Color normalTextColor{0, 0, 0, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    RectOffset padding;
    static const FieldTable& Fields();
};

struct TextStyleSet {
    TextStyle label;
    std::vector<TextStyle> styles;
    static const FieldTable& Fields();

    // The style of this name ("" or "label": the label style); null when there is none.
    const TextStyle* Find(const std::string& name) const;

    // Reads a style set file; shared by path. Errors go to `errors` (file, line, field); the set keeps the
    // defaults of what failed. Null only when the file cannot be read at all.
    static std::shared_ptr<const TextStyleSet> Load(const std::filesystem::path& file, const std::filesystem::path& comicRoot,
                                                    std::vector<ContentError>& errors);
    // The same for text in memory (not cached); `name` stands for the file in messages.
    static std::shared_ptr<const TextStyleSet> ParseText(const std::string& text, const std::string& name,
                                                         const std::filesystem::path& comicRoot,
                                                         std::vector<ContentError>& errors);
    static void ClearCache();
};

// A content field naming a style set.
struct TextStyleSetRef {
    std::string path;  // as written, relative to the comic folder
    std::shared_ptr<const TextStyleSet> set;
    explicit operator bool() const { return set != nullptr; }
    const TextStyleSet* operator->() const { return set.get(); }
    const TextStyleSet& operator*() const { return *set; }
};
template <>
const TypeInfo& TypeOf<TextStyleSetRef>();

}  // namespace platform
