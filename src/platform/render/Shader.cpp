#include "platform/render/Shader.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/base/ContentFiles.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "platform/base/InsideFolder.h"
#include "platform/base/Log.h"

namespace platform {
namespace {
// An empty root means no comic folder is searched. `found` holds successes only; `missingLogged`
// keeps a name that fails on every lookup from being logged every time.
struct Registry {
    std::filesystem::path root;
    std::unordered_map<std::string, std::shared_ptr<Shader>> found;
    std::set<std::string> missingLogged;
};
Registry& Reg() {
    static Registry r;
    return r;
}

constexpr std::uintmax_t kMaxShaderBytes = Shader::kMaxSourceBytes;

bool ReadText(const std::filesystem::path& p, std::string& out) {
    std::optional<std::string> text = ContentFiles::Read(p, kMaxShaderBytes);
    if (!text) return false;
    out = std::move(*text);
    return true;
}

// Shader names are content; they must not climb out of the shaders folder.
bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    // Only a whole path part equal to ".." is refused: "a..b" passes, while "Hidden/../X" fails
    // even though it would stay inside the folder.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

// Where a name leads: an engine shader, a file of the comic (which may replace one of the reader's
// own), one of the reader's own, or nothing (with why).
struct Location {
    const char* builtin = nullptr;
    std::filesystem::path file;
    std::string shown;    // the file as messages name it: shaders/NAME.glsl
    std::string problem;  // why a comic file was refused; "" when it was fine or absent
};

// The order decides who wins: an engine shader cannot be replaced by a comic's file, but a default
// one can. At most one of `file` and `builtin` is set on return.
Location Locate(const std::string& name, const std::filesystem::path& root) {
    Location at;
    if ((at.builtin = BuiltinShaderSource(name))) return at;
    if (!root.empty() && SafeName(name)) {
        const std::filesystem::path relative = std::filesystem::path("shaders") / (name + ".glsl");
        at.shown = relative.generic_string();
        FolderFile f = ResolveInsideFolder(root, relative);
        if (f.ok()) {
            at.file = f.resolved;
            return at;
        }
        // A missing file is normal and leaves `problem` empty. Any other refusal is kept alongside
        // the default source chosen below, so that Find can report it and still draw.
        if (f.kind != FolderFile::Problem::Missing) at.problem = at.shown + " " + f.problem;
    } else if (!SafeName(name)) {
        at.problem = "the name leaves the shaders folder";
    }
    at.builtin = DefaultShaderSource(name);
    return at;
}

// The compiler's words without the source's: identifiers it quotes and #error texts are the file's own
// text, which need not be shown (a file of secrets linked in would otherwise be echoed line by line).
// Locations become FILE:LINE:COL ("0:12(3): error" from Mesa, "0(12) : error" from others).
std::string CompilerMessage(const std::string& log, const std::string& file) {
    // Turns "0:12(3): error" into "FILE:12:3: error"; group 1 puts back the character before the
    // match.
    static const std::regex mesa(R"((^|[^0-9])[0-9]+:([0-9]+)\(([0-9]+)\))");
    // Turns "0(12) : error" into "FILE:12 : error". Excluding ':' before the number keeps this
    // from matching the "12(3)" inside the other form.
    static const std::regex other(R"((^|[^0-9:])[0-9]+\(([0-9]+)\))");
    std::string where;  // the file as a regex replacement, '$' doubled
    // In a replacement string '$' starts a group reference, so a file name containing "$1" would
    // otherwise pull in matched text.
    for (char c : file) where += c == '$' ? std::string("$$") : std::string(1, c);
    std::istringstream in(log);
    std::string line, out;
    int lines = 0;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Blank lines were skipped before this count, so up to eight lines with text are kept and
        // a ninth becomes "...".
        if (++lines > 8) {
            out += "\n  ...";
            break;
        }
        std::string clean;
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (!quoted && line.compare(i, 6, "#error") == 0) {
                clean += "#error (text not shown)";
                break;
            }
            // A quotation opens at ` or " but not at an apostrophe, so a word like "can't" stays
            // whole. It closes at ' or ", and one left open hides the rest of its line.
            if (!quoted && (c == '`' || c == '"')) {
                quoted = true;
                clean += "'...'";
                continue;
            }
            if (quoted) {
                if (c == '\'' || c == '"') quoted = false;
                continue;
            }
            // Drops control characters. Without the cast, bytes from 0x80 up would be negative
            // where char is signed, and UTF-8 text would be lost.
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean += c;
        }
        clean = std::regex_replace(clean, mesa, "$1" + where + ":$2:$3", std::regex_constants::format_first_only);
        if (clean.find(file) == std::string::npos)
            clean = std::regex_replace(clean, other, "$1" + where + ":$2", std::regex_constants::format_first_only);
        // The length of the file name is added to the limit so that a long path does not use up
        // the room for the message.
        out += (out.empty() ? "" : "\n  ") + clean.substr(0, 300 + file.size());
    }
    return out.empty() ? "no message from the compiler" : out;
}
}  // namespace

Shader::Shader(std::string name, std::string source, std::string origin)
    : name_(std::move(name)), source_(std::move(source)), origin_(std::move(origin)) {
    std::istringstream in(source_);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string hash, what;
        if (!(words >> hash >> what) || hash != "#pragma") continue;
        if (what == "passes") {
            int n = 1;
            if (words >> n && n >= 1 && n <= 16) passCount_ = n;
        } else if (what == "vertex") {
            std::string stage;
            canvasVertexStage_ = words >> stage && stage == "canvas";
        } else if (what == "property") {
            ShaderProperty p;
            float v;
            if (!(words >> p.name)) continue;
            while (words >> v) p.value.push_back(v);
            // Reading stopped at the first word that is not a number. A property with 0, 5 or any
            // other unsupported count of values is dropped.
            if ((p.value.size() >= 1 && p.value.size() <= 4) || p.value.size() == 16)
                properties_.push_back(std::move(p));
        }
    }
    // Sized only after all the lines are read. passCount_ does not change afterwards, so program's
    // one range check covers both vectors.
    programs_.resize(passCount_);
    failed_.assign(passCount_, false);
}

std::shared_ptr<Shader> Shader::FromSource(std::string name, std::string source, std::string origin) {
    // The constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<Shader>(new Shader(std::move(name), std::move(source), std::move(origin)));
}

// Everyone asking for a name gets the same Shader, and so shares its compiled programs. A file
// that resolves but cannot be read gives null: Locate returned before choosing a default.
std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    Registry& r = Reg();
    if (auto it = r.found.find(name); it != r.found.end()) return it->second;
    std::shared_ptr<Shader> shader;
    Location at = Locate(name, r.root);
    std::string text;
    if (!at.file.empty() && ReadText(at.file, text))
        shader = FromSource(name, std::move(text), (r.root / at.shown).string());
    else if (!at.file.empty())
        at.problem = at.shown + " cannot be read or is larger than 1 MiB";
    // The "builtin:" prefix is what builtin() tests for.
    if (!shader && at.builtin)
        shader = FromSource(name, at.builtin, "builtin:" + name);
    // True only the first time a name gets this far since the last ClearCache.
    const bool firstTime = r.missingLogged.insert(name).second;
    if (firstTime && !at.problem.empty())
        Log::Error("shader \"" + name + "\": " + at.problem + (shader ? "; using the reader's own" : ""));
    if (!shader) {
        if (firstTime && at.problem.empty())
            Log::Error("shader \"" + name + "\" not found" +
                       (r.root.empty() ? std::string() : " under " + (r.root / "shaders").string()));
        return nullptr;
    }
    // Failures are not stored, so a later Find looks on disk again and can pick up a file added
    // meanwhile.
    r.found.emplace(name, shader);
    return shader;
}

// Stricter than Find: a refused comic file is a problem here even when a default shader would draw
// in its place.
std::string Shader::Problem(const std::string& name, const std::filesystem::path& comicRoot) {
    const Location at = Locate(name, comicRoot);
    if (!at.problem.empty()) return at.problem;
    if (!at.file.empty()) {
        std::string text;
        return ReadText(at.file, text) ? std::string() : at.shown + " cannot be read or is larger than 1 MiB";
    }
    if (at.builtin) return {};
    return "no built-in shader has this name and there is no " +
           (at.shown.empty() ? std::string("file for it") : at.shown);
}

// The same name can lead to another file under a new root, so cached shaders must go. Those still
// held by materials live on through their shared_ptr.
void Shader::SetSearchRoot(const std::filesystem::path& comicRoot) {
    ClearCache();
    Reg().root = comicRoot;
}

void Shader::ClearCache() {
    Reg().found.clear();
    Reg().missingLogged.clear();
}

std::pair<std::string, std::string> Shader::StageSources(int pass) const {
    // Defines go after the #version line, which must stay first.
    std::string head, body = source_;
    // Recognised only as the very first characters of the source; a comment or blank line before
    // it makes this test fail.
    if (body.rfind("#version", 0) == 0) {
        const size_t eol = body.find('\n');
        head = body.substr(0, eol == std::string::npos ? body.size() : eol + 1);
        body = eol == std::string::npos ? std::string() : body.substr(eol + 1);
    } else {
        head = "#version 330 core\n";
    }
    const std::string passDefine = "#define PASS " + std::to_string(pass) + "\n";
    // Keeps compiler line numbers matching the file.
    const std::string lineReset = "#line 2\n";
    // Shaders may leave the vertex stage out and get one of the engine's: canvas graphics ask for theirs,
    // passes that draw a clip-space quad get the other.
    const bool ownVertexStage = body.find("#ifdef VERTEX") != std::string::npos;
    const char* engineStage = canvasVertexStage_ ? CanvasVertexStage() : ClipSpaceVertexStage();
    // Vertex source first, then fragment. The #line directive accompanies only the file's own
    // text, since the engine's stage has no lines in that file.
    return {head + "#define VERTEX 1\n" + passDefine + (ownVertexStage ? lineReset + body : engineStage),
            head + "#define FRAGMENT 1\n" + passDefine + lineReset + body};
}

// The pointer stays owned by this Shader. Ask again for each draw instead of keeping it, because a
// new device generation or ReleasePrograms drops the program.
GpuProgram* Shader::program(int pass) {
    if (pass < 0 || pass >= passCount_) return nullptr;
    RenderDevice* device = Graphics::device();
    if (!device) return nullptr;
    // Programs belong to the device that made them. Releasing also clears the failure marks, so
    // each pass gets a fresh attempt on the new device.
    if (deviceGeneration_ != DeviceGeneration()) {
        ReleasePrograms();
        deviceGeneration_ = DeviceGeneration();
    }
    if (programs_[pass]) return programs_[pass].get();
    if (failed_[pass]) return nullptr;
    auto [vs, fs] = StageSources(pass);
    ProgramLog log;
    programs_[pass] = device->CreateProgram(vs, fs, log);
    if (!programs_[pass]) {
        // Remembered so that a broken shader is not compiled and logged again on every draw.
        failed_[pass] = true;
        const std::string which = "shader \"" + name_ + "\" pass " + std::to_string(pass);
        // Reasons in `refused` come from the uniform rules and are shown as they are; compiler
        // output goes through CompilerMessage first.
        if (log.refused.empty()) {
            Log::Error(which + " failed to compile: " + CompilerMessage(log.compiler, origin_));
        } else {
            std::string why;
            for (const std::string& r : log.refused) why += (why.empty() ? "" : "; and ") + r;
            Log::Error(which + " refused: " + origin_ + ": " + why);
        }
    }
    return programs_[pass].get();
}

void Shader::ReleasePrograms() {
    for (auto& p : programs_) p.reset();
    failed_.assign(passCount_, false);
}

}  // namespace platform
