#pragma once
// Base of everything the cameras draw: materials, the per-renderer material instance, world bounds.
#include <memory>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace cs {

class Camera;

class Renderer : public Behaviour {
    CS_COMPONENT(Renderer, Behaviour)
public:
    static void Describe(Fields<Renderer>& f);

    /// The materials as shared with other renderers (no copy is made).
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& m);
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// This renderer's own copy of the first material, made on first use, so changing it changes no
    /// other renderer.
    Material* material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    /// Own copies of every material (made on first use).
    const std::vector<std::shared_ptr<Material>>& materials();
    /// True when material() has made the copy for slot i.
    bool HasOwnMaterial(size_t i = 0) const { return i < owned_.size() && owned_[i]; }

    /// World-space box of what this renderer draws.
    virtual Bounds bounds() const;
    /// Drawn by some camera in the last rendered frame.
    bool isVisible() const { return visible_; }

    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    bool castShadows = false;
    bool receiveShadows = false;

    // Render module interface.
    /// The mesh to draw (in local space unless drawsInWorldSpace), or null.
    virtual const Mesh* DrawMesh() const { return nullptr; }
    virtual bool drawsInWorldSpace() const { return false; }
    /// Rebuilds camera-facing geometry before the camera draws it.
    virtual void PrepareForCamera(const Camera& /*camera*/) {}
    void SetVisible(bool v) { visible_ = v; }
    int registryIndex = -1;

    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const Component& source, CloneContext& ctx) override;

protected:
    /// Bounds of a local-space mesh moved to the world (kept until the pose or the box changes).
    Bounds WorldBounds(const Bounds& local) const;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;
    bool visible_ = false;
    struct BoundsCache {
        uint32_t version = 0;  ///< of the transform's world pose
        Vector3 localCenter, localExtents;
        Bounds world;
    };
    mutable BoundsCache boundsCache_;
};

}  // namespace cs
