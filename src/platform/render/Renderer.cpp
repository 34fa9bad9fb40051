/*
 * Implements what drawable components share: material slots that stay shared until a private copy
 * is asked for, a cached world-space box, and registration with the render module while enabled.
 * MeshRenderer draws the mesh of its MeshFilter, which follows the same share-then-copy rule, and
 * lets a text label build that mesh when none is there yet. The codecs at the top turn content
 * names into primitive meshes and shaders. materials_ and owned_ are parallel lists and must
 * change length together.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/RenderCodecs.h"
#include "platform/render/RenderModule.h"

namespace cs {

void Codec<std::shared_ptr<Mesh>>::Read(const Json& j, std::shared_ptr<Mesh>& out, ReadContext& ctx) {
    out.reset();
    if (j.is_null()) return;
    // Left unset until PrimitiveFromName succeeds, so the last line relies on Fail leaving by
    // exception.
    PrimitiveType type;
    if (!j.is_string() || !Mesh::PrimitiveFromName(j.get<std::string>(), type))
        ctx.Fail("expected a primitive mesh name (Sphere, Capsule, Cylinder, Cube, Plane, Quad, Torus, Net)");
    out = Mesh::Primitive(type);
}

void Codec<Shader*>::Read(const Json& j, Shader*& out, ReadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("expected a shader name");
    out = Shader::Find(j.get<std::string>());
    if (!out) ctx.Fail("no shader named '" + j.get<std::string>() + "'");
}

// ---------------------------------------------------------------- Renderer

void Renderer::Describe(Fields<Renderer>& f) {
    f.Property("materials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials).OptionalBeside("TextMesh");  // a label's font material
    f.Add("lightmapIndex", &Renderer::lightmapIndex);
    f.Add("lightmapScaleOffset", &Renderer::lightmapScaleOffset);
}

void Renderer::SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& m) {
    materials_ = m;
    // Every slot counts as shared again, even one holding a private copy passed back in, which the
    // next material() call would copy once more.
    owned_.assign(m.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
}

Material* Renderer::material() {
    // A renderer without slots gains one here, whereas materials() leaves an empty list empty.
    if (materials_.empty()) SetSharedMaterial(std::make_shared<Material>());
    if (!owned_[0]) {
        // An empty slot gets a copy of a default material. The returned pointer belongs to the
        // slot, so replacing the slot's material can leave it dangling.
        materials_[0] = Material::CopyOf(materials_[0] ? *materials_[0] : Material());
        owned_[0] = true;
    }
    return materials_[0].get();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!owned_[i]) {
            materials_[i] = Material::CopyOf(materials_[i] ? *materials_[i] : Material());
            owned_[i] = true;
        }
    return materials_;
}

// Were a flag left true, material() would hand out the source's material and an edit would show on
// both.
void Renderer::OnCloned(const Component&, CloneContext&) {
    // A clone shares the source's materials until it asks for its own.
    owned_.assign(materials_.size(), false);
}

Bounds Renderer::bounds() const { return Bounds(transform()->position(), Vector3::zero()); }

Bounds Renderer::WorldBounds(const Bounds& local) const {
    const Transform* t = transform();
    BoundsCache& cache = boundsCache_;
    const uint32_t version = t->worldVersion();
    // The local box is compared too, since a new mesh can change it without the transform moving.
    if (cache.version == version && cache.localCenter == local.center && cache.localExtents == local.extents)
        return cache.world;
    const Matrix4x4& m = t->localToWorldMatrix();
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    Vector3 we;
    // Absolute values give the axis-aligned box around the turned one. Extents (2, 1, 0) turned a
    // quarter about z become (1, 2, 0); with the signs kept, x would come out as -1.
    for (int r = 0; r < 3; ++r)
        we[r] = std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z;
    cache.version = version;
    cache.localCenter = local.center;
    cache.localExtents = local.extents;
    cache.world.center = c;
    cache.world.extents = we;
    return cache.world;
}

void Renderer::OnEnable() { RenderModule::Get().AddRenderer(this); }
void Renderer::OnDisable() {
    // With no current engine there is no registry to leave, so only the visible flag is cleared.
    if (Engine::HasCurrent()) RenderModule::Get().RemoveRenderer(this);
    visible_ = false;
}

CS_REGISTER_COMPONENT(Renderer)

// ---------------------------------------------------------------- MeshFilter / MeshRenderer

void MeshFilter::Describe(Fields<MeshFilter>& f) {
    f.Property("mesh", &MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh).OptionalBeside("TextMesh");  // a label builds its own
    f.Property("segments", &MeshFilter::segments, &MeshFilter::SetSegments);
}

void MeshFilter::SetSharedMesh(const std::shared_ptr<Mesh>& m) {
    owned_ = false;
    const auto type = m ? m->primitiveType() : std::nullopt;
    // A primitive with another segment count is swapped for one with this filter's count, so
    // sharedMesh() may differ from what was passed in. SetSegments passes mesh_ itself as m, so m
    // must be read before the assignment.
    mesh_ = type && m->primitiveSegments() != segments_ ? Mesh::Primitive(*type, segments_) : m;
}

void MeshFilter::SetSegments(int n) {
    const int clamped = std::clamp(n, Mesh::kMinSegments, Mesh::kMaxSegments);
    if (clamped != n)
        Log::Warning("MeshFilter " + name() + ": segments " + std::to_string(n) + " clamped to " + std::to_string(clamped));
    segments_ = clamped;
    // Applying the mesh again makes the order of setting mesh and segments irrelevant. A private
    // copy is left alone, which keeps edits made through mesh().
    if (!owned_ && mesh_) SetSharedMesh(mesh_);
}

Mesh* MeshFilter::mesh() {
    if (!owned_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        owned_ = true;
    }
    return mesh_.get();
}

CS_REGISTER_COMPONENT(MeshFilter)

MeshFilter* MeshRenderer::Filter() const {
    // An empty result is looked up again on every call, so a MeshFilter added later is still
    // found.
    MeshFilter* f = filter_.get();
    if (!f) {
        f = GetComponent<MeshFilter>();
        filter_ = f;
    }
    return f;
}

const Mesh* MeshRenderer::DrawMesh() const {
    const MeshFilter* f = Filter();
    if (f && f->sharedMesh()) return f->sharedMesh().get();
    // A label that has not woken yet builds its text mesh on this first read.
    auto* text = GetComponent<TextMesh>();
    if (!text) return nullptr;
    text->EnsureBuilt();
    // The first lookup may have found no filter, so it is repeated once the label is built.
    f = Filter();
    return f ? f->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = DrawMesh();
    return m ? WorldBounds(m->bounds()) : Renderer::bounds();
}

CS_REGISTER_COMPONENT(MeshRenderer)

}  // namespace cs
