#pragma once
// Content codecs for render values: meshes by primitive name and shaders by name.
#include "platform/content/Fields.h"
#include "platform/content/ReadContext.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"

namespace cs {

/// "Sphere", "Cube", ... (a shared primitive) or null.
template <>
struct Codec<std::shared_ptr<Mesh>> {
    static void Read(const Json& j, std::shared_ptr<Mesh>& out, ReadContext& ctx);
    static void Copy(const std::shared_ptr<Mesh>& s, std::shared_ptr<Mesh>& d, CloneContext&) { d = s; }
};

/// A built-in shader name, or null.
template <>
struct Codec<Shader*> {
    static void Read(const Json& j, Shader*& out, ReadContext& ctx);
    static void Copy(Shader* const& s, Shader*& d, CloneContext&) { d = s; }
};

}  // namespace cs
