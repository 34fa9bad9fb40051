#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Walkable floor of a court: a level rectangle (size x by z, at the object's height) and, with
/// useColliders, the solid box and mesh colliders on this object and below, which become floor
/// or obstacles by their slope. The nav mesh is built from every enabled surface.
class NavMeshSurface : public Component {
    CS_COMPONENT(NavMeshSurface, Component)
public:
    static void Describe(Fields<NavMeshSurface>& f);

    Vector3 center;
    Vector3 size{100, 0, 50};  ///< floor rectangle (y unused); zero x or z: no rectangle
    bool useColliders = true;
    /// Largest agent size, climb and cell size content may give.
    static constexpr float kMaxLength = 1000.0f;
    float agentRadius = 1.25f;
    float agentHeight = 7.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.2f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cs
