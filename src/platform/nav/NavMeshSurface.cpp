/*
 * Names the surface's build settings for content and tells NavMeshWorld when a surface comes or
 * goes. Both calls only mark the mesh out of date, and the world rebuilds when it is next needed.
 * The fields are read during that build, so a later change shows only at the next one.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/content/Register.h"
#include "platform/nav/NavMeshWorld.h"

namespace cs {

CS_REGISTER_COMPONENT(NavMeshSurface)

void NavMeshSurface::Describe(Fields<NavMeshSurface>& f) {
    f.Add("center", &NavMeshSurface::center)
        .Add("size", &NavMeshSurface::size)
        .Add("useColliders", &NavMeshSurface::useColliders)
        .Add("agentRadius", &NavMeshSurface::agentRadius)
        .Within(0, kMaxLength)
        .Add("agentHeight", &NavMeshSurface::agentHeight)
        .Within(0, kMaxLength)
        .Add("maxClimb", &NavMeshSurface::maxClimb)
        .Within(0, kMaxLength)
        .Add("maxSlope", &NavMeshSurface::maxSlope)
        .Add("cellSize", &NavMeshSurface::cellSize)
        .Within(0, kMaxLength)
        .Add("cellHeight", &NavMeshSurface::cellHeight)
        .Within(0, kMaxLength);
}

void NavMeshSurface::OnEnable() { NavMeshWorld::Get().SurfaceEnabled(this); }

void NavMeshSurface::OnDisable() {
    if (NavMeshWorld* w = NavMeshWorld::Find()) w->SurfaceDisabled(this);
}

}  // namespace cs
