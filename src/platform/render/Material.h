#pragma once
// A shader with named parameters. Renderers share a material until code asks for their own copy.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Shader;
class Texture;

class Material {
public:
    using Value = std::variant<float, Color, Vector4, Matrix4, std::vector<float>, std::vector<Color>,
                               std::vector<Matrix4>, std::shared_ptr<Texture>>;
    struct Parameter {
        std::string name;
        int id = -1;  // PropertyId(name)
        Value value;
    };
    // A number for a parameter name, the same for the whole run: programs look their parameters up by
    // it at each draw, never by name.
    static int PropertyId(std::string_view name);

    // Starts from the shader's declared defaults. A null shader draws nothing.
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material&) = default;  // a private copy: same shader, own parameters
    Material& operator=(const Material&) = default;

    // A new material for the shader of this name (null shader when it is missing).
    static std::shared_ptr<Material> FromShaderName(const std::string& name);
    // One material per shader name, shared by every renderer that names it.
    static std::shared_ptr<Material> Shared(const std::string& shaderName);
    static void ClearShared();

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
    int passCount() const;

    void SetFloat(const std::string& name, float v) { Set(name, v); }
    void SetColor(const std::string& name, const Color& c) { Set(name, c); }
    void SetVector(const std::string& name, const Vector4& v) { Set(name, v); }
    void SetMatrix(const std::string& name, const Matrix4& m) { Set(name, m); }
    void SetFloatArray(const std::string& name, const std::vector<float>& v) { Set(name, v); }
    void SetColorArray(const std::string& name, const std::vector<Color>& v) { Set(name, v); }
    void SetMatrixArray(const std::string& name, const std::vector<Matrix4>& v) { Set(name, v); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { Set(name, std::move(t)); }

    bool HasProperty(const std::string& name) const { return Find(name) != nullptr; }
    float GetFloat(const std::string& name) const;          // 0 when unset
    Color GetColor(const std::string& name) const;          // clear when unset
    std::vector<float> GetFloatArray(const std::string& name) const;
    std::vector<Color> GetColorArray(const std::string& name) const;
    std::vector<Matrix4> GetMatrixArray(const std::string& name) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;

    // The main colour ("_Color").
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const Value* Find(const std::string& name) const;
    const Value* Find(int propertyId) const;
    // The colour property `name` has an alpha of at least 1, or is unset (the built-in shaders' colours
    // default to opaque white).
    bool OpaqueColor(const std::string& name) const;

private:
    void Set(const std::string& name, Value v);
    std::shared_ptr<Shader> shader_;
    std::vector<Parameter> parameters_;  // few per material: a flat list beats a map here
};

}  // namespace platform
