#include "platform/render/Shader.h"

#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/render/BuiltinShaders.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "platform/system/Log.h"

namespace platform {
namespace {
struct Registry {
    // While root is empty no files are searched and only built-ins can be found.
    std::filesystem::path root;
    std::unordered_map<std::string, std::shared_ptr<Shader>> found;
    std::set<std::string> missingLogged;
};
Registry& Reg() {
    static Registry r;
    return r;
}

bool ReadText(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Shader names are content; they must not climb out of the shaders folder.
bool SafeName(const std::string& name) {
    // The backslash is refused outright because on Linux it is an ordinary file name character, so
    // the part-by-part check below would not split on it.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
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
            // A count that is not a number or lies outside 1 to 16 is ignored, leaving the default
            // of one pass or an earlier valid count.
            if (words >> n && n >= 1 && n <= 16) passCount_ = n;
        } else if (what == "property") {
            ShaderProperty p;
            float v;
            if (!(words >> p.name)) continue;
            while (words >> v) p.value.push_back(v);
            // Reading stops at the first word that is not a number. "_TintColor 1 1 1" gives three
            // values, so the property is dropped.
            if (p.value.size() == 1 || p.value.size() == 4 || p.value.size() == 16)
                properties_.push_back(std::move(p));
        }
    }
    programs_.resize(passCount_);
    failed_.assign(passCount_, false);
}

std::shared_ptr<Shader> Shader::FromSource(std::string name, std::string source, std::string origin) {
    return std::shared_ptr<Shader>(new Shader(std::move(name), std::move(source), std::move(origin)));
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    Registry& r = Reg();
    if (auto it = r.found.find(name); it != r.found.end()) return it->second;
    std::shared_ptr<Shader> shader;
    // Built-ins come first, so a file of the same name cannot replace one.
    if (const char* builtin = BuiltinShaderSource(name)) {
        shader = FromSource(name, builtin, "builtin:" + name);
    } else if (SafeName(name) && !r.root.empty()) {
        const auto file = r.root / "shaders" / (name + ".glsl");
        std::string text;
        if (ReadText(file, text)) shader = FromSource(name, std::move(text), file.string());
    }
    if (!shader) {
        // Misses are not cached in found: each Find looks for the file again, but the name is
        // logged once until ClearCache.
        if (r.missingLogged.insert(name).second)
            Log::Error("shader \"" + name + "\" not found" +
                       (r.root.empty() ? std::string() : " under " + (r.root / "shaders").string()));
        return nullptr;
    }
    r.found.emplace(name, shader);
    return shader;
}

void Shader::SetSearchRoot(const std::filesystem::path& comicRoot) {
    // Cached shaders were resolved against the old root. Those already handed out live on through
    // their shared_ptr.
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
    // Passes that draw a clip-space quad may leave the vertex stage out and get the engine's own.
    const bool ownVertexStage = body.find("#ifdef VERTEX") != std::string::npos;
    // The test for an own vertex stage is a plain text search, so a block opened another way, such
    // as #if defined(VERTEX), is not noticed and the engine's stage is used.
    return {head + "#define VERTEX 1\n" + passDefine + (ownVertexStage ? lineReset + body : ClipSpaceVertexStage()),
            head + "#define FRAGMENT 1\n" + passDefine + lineReset + body};
}

GpuProgram* Shader::program(int pass) {
    if (pass < 0 || pass >= passCount_) return nullptr;
    RenderDevice* device = Graphics::device();
    if (!device) return nullptr;
    // This must precede the cache lookups below, which would otherwise return a program of the
    // previous device.
    if (deviceGeneration_ != DeviceGeneration()) {
        ReleasePrograms();
        deviceGeneration_ = DeviceGeneration();
    }
    if (programs_[pass]) return programs_[pass].get();
    // A failed pass is remembered, so a broken shader is not recompiled and logged on each draw.
    if (failed_[pass]) return nullptr;
    auto [vs, fs] = StageSources(pass);
    std::string log;
    programs_[pass] = device->CreateProgram(vs, fs, log);
    if (!programs_[pass]) {
        failed_[pass] = true;
        Log::Error("shader \"" + name_ + "\" (" + origin_ + ") pass " + std::to_string(pass) +
                   " failed to compile: " + log);
    }
    return programs_[pass].get();
}

void Shader::ReleasePrograms() {
    for (auto& p : programs_) p.reset();
    // Failures are forgotten too, which gives such passes another try on the next device.
    failed_.assign(passCount_, false);
}

}  // namespace platform
