/*
 * Turns content nodes into C++ values and values into JSON, with one TypeInfo object for each
 * type. FieldTable::Load walks a mapping and hands each value to its field's type; lists, records
 * and optionals pass their parts on until a scalar loader is reached. A failure is reported to the
 * LoadContext and returned as false while neighbouring values go on loading, so one pass can
 * report many errors. Object references are only queued here and are assigned when the context
 * resolves them, so their storage must not move before then.
 */
#include "platform/reflect/ValueTypes.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/reflect/ContentChecks.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/Registry.h"
#include "platform/reflect/NearestName.h"
#include "platform/base/InsideFolder.h"

namespace platform {
namespace {

using nlohmann::json;

// A value written as `#...` unquoted is a comment to YAML, and the field reads as nothing.
std::string CommentHint(const ContentNode& node) {
    // Only the first word of the comment is quoted back, up to a space or tab; with neither in it,
    // the whole comment is used.
    const std::string_view comment = node.CommentAfter();
    if (comment.empty()) return {};
    const std::string written(comment.substr(0, comment.find_first_of(" \t")));
    return ": `#` starts a YAML comment, so " + written + " was read as one; quote it: \"" + written + "\"";
}

// Returns false in every case, so that a loader can report and fail in one return statement.
bool Mismatch(const ContentNode& node, LoadContext& ctx, const FieldPath& field, const std::string& expected) {
    ctx.Error(node, field, "expected " + expected + ", got " + ShownInError(node) + CommentHint(node));
    return false;
}

bool ParseDouble(const ContentNode& node, double& out) {
    if (!node.IsScalar()) return false;
    const std::string_view s = node.Scalar();
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(node.CStr(), &end);
    // The number must use up the whole text, so "12px" fails. strtod itself accepts "inf" and
    // "nan", hence the separate test for finite values; errno catches numbers out of range, such
    // as 1e999.
    if (end != node.CStr() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool LoadFloat(const ContentNode& node, float& out, LoadContext& ctx, const FieldPath& field) {
    double v;
    // The bound lies just under the largest float, so the cast below cannot overflow. 3.5e38 is a
    // valid double but is refused here.
    if (!ParseDouble(node, v) || std::abs(v) > 3.0e38) return Mismatch(node, ctx, field, "a finite number");
    out = static_cast<float>(v);
    return true;
}

// JSON has no way to write NaN or infinity, so they become null.
json FloatJson(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }

// Adapts a typed loader and writer to the untyped TypeInfo interface. Both functions and the
// description are template arguments, so the object itself holds no state.
template <class T, const char* Desc, bool (*LoadFn)(const ContentNode&, T&, LoadContext&, const FieldPath&),
          json (*ToJsonFn)(const T&)>
class Scalar final : public TypeInfo {
public:
    std::string Describe() const override { return Desc; }
    bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const override {
        // The loader works on a copy, so one that fails after changing its output leaves the real
        // value as it was. LoadImageAsset depends on this: it has already filled in the path when
        // the image check refuses it.
        T tmp = *static_cast<T*>(value);
        if (!LoadFn(node, tmp, ctx, field)) return false;
        *static_cast<T*>(value) = std::move(tmp);
        return true;
    }
    json ToJson(const void* value) const override { return ToJsonFn(*static_cast<const T*>(value)); }
};

// ---- loaders -------------------------------------------------------------------------------------

bool LoadBool(const ContentNode& n, bool& out, LoadContext& ctx, const FieldPath& f) {
    if (n.IsScalar()) {
        const std::string_view s = n.Scalar();
        // The comma expression assigns the value and then returns true for success. Only these
        // spellings count, so "yes" and "1" are mismatches.
        if (s == "true" || s == "True" || s == "TRUE") return out = true, true;
        if (s == "false" || s == "False" || s == "FALSE") return out = false, true;
    }
    return Mismatch(n, ctx, f, "true or false");
}

// Parses as long long first and then checks the range of I, so 3000000000 is refused for a 32-bit
// int instead of wrapping. Base 10 is fixed: "010" is ten, and "1.5" fails because parsing stops
// at the point.
template <class I>
bool LoadInteger(const ContentNode& n, I& out, LoadContext& ctx, const FieldPath& f) {
    if (n.IsScalar()) {
        const std::string_view s = n.Scalar();
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(n.CStr(), &end, 10);
        if (!s.empty() && end == n.CStr() + s.size() && errno != ERANGE && v >= std::numeric_limits<I>::min() &&
            v <= std::numeric_limits<I>::max()) {
            out = static_cast<I>(v);
            return true;
        }
    }
    return Mismatch(n, ctx, f, "a whole number");
}
bool LoadInt(const ContentNode& n, int& out, LoadContext& ctx, const FieldPath& f) { return LoadInteger(n, out, ctx, f); }
bool LoadLong(const ContentNode& n, long& out, LoadContext& ctx, const FieldPath& f) { return LoadInteger(n, out, ctx, f); }

bool LoadFloatField(const ContentNode& n, float& out, LoadContext& ctx, const FieldPath& f) {
    return LoadFloat(n, out, ctx, f);
}
bool LoadDouble(const ContentNode& n, double& out, LoadContext& ctx, const FieldPath& f) {
    double v;
    if (!ParseDouble(n, v)) return Mismatch(n, ctx, f, "a finite number");
    out = v;
    return true;
}
bool LoadString(const ContentNode& n, std::string& out, LoadContext& ctx, const FieldPath& f) {
    if (n.IsScalar()) return out = n.Scalar(), true;
    // A field left blank reads as empty text, not as an error.
    if (n.IsNull()) return out.clear(), true;
    return Mismatch(n, ctx, f, "text");
}

// Reads a list of exactly count numbers; count may be at most 4, the size of tmp. An error in one
// element is reported at that element's position, and out is written only once they have all been
// read.
bool LoadFloats(const ContentNode& n, float* out, size_t count, LoadContext& ctx, const FieldPath& f,
                const char* what) {
    if (!n.IsSequence() || n.size() != count) return Mismatch(n, ctx, f, what);
    float tmp[4];
    for (size_t i = 0; i < count; ++i) {
        double v;
        if (!ParseDouble(n[i], v) || std::abs(v) > 3.0e38) return Mismatch(n[i], ctx, f, what);
        tmp[i] = static_cast<float>(v);
    }
    for (size_t i = 0; i < count; ++i) out[i] = tmp[i];
    return true;
}
bool LoadVec2(const ContentNode& n, Vector2& out, LoadContext& ctx, const FieldPath& f) {
    // Writes through the address of x, so the members must be floats laid out one after another in
    // the order of the list. The other vector loaders rely on the same layout.
    return LoadFloats(n, &out.x, 2, ctx, f, "[x, y]");
}
bool LoadVec3(const ContentNode& n, Vector3& out, LoadContext& ctx, const FieldPath& f) {
    return LoadFloats(n, &out.x, 3, ctx, f, "[x, y, z]");
}
bool LoadVec4(const ContentNode& n, Vector4& out, LoadContext& ctx, const FieldPath& f) {
    return LoadFloats(n, &out.x, 4, ctx, f, "[x, y, z, w]");
}
bool LoadRect(const ContentNode& n, Rect& out, LoadContext& ctx, const FieldPath& f) {
    // Goes through a local array and sets the members in order, so it does not depend on how Rect
    // is laid out.
    float v[4];
    if (!LoadFloats(n, v, 4, ctx, f, "[x, y, width, height]")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Returns -1 for a character that is not a hex digit; the caller must check before combining
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts hex text or a list of three or four channels, with alpha 1 when it is left out. Lists in
// 0..255 are recognised only to give a more helpful error; they are never converted silently.
bool LoadColor(const ContentNode& n, Color& out, LoadContext& ctx, const FieldPath& f) {
    const char* const what = "a colour: [r, g, b, a] in 0..1, \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (n.IsScalar()) {
        const std::string_view s = n.Scalar();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {0, 0, 0, 1};
            // Each step takes the two digits after position i, and i / 2 is the channel. "#FF8000"
            // gives 255, 128 and 0, so 1, about 0.502 and 0, and alpha keeps its 1.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) return Mismatch(n, ctx, f, what);
                ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            out = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        return Mismatch(n, ctx, f, what);
    }
    if (n.IsSequence() && (n.size() == 3 || n.size() == 4)) {
        float ch[4] = {0, 0, 0, 1};
        double read[4] = {0, 0, 0, 1};
        bool numbers = true;
        // Once one element fails to parse, the rest are not tried; the strict loop further down
        // then reports the element at fault.
        for (size_t i = 0; i < n.size(); ++i) numbers = numbers && ParseDouble(n[i], read[i]);
        if (numbers) {
            // Channels written in 0..255, as paint programs show them: the converted value in the message.
            size_t over = n.size();
            bool bytes = true;
            for (size_t i = 0; i < n.size(); ++i) {
                // over becomes the index of the first channel above 1 and stays at n.size() when
                // there is none.
                if (read[i] > 1.0 && over == n.size()) over = i;
                bytes = bytes && read[i] >= 0.0 && read[i] <= 255.0;
            }
            // For [255, 128, 0, 0.5] the message suggests [1, 0.502, 0, 0.5]: the first three are
            // divided by 255 and the alpha is kept. A list such as [300, 0, 0] does not fit 0..255
            // either and gets the general message below.
            if (over < n.size() && bytes) {
                // An alpha of 1 or less beside channels in 0..255 is already in 0..1.
                const bool alphaKept = n.size() == 4 && read[3] <= 1.0;
                std::string converted = "[";
                for (size_t i = 0; i < n.size(); ++i) {
                    const double v = i == 3 && alphaKept ? read[i] : read[i] / 255.0;
                    char buf[32];
                    std::snprintf(buf, sizeof buf, "%.3g", v);
                    converted += (i ? ", " : "") + std::string(buf);
                }
                converted += "]";
                std::string written = "[";
                for (size_t i = 0; i < n.size(); ++i) written += (i ? ", " : "") + std::string(n[i].Scalar());
                written += "]";
                ctx.Error(n[over], f, "expected a colour with channels in 0..1, got " + written +
                                          ", which reads as 0..255: divide the channels by 255: " + converted);
                return false;
            }
        }
        // Reached when the list does not look like 0..255 channels; stops at the first element
        // that is not a number from 0 to 1.
        for (size_t i = 0; i < n.size(); ++i) {
            double v;
            if (!ParseDouble(n[i], v) || v < 0.0 || v > 1.0) return Mismatch(n[i], ctx, f, what);
            ch[i] = static_cast<float>(v);
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    return Mismatch(n, ctx, f, what);
}

bool LoadAsset(const ContentNode& n, Asset& out, LoadContext& ctx, const FieldPath& f) {
    // Null or empty text clears the asset and succeeds, so content can unset a default.
    if (n.IsNull() || (n.IsScalar() && n.Scalar().empty())) {
        out = {};
        return true;
    }
    if (!n.IsScalar()) return Mismatch(n, ctx, f, "an asset path relative to the comic folder");
    const std::string s(n.Scalar());
    using Problem = FolderFile::Problem;
    // Reading s[0] is valid because empty text has already returned. A leading backslash is
    // classed as an absolute path here, before the folder lookup is asked.
    const FolderFile file = s[0] == '\\' ? FolderFile{{}, Problem::Absolute, ""} : ResolveInsideFolder(ctx.comicRoot, s);
    const std::string quoted = "\"" + s + "\"";
    switch (file.kind) {
        case Problem::None:
            // The path is kept as written, for messages and JSON, beside the resolved one that is
            // used to open the file.
            out.path = s;
            out.resolved = file.resolved;
            return true;
        case Problem::Absolute:
            ctx.Error(n, f, "expected an asset path relative to the comic folder, got the absolute path " + quoted);
            break;
        case Problem::LeavesFolder:
            ctx.Error(n, f, "expected an asset path inside the comic folder, got " + quoted + ", which leaves it");
            break;
        case Problem::Missing:
            ctx.Error(n, f, "expected an existing asset, but " + quoted + " is missing");
            break;
        case Problem::Unresolved:
            ctx.Error(n, f, "expected a readable asset, but " + quoted + " cannot be resolved");
            break;
        case Problem::LeadsOutside:
            ctx.Error(n, f, "expected an asset path inside the comic folder, got " + quoted + ", which leads outside it");
            break;
        case Problem::NotRegular:
            // A FIFO or a device would block or never end when read.
            ctx.Error(n, f, "expected an asset file, but " + quoted + " is not a regular file");
            break;
    }
    return false;
}

// Holds the one check shared by the whole process. It starts out empty, and then images are
// accepted on the asset rules alone.
ImageCheck& InstalledImageCheck() {
    static ImageCheck check;
    return check;
}

bool LoadImageAsset(const ContentNode& n, ImageAsset& out, LoadContext& ctx, const FieldPath& f) {
    if (!LoadAsset(n, out, ctx, f)) return false;
    const ImageCheck& check = InstalledImageCheck();
    if (out.empty() || !check) return true;
    // The check returns nothing for a good image, or the words that finish the sentence "expected
    // an image, but NAME ...".
    if (auto problem = check(out.resolved)) {
        ctx.Error(n, f, "expected an image, but \"" + out.path + "\" " + *problem);
        return false;
    }
    return true;
}

// ---- JSON ----------------------------------------------------------------------------------------

json BoolJson(const bool& v) { return v; }
json IntJson(const int& v) { return v; }
json LongJson(const long& v) { return v; }
json FloatJsonF(const float& v) { return FloatJson(v); }
json DoubleJson(const double& v) { return FloatJson(v); }
json StringJson(const std::string& v) { return v; }
json Vec2Json(const Vector2& v) { return json::array({FloatJson(v.x), FloatJson(v.y)}); }
json Vec3Json(const Vector3& v) { return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }
json Vec4Json(const Vector4& v) { return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)}); }
json ColorJson(const Color& c) { return json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)}); }
json RectJson(const Rect& r) {
    return json::array({FloatJson(r.x), FloatJson(r.y), FloatJson(r.width), FloatJson(r.height)});
}
// An empty asset is written as null, which LoadAsset reads back as an empty asset.
json AssetJson(const Asset& a) { return a.path.empty() ? json(nullptr) : json(a.path); }
json ImageAssetJson(const ImageAsset& a) { return AssetJson(a); }

// These are named arrays because a string literal cannot be a template argument; Scalar needs an
// object with a fixed address.
constexpr char kBool[] = "true or false";
constexpr char kInt[] = "a whole number";
constexpr char kFloat[] = "a number";
constexpr char kString[] = "text";
constexpr char kVec2[] = "[x, y]";
constexpr char kVec3[] = "[x, y, z]";
constexpr char kVec4[] = "[x, y, z, w]";
constexpr char kColor[] = "a colour";
constexpr char kRect[] = "[x, y, width, height]";
constexpr char kAsset[] = "an asset path";
constexpr char kImageAsset[] = "an image path (PNG, JPEG or SVG)";

}  // namespace

// Each specialisation returns one static object, made on first use. Code elsewhere compares these
// addresses to recognise a type, so a specialisation must not return a different object from call
// to call.
template <> const TypeInfo& TypeOf<bool>() { static const Scalar<bool, kBool, LoadBool, BoolJson> t; return t; }
template <> const TypeInfo& TypeOf<int>() { static const Scalar<int, kInt, LoadInt, IntJson> t; return t; }
template <> const TypeInfo& TypeOf<long>() { static const Scalar<long, kInt, LoadLong, LongJson> t; return t; }
template <> const TypeInfo& TypeOf<float>() { static const Scalar<float, kFloat, LoadFloatField, FloatJsonF> t; return t; }
template <> const TypeInfo& TypeOf<double>() { static const Scalar<double, kFloat, LoadDouble, DoubleJson> t; return t; }
template <> const TypeInfo& TypeOf<std::string>() { static const Scalar<std::string, kString, LoadString, StringJson> t; return t; }
template <> const TypeInfo& TypeOf<Vector2>() { static const Scalar<Vector2, kVec2, LoadVec2, Vec2Json> t; return t; }
template <> const TypeInfo& TypeOf<Vector3>() { static const Scalar<Vector3, kVec3, LoadVec3, Vec3Json> t; return t; }
template <> const TypeInfo& TypeOf<Vector4>() { static const Scalar<Vector4, kVec4, LoadVec4, Vec4Json> t; return t; }
template <> const TypeInfo& TypeOf<Color>() { static const Scalar<Color, kColor, LoadColor, ColorJson> t; return t; }
template <> const TypeInfo& TypeOf<Rect>() { static const Scalar<Rect, kRect, LoadRect, RectJson> t; return t; }
template <> const TypeInfo& TypeOf<Asset>() { static const Scalar<Asset, kAsset, LoadAsset, AssetJson> t; return t; }
template <> const TypeInfo& TypeOf<ImageAsset>() {
    static const Scalar<ImageAsset, kImageAsset, LoadImageAsset, ImageAssetJson> t;
    return t;
}

// Affects images loaded from now on; passing an empty function switches the check off.
void SetImageCheck(ImageCheck check) { InstalledImageCheck() = std::move(check); }

// ---- generic kinds -------------------------------------------------------------------------------

EnumType::EnumType(std::string name, size_t size, std::vector<std::pair<std::string, long long>> values)
    : name_(std::move(name)), size_(size), values_(std::move(values)) {}

std::string EnumType::Describe() const {
    std::string out = "one of ";
    for (size_t i = 0; i < values_.size(); ++i) out += (i ? ", " : "") + values_[i].first;
    return out;
}

namespace {
// Reads the enum through a signed integer of the same width, so negative values survive. Sizes
// other than 1, 2 and 8 are treated as 4 bytes, so size has to be the real size of the enum.
long long ReadEnum(const void* p, size_t size) {
    switch (size) {
        case 1: return *static_cast<const int8_t*>(p);
        case 2: return *static_cast<const int16_t*>(p);
        case 8: return *static_cast<const int64_t*>(p);
        default: return *static_cast<const int32_t*>(p);
    }
}
void WriteEnum(void* p, size_t size, long long v) {
    switch (size) {
        case 1: *static_cast<int8_t*>(p) = static_cast<int8_t>(v); break;
        case 2: *static_cast<int16_t*>(p) = static_cast<int16_t>(v); break;
        case 8: *static_cast<int64_t*>(p) = v; break;
        default: *static_cast<int32_t*>(p) = static_cast<int32_t>(v); break;
    }
}
}  // namespace

bool EnumType::Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const {
    // Names must match exactly, including case. Suggestions ignore case, so "left" for a value
    // named "Left" is an error that offers "Left".
    if (node.IsScalar())
        for (auto& [name, v] : values_)
            if (name == node.Scalar()) {
                WriteEnum(value, size_, v);
                return true;
            }
    std::vector<std::string> names;
    for (auto& [name, _] : values_) names.push_back(name);
    ctx.Error(node, field, "expected " + Describe() + ", got " + ShownInError(node) +
                               (node.IsScalar() ? DidYouMean(node.Scalar(), names) : std::string()));
    return false;
}

json EnumType::ToJson(const void* value) const {
    const long long v = ReadEnum(value, size_);
    // When two names share a value the first one listed is written; a value without a name is
    // written as its number.
    for (auto& [name, val] : values_)
        if (val == v) return name;
    return v;
}

std::string ListType::Describe() const { return "a list of " + element_.Describe(); }

bool ListType::Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const {
    // A null node means an empty list, so it also removes elements the list had by default.
    if (node.IsNull()) {
        ops_.resize(value, 0);
        return true;
    }
    if (!node.IsSequence()) return Mismatch(node, ctx, field, Describe());
    // Lists and records share this counter, which bounds the recursion on deeply nested content:
    // level 64 loads and level 65 is an error. Each way out must undo the increment, or later
    // siblings would start too deep.
    if (++ctx.depth > LoadContext::kMaxDepth) {
        --ctx.depth;
        ctx.Error(node, field, "expected at most " + std::to_string(LoadContext::kMaxDepth) + " levels of nesting");
        return false;
    }
    // The size is set once, before any element loads. A reference inside an element queues its own
    // address, and growing the list step by step could move elements that are already queued.
    ops_.resize(value, node.size());
    bool ok = true;
    for (size_t i = 0; i < node.size(); ++i)
        ok &= element_.Load(node[i], ops_.at(value, i), ctx, FieldPath(field, i));
    --ctx.depth;
    return ok;
}

json ListType::ToJson(const void* value) const {
    json out = json::array();
    const size_t n = ops_.size(value);
    for (size_t i = 0; i < n; ++i) out.push_back(element_.ToJson(ops_.at(const_cast<void*>(value), i)));
    return out;
}

std::string RecordType::Describe() const { return "a " + table_.typeName() + " mapping"; }

// The guard sits here and not in FieldTable::Load because a record nested in another is reached
// through its RecordType.
bool RecordType::Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const {
    if (++ctx.depth > LoadContext::kMaxDepth) {
        --ctx.depth;
        ctx.Error(node, field, "expected at most " + std::to_string(LoadContext::kMaxDepth) + " levels of nesting");
        return false;
    }
    const bool ok = table_.Load(node, value, ctx, field);
    --ctx.depth;
    return ok;
}

json RecordType::ToJson(const void* value) const { return table_.ToJson(value); }

// The stored callback fills in the JSON of the record's defaults.
json RecordType::Defaults() const {
    json out;
    defaults_(out);
    return out;
}

// Returning through a reference lets a caller compile with only the forward declaration of json.
void WriteRecordJson(const FieldTable& table, const void* record, json& out) { out = table.ToJson(record); }

std::string OptionalType::Describe() const { return element_.Describe() + ", or null"; }

bool OptionalType::Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const {
    // Null drops the held value; other nodes go to the stored operation along with the element
    // type, which does the parsing.
    if (node.IsNull()) {
        ops_.clear(value);
        return true;
    }
    return ops_.load(element_, node, value, ctx, field);
}

json OptionalType::ToJson(const void* value) const {
    const void* v = ops_.get(value);
    return v ? element_.ToJson(v) : json(nullptr);
}

std::string RefType::Describe() const {
    // Without a component type the fixed text is used. Otherwise the article follows the first
    // letter, and only capital vowels count: "an Image", "a Panel".
    if (!ops_.component) return what_;
    const std::string& name = ops_.component().name();
    const bool vowel = !name.empty() && std::string_view("AEIOU").find(name[0]) != std::string_view::npos;
    return std::string("a path to an object with ") + (vowel ? "an " : "a ") + name;
}

// True means the reference was cleared or queued, not that its target exists. A wrong path or a
// missing component shows up only when the context resolves references.
bool RefType::Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const {
    if (node.IsNull() || (node.IsScalar() && node.Scalar().empty())) {
        ops_.assign(value, nullptr);
        return true;
    }
    if (!node.IsScalar()) return Mismatch(node, ctx, field, Describe());
    // The callback copies the assign function and the raw address of the value, so the value must
    // stay alive and in place until references are resolved.
    auto assign = ops_.assign;
    ctx.Defer(node, field, std::string(node.Scalar()), Describe(), [assign, value](Object* o) { return assign(value, o); });
    return true;
}

json RefType::ToJson(const void* value) const {
    Object* o = ops_.target(value);
    return o ? json(o->path()) : json(nullptr);
}

// ---- field tables --------------------------------------------------------------------------------

FieldTable::FieldTable(std::string typeName, std::vector<Field> fields)
    : typeName_(std::move(typeName)), fields_(std::move(fields)) {}

std::vector<std::string> FieldTable::AuthoredNames() const {
    std::vector<std::string> out;
    for (auto& f : fields_)
        if (f.role == FieldRole::Authored) out.push_back(f.name);
    return out;
}

// Finds fields of every role, and the first wins if a name occurs twice. The pointer is valid as
// long as the table is.
const Field* FieldTable::Find(std::string_view name) const {
    for (auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

bool FieldTable::Load(const ContentNode& map, void* self, LoadContext& ctx, const FieldPath& field) const {
    // An empty mapping leaves the fields as they are and returns before the content checks run.
    if (map.IsNull()) return true;
    if (!map.IsMap()) return Mismatch(map, ctx, field, "a " + typeName_ + " mapping");
    bool ok = true;
    for (const auto [key, value] : map) {
        const std::string_view name = key.Scalar();
        const FieldPath path(field, name);
        // A key that is a list or mapping cannot name a field and is reported as unknown.
        const Field* f = key.IsScalar() ? Find(name) : nullptr;
        if (!f) {
            const std::vector<std::string> authored = AuthoredNames();
            std::string known;
            for (size_t i = 0; i < authored.size(); ++i) known += (i ? ", " : "") + authored[i];
            const std::string near = DidYouMean(name, authored);
            // The suggestion brings its own comma and question mark, so a full stop is added only
            // when there is none. Only authored names are offered, although Find accepts the
            // others too.
            ctx.Error(key, path, "expected a field of " + typeName_ + ", got unknown field " + ShownInError(key) +
                                      (near.empty() ? "." : near) +
                                      (known.empty() ? " It has no fields to set" : " Its fields: " + known));
            ok = false;
            continue;
        }
        // A failed field does not end the loop, and fields the mapping leaves out keep their
        // current values.
        ok &= f->type->Load(value, f->access(self), ctx, path);
    }
    CheckContext check(map, ctx, field);
    // The checks run after the whole mapping is read, so they can compare fields with each other.
    // They run even if some fields failed, and the returned result does not reflect what they
    // find.
    ContentChecks::Run(typeName_, self, check);
    return ok;
}

json FieldTable::ToJson(const void* self) const {
    json out = json::object();
    // Writes fields of every role. The const_cast is there because accessors take a plain void*;
    // the value is only read. The json object sorts its keys, so the output is not in table order.
    for (auto& f : fields_) out[f.name] = f.type->ToJson(f.access(const_cast<void*>(self)));
    return out;
}

json FieldTable::FieldToJson(const void* self, const std::string& name) const {
    const Field* f = Find(name);
    // Null can mean an unknown name or a field whose own value is written as null; a caller that
    // must tell them apart should use Find.
    return f ? f->type->ToJson(f->access(const_cast<void*>(self))) : json(nullptr);
}

}  // namespace platform
