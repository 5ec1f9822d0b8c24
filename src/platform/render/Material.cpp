/*
 * Holds a shader together with the named, typed values to draw it with. Construction seeds the
 * values from the shader's declared defaults, and later writes replace them by name. Reads go
 * through a linear search and a type check, so a missing name or another type gives a fallback
 * instead of an error. A process-wide map also hands out one common material per shader name.
 */
#include "platform/render/Material.h"

#include <unordered_map>

#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {
std::unordered_map<std::string, std::shared_ptr<Material>>& SharedMaterials() {
    static std::unordered_map<std::string, std::shared_ptr<Material>> map;
    return map;
}

// Null both for an absent value and for one of another type, which lets the getters treat the two
// cases alike.
template <class T>
const T* As(const Material::Value* v) {
    return v ? std::get_if<T>(v) : nullptr;
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    if (!shader_) return;
    for (const ShaderProperty& p : shader_->properties()) {
        // The number of floats picks the stored type: four become a Color, two or three a Vector4
        // padded with zeros. Other counts, apart from 1 and 16, leave the property unset.
        const auto& v = p.value;
        if (v.size() == 1)
            Set(p.name, v[0]);
        else if (v.size() == 2)
            Set(p.name, Vector4(v[0], v[1], 0, 0));
        else if (v.size() == 3)
            Set(p.name, Vector4(v[0], v[1], v[2], 0));
        else if (v.size() == 4)
            Set(p.name, Color(v[0], v[1], v[2], v[3]));
        else if (v.size() == 16) {
            Matrix4 m;
            // The flat values fill the first index slowest, so v[6] lands in m[1][2].
            for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = v[i];
            Set(p.name, m);
        }
    }
}

std::shared_ptr<Material> Material::FromShaderName(const std::string& name) {
    return std::make_shared<Material>(Shader::Find(name));
}

// Every caller asking for the same name gets the same object, so a value set by one is seen by the
// others. Use FromShaderName for a separate copy.
std::shared_ptr<Material> Material::Shared(const std::string& shaderName) {
    auto& map = SharedMaterials();
    auto it = map.find(shaderName);
    if (it != map.end()) return it->second;
    auto m = FromShaderName(shaderName);
    map.emplace(shaderName, m);
    return m;
}

// Materials still held elsewhere stay alive, but the next Shared call builds a new one.
void Material::ClearShared() { SharedMaterials().clear(); }

int Material::passCount() const { return shader_ ? shader_->passCount() : 0; }

const Material::Value* Material::Find(const std::string& name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p.value;
    return nullptr;
}

const Material::Value* Material::Find(int propertyId) const {
    for (const Parameter& p : parameters_)
        if (p.id == propertyId) return &p.value;
    return nullptr;
}

int Material::PropertyId(std::string_view name) {
    static std::unordered_map<std::string, int> ids;
    auto it = ids.find(std::string(name));
    // Ids count up from 0 in order of first request and are shared by all materials.
    if (it == ids.end()) it = ids.emplace(std::string(name), static_cast<int>(ids.size())).first;
    return it->second;
}

// Replacing in place keeps one entry per name and its id, though the value's type may change.
void Material::Set(const std::string& name, Value v) {
    for (Parameter& p : parameters_)
        if (p.name == name) {
            p.value = std::move(v);
            return;
        }
    parameters_.push_back({name, PropertyId(name), std::move(v)});
}

float Material::GetFloat(const std::string& name) const {
    auto* f = As<float>(Find(name));
    return f ? *f : 0.0f;
}

Color Material::GetColor(const std::string& name) const {
    const Value* v = Find(name);
    if (auto* c = As<Color>(v)) return *c;
    // A three-float default arrives here as a Vector4 with w = 0, so its alpha reads 0.
    if (auto* q = As<Vector4>(v)) return {q->x, q->y, q->z, q->w};
    return Color::Clear();
}

std::vector<float> Material::GetFloatArray(const std::string& name) const {
    auto* a = As<std::vector<float>>(Find(name));
    return a ? *a : std::vector<float>{};
}

std::vector<Color> Material::GetColorArray(const std::string& name) const {
    auto* a = As<std::vector<Color>>(Find(name));
    return a ? *a : std::vector<Color>{};
}

std::vector<Matrix4> Material::GetMatrixArray(const std::string& name) const {
    auto* a = As<std::vector<Matrix4>>(Find(name));
    return a ? *a : std::vector<Matrix4>{};
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto* t = As<std::shared_ptr<Texture>>(Find(name));
    return t ? *t : nullptr;
}

// An absent value counts as opaque, although GetColor returns clear for it. A value that is
// neither colour nor vector counts as not opaque.
bool Material::OpaqueColor(const std::string& name) const {
    const Value* v = Find(name);
    if (!v) return true;
    if (const Color* c = std::get_if<Color>(v)) return c->a >= 1;
    if (const Vector4* q = std::get_if<Vector4>(v)) return (*q)[3] >= 1;
    return false;
}

}  // namespace platform
