/*
 * Decides which uniforms the engine can set and finds the ones it cannot in GLSL text, without a
 * compiler. Two tables map type names and engine-set names to enums, and UniformRefusal turns a
 * mismatch into a message. RefusedUniforms splits the source into tokens, picks out the `uniform`
 * declarations and puts each declared name through that same rule. Preprocessor lines are dropped,
 * not evaluated, so declarations in both arms of an #if are checked.
 */
#include "platform/render/ShaderUniforms.h"

#include <array>
#include <cctype>
#include <utility>

namespace platform {
namespace {

// Read in both directions, by UniformTypeNamed and GlslTypeName. Keep the array length equal to
// the entries: a spare slot would hold a null name that the lookups compare against.
constexpr std::array<std::pair<const char*, UniformType>, 7> kTypes = {{
    {"float", UniformType::Float},
    {"vec2", UniformType::Vec2},
    {"vec3", UniformType::Vec3},
    {"vec4", UniformType::Vec4},
    {"mat4", UniformType::Mat4},
    {"int", UniformType::Int},
    {"sampler2D", UniformType::Sampler2D},
}};

// A new entry also needs a case in EngineUniformType, or its expected type falls through to Float.
constexpr std::array<std::pair<const char*, EngineUniform>, 8> kEngine = {{
    {"_ObjectToWorld", EngineUniform::ObjectToWorld},
    {"_MatrixV", EngineUniform::MatrixV},
    {"_MatrixP", EngineUniform::MatrixP},
    {"_WorldSpaceCameraPos", EngineUniform::CameraPosition},
    {"_CameraPixelRect", EngineUniform::CameraPixelRect},
    {"_ScreenParams", EngineUniform::ScreenParams},
    {"_PixelOffset", EngineUniform::PixelOffset},
    {"_MainTex", EngineUniform::MainTex},
}};

constexpr const char* kWhatItSets = "the engine sets uniforms of type float, vec2, vec3, vec4, mat4, int and "
                                    "sampler2D only";

// `text` points into the scanned source, which must outlive the tokens.
struct Token {
    std::string_view text;
    int line = 0, column = 0;
};

// The cast matters: std::isalnum is undefined for negative values, which non-ASCII bytes can be.
bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Identifiers, numbers and single punctuation marks, with comments and preprocessor lines dropped.
std::vector<Token> Tokens(std::string_view src) {
    std::vector<Token> out;
    int line = 1;
    size_t lineStart = 0;
    bool lineHasToken = false;
    // `at` is the offset of the line end itself, so the next line starts one past it. Columns
    // count bytes from there, starting at 1.
    auto newline = [&](size_t at) {
        ++line;
        lineStart = at + 1;
        lineHasToken = false;
    };
    for (size_t i = 0; i < src.size();) {
        const char c = src[i];
        if (c == '\n') {
            newline(i++);
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (src.compare(i, 2, "//") == 0) {
            while (i < src.size() && src[i] != '\n') ++i;
        } else if (src.compare(i, 2, "/*") == 0) {
            i += 2;
            while (i < src.size() && src.compare(i, 2, "*/") != 0)
                if (src[i] == '\n')
                    newline(i++);
                else
                    ++i;
            // Steps over the closing mark; an unclosed comment ends at the end of the source.
            i = std::min(i + 2, src.size());
        } else if (c == '#' && !lineHasToken) {
            // A directive runs to the end of its line, and on past escaped line ends.
            while (i < src.size() && src[i] != '\n') {
                // Moves onto the escaped line end and counts it, so the loop carries on into the
                // next line. Otherwise the rest of a multi-line #define would be read as
                // declarations.
                if (src[i] == '\\' && i + 1 < src.size() && src[i + 1] == '\n') newline(++i);
                ++i;
            }
        } else {
            lineHasToken = true;
            const size_t start = i;
            if (IdentifierChar(c))
                while (i < src.size() && IdentifierChar(src[i])) ++i;
            else
                ++i;
            out.push_back({src.substr(start, i - start), line, static_cast<int>(start - lineStart) + 1});
        }
    }
    return out;
}

// These may stand between `uniform` and the type: in "uniform highp vec4 _C;" the type is vec4.
bool Qualifier(std::string_view w) { return w == "highp" || w == "mediump" || w == "lowp" || w == "precise"; }
}  // namespace

std::optional<UniformType> UniformTypeNamed(std::string_view glslType) {
    for (auto& [name, type] : kTypes)
        if (glslType == name) return type;
    return std::nullopt;
}

const char* GlslTypeName(UniformType type) {
    for (auto& [name, t] : kTypes)
        if (t == type) return name;
    return "?";
}

EngineUniform EngineUniformNamed(std::string_view name) {
    for (auto& [n, u] : kEngine)
        if (name == n) return u;
    return EngineUniform::None;
}

// With no default label, a compiler can warn about an enum value left out. Float for None is only
// a filler; UniformRefusal rules None out before asking.
UniformType EngineUniformType(EngineUniform u) {
    switch (u) {
        case EngineUniform::ObjectToWorld:
        case EngineUniform::MatrixV:
        case EngineUniform::MatrixP: return UniformType::Mat4;
        case EngineUniform::CameraPosition: return UniformType::Vec3;
        case EngineUniform::CameraPixelRect:
        case EngineUniform::ScreenParams: return UniformType::Vec4;
        case EngineUniform::PixelOffset: return UniformType::Vec2;
        case EngineUniform::MainTex: return UniformType::Sampler2D;
        case EngineUniform::None: break;
    }
    return UniformType::Float;
}

// The type is checked first, then the name. "_MatrixV" declared vec4 passes the first test but is
// refused because the engine sets it as mat4; a name the engine does not know may have any type in
// the table.
std::string UniformRefusal(std::string_view name, std::string_view glslType) {
    const std::string shown = "uniform \"" + std::string(name) + "\" has type " + std::string(glslType);
    const std::optional<UniformType> type = UniformTypeNamed(glslType);
    if (!type) return shown + "; " + kWhatItSets;
    if (const EngineUniform e = EngineUniformNamed(name); e != EngineUniform::None && EngineUniformType(e) != *type)
        return shown + "; the engine sets it as " + GlslTypeName(EngineUniformType(e));
    return {};
}

std::string UniformBlockRefusal(std::string_view blockName) {
    return "uniform block \"" + std::string(blockName) + "\"; " + kWhatItSets + ", never blocks";
}

// For "uniform bool a, b[2];" the type is bool, and a and b are each reported at their own column,
// 14 and 17.
std::vector<RefusedUniform> RefusedUniforms(std::string_view source) {
    std::vector<RefusedUniform> out;
    const std::vector<Token> t = Tokens(source);
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].text != "uniform") continue;
        size_t k = i + 1;
        while (k < t.size() && Qualifier(t[k].text)) ++k;
        if (k >= t.size()) break;
        const Token& type = t[k++];
        // A block is reported once, under its block name. The scan resumes after the brace, and
        // members are passed over unless they carry the word `uniform` themselves.
        if (k < t.size() && t[k].text == "{") {
            out.push_back({std::string(type.text), UniformBlockRefusal(type.text), type.line, type.column});
            i = k;
            continue;
        }
        // Declarators: NAME [N] (= initialiser), ... ;
        while (k < t.size() && t[k].text != ";") {
            const Token& name = t[k++];
            if (!IdentifierChar(name.text[0])) continue;
            if (std::string why = UniformRefusal(name.text, type.text); !why.empty())
                out.push_back({std::string(name.text), std::move(why), name.line, name.column});
            // Skips array sizes and initialisers. The depth keeps the comma in "a = vec2(0, 1), b"
            // from ending the declarator early, so b is the next name and not 1.
            int depth = 0;
            for (; k < t.size(); ++k) {
                const std::string_view w = t[k].text;
                if (w == "(" || w == "[") ++depth;
                else if (w == ")" || w == "]") --depth;
                else if (depth <= 0 && (w == "," || w == ";")) break;
            }
            if (k < t.size() && t[k].text == ",") ++k;
        }
        // Leaves i on the semicolon, or at the end if there is none; the loop's own step moves
        // past it.
        i = k;
    }
    return out;
}

}  // namespace platform
