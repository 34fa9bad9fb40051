#pragma once
// Per-object switches behind the hierarchy walks of Utilityx and Screenx: each acts on the object's
// renderer, collider or particle system when it has one. They are function pointers so tests can
// watch the walk with a probe; the defaults act on the render and physics components.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace cs {

struct HierarchySwitches {
    static void RendererEnabled(GameObject* go, bool enabled);
    static void MainColor(GameObject* go, const Color& color);
    static void ColliderEnabled(GameObject* go, bool enabled);
    static void Emitting(GameObject* go, bool emit);

    /// Sets the enabled state of the object's renderer when it has one and the state differs.
    static inline void (*setRendererEnabled)(GameObject* go, bool enabled) = &RendererEnabled;
    /// Sets the main colour of the object's renderer on its own material instance.
    static inline void (*setMainColor)(GameObject* go, const Color& color) = &MainColor;
    /// Enables or disables the object's first collider.
    static inline void (*setColliderEnabled)(GameObject* go, bool enabled) = &ColliderEnabled;
    /// Starts (true) or stops (false) the object's particle system.
    static inline void (*setEmitting)(GameObject* go, bool emit) = &Emitting;

    /// Puts the defaults back (tests).
    static void Restore() {
        setRendererEnabled = &RendererEnabled;
        setMainColor = &MainColor;
        setColliderEnabled = &ColliderEnabled;
        setEmitting = &Emitting;
    }
};

}  // namespace cs
