#pragma once
// Per-object switches for components the render and physics layers own (renderers, colliders,
// particle systems). Each is null until the owning layer plugs in its function; while null, the
// hierarchy walks of Utilityx and Screenx pass over every object.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace cs {

struct HierarchySwitches {
    /// Sets the enabled state of the object's renderer when it has one and the state differs.
    static inline void (*setRendererEnabled)(GameObject* go, bool enabled) = nullptr;
    /// Sets the main colour of the object's renderer on its own material instance.
    static inline void (*setMainColor)(GameObject* go, const Color& color) = nullptr;
    /// Enables or disables the object's first collider.
    static inline void (*setColliderEnabled)(GameObject* go, bool enabled) = nullptr;
    /// Starts (true) or stops (false) the object's particle system.
    static inline void (*setEmitting)(GameObject* go, bool emit) = nullptr;
};

}  // namespace cs
