#pragma once
// Shaders found by name: each is a GLSL program of ours with a list of named properties.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/GpuHandle.h"

namespace cs {

enum class ShaderPropertyType { Color = 0, Float = 1, Vector = 2, Matrix = 3, Texture = 4 };
enum class BlendMode { Opaque = 0, Alpha = 1, Additive = 2 };

/// A property the shader reads and its value when a material sets none.
struct ShaderProperty {
    std::string name;
    int id = -1;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;  ///< colour/vector/float (x); textures default to white
};

/// One way of drawing: fragment program and fixed-function state.
struct ShaderPass {
    const char* fragment = nullptr;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    bool zTest = true;
    bool cullBack = true;
};

class Shader {
public:
    std::string name;
    int renderQueue = 2000;
    bool isSupported = true;
    std::vector<ShaderProperty> properties;
    std::vector<ShaderPass> passes;
    mutable std::vector<GpuHandle> gpuPasses;  ///< backend program per pass

    int passCount() const { return static_cast<int>(passes.size()); }
    /// Index into properties, or -1.
    int FindProperty(int id) const;
    bool HasProperty(int id) const { return FindProperty(id) >= 0; }

    /// The built-in shader of that name, or null.
    static Shader* Find(std::string_view name);
    /// A stable number for a property name.
    static int PropertyToID(std::string_view name);
    static const std::string& IDToName(int id);
    /// Every registered shader (for the backend to build).
    static const std::vector<Shader*>& All();
};

/// Frequently used property ids.
struct ShaderIds {
    static int Color();
    static int MainTex();
};

}  // namespace cs
