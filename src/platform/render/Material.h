#pragma once
// Materials: a shader and the named values it reads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace cs {

/// One value a material sets.
struct MaterialProperty {
    int id = -1;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 value;
    Matrix4x4 matrix;
    std::shared_ptr<Texture> texture;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
};

class Material {
public:
    explicit Material(Shader* shader = nullptr);
    /// A copy with the same shader and values (the per-renderer instance).
    static std::shared_ptr<Material> CopyOf(const Material& source);

    std::string name;
    HideFlags hideFlags = HideFlags::None;

    Shader* shader() const { return shader_; }
    /// Changing the shader keeps the values.
    void SetShader(Shader* s) { shader_ = s ? s : DefaultShader(); }
    /// The shader's queue unless set (-1).
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }
    void SetRenderQueue(int q) { renderQueue_ = q; }
    bool isTransparent() const { return renderQueue() >= 2500; }
    int passCount() const { return shader_->passCount(); }

    /// True when the shader reads the property.
    bool HasProperty(std::string_view n) const { return shader_->HasProperty(Shader::PropertyToID(n)); }
    bool HasProperty(int id) const { return shader_->HasProperty(id); }

    void SetColor(std::string_view n, const Color& c) { SetColor(Shader::PropertyToID(n), c); }
    void SetColor(int id, const Color& c);
    Color GetColor(std::string_view n) const { return GetColor(Shader::PropertyToID(n)); }
    Color GetColor(int id) const;
    void SetFloat(std::string_view n, float v) { SetFloat(Shader::PropertyToID(n), v); }
    void SetFloat(int id, float v);
    float GetFloat(std::string_view n) const { return GetFloat(Shader::PropertyToID(n)); }
    float GetFloat(int id) const { return GetVector(id).x; }
    void SetVector(std::string_view n, const Vector4& v) { SetVector(Shader::PropertyToID(n), v); }
    void SetVector(int id, const Vector4& v);
    Vector4 GetVector(std::string_view n) const { return GetVector(Shader::PropertyToID(n)); }
    Vector4 GetVector(int id) const;
    void SetMatrix(std::string_view n, const Matrix4x4& m) { SetMatrix(Shader::PropertyToID(n), m); }
    void SetMatrix(int id, const Matrix4x4& m);
    Matrix4x4 GetMatrix(std::string_view n) const;
    void SetTexture(std::string_view n, std::shared_ptr<Texture> t) { SetTexture(Shader::PropertyToID(n), std::move(t)); }
    void SetTexture(int id, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(std::string_view n) const;
    void SetTextureOffset(std::string_view n, Vector2 o) { SetTextureOffset(Shader::PropertyToID(n), o); }
    void SetTextureOffset(int id, Vector2 o);
    Vector2 GetTextureOffset(std::string_view n) const { return GetTextureOffset(Shader::PropertyToID(n)); }
    Vector2 GetTextureOffset(int id) const;
    void SetTextureScale(std::string_view n, Vector2 s);
    Vector2 GetTextureScale(std::string_view n) const;

    // "_Color" and "_MainTex" shortcuts.
    Color color() const { return GetColor(ShaderIds::Color()); }
    void SetColor(const Color& c) { SetColor(ShaderIds::Color(), c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(ShaderIds::MainTex(), std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

    /// Takes every value of another material (shader unchanged).
    void CopyPropertiesFromMaterial(const Material& other) { props_ = other.props_; }
    /// The values set on this material (the backend binds these over the shader defaults).
    const MaterialProperty* Find(int id) const;
    const std::vector<MaterialProperty>& properties() const { return props_; }

    /// Loads a material file: {"shader": name, "renderQueue": n, "properties": {name: value}}.
    static std::shared_ptr<Material> LoadFile(const std::string& path, std::string& error);
    static Shader* DefaultShader();

private:
    MaterialProperty& Slot(int id, ShaderPropertyType type);
    Shader* shader_;
    int renderQueue_ = -1;
    std::vector<MaterialProperty> props_;
};

}  // namespace cs
