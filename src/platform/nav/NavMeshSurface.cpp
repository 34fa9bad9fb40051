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
        .Add("agentHeight", &NavMeshSurface::agentHeight)
        .Add("maxClimb", &NavMeshSurface::maxClimb)
        .Add("maxSlope", &NavMeshSurface::maxSlope)
        .Add("cellSize", &NavMeshSurface::cellSize)
        .Add("cellHeight", &NavMeshSurface::cellHeight);
}

void NavMeshSurface::OnEnable() { NavMeshWorld::Get().SurfaceEnabled(this); }

void NavMeshSurface::OnDisable() {
    if (NavMeshWorld* w = NavMeshWorld::Find()) w->SurfaceDisabled(this);
}

}  // namespace cs
