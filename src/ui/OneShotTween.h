#pragma once
// Shared frame of the one-shot tweens: capture when enabled, animate from the start step on, remove
// themselves at the end; the removal step (OnDisable) restores or settles the animated property.
#include "foundation/Utilityx.h"
#include "foundation/Vector3x.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace cs {

class Renderer;

class OneShotTween : public Behaviour {
    CS_COMPONENT(OneShotTween, Behaviour)
public:
    static void Describe(Fields<OneShotTween>& f);

    /// Seconds from the first step to the end.
    float length = 1.0f;

    void OnEnable() override { Capture(); }
    void Start() override;
    void OnDisable() override { Removal(); }

    /// The frame's real duration (frame time divided by the time scale). Read from the unscaled
    /// frame time, so a start step that runs inside a physics step does not take the fixed delta.
    static float RealStep() { return Time::unscaledDeltaTime; }
    /// The frame's duration in game time (scaled).
    static float GameStep() { return Time::unscaledDeltaTime * Time::timeScale; }

    /// Kinds that end on a fixed value take nothing over from the tween they replace.
    void InheritRest(const OneShotTween&) {}

protected:
    /// Game-clock tweens slow down with pause and slow motion.
    virtual bool UsesGameClock() const { return false; }
    /// Enable step: take the values to animate from.
    virtual void Capture() {}
    /// Start step, before the first animation step.
    virtual void Begin() {}
    /// One animation step at t = elapsed / length in [0, 1).
    virtual void Apply(float t) = 0;
    /// Removal step.
    virtual void Removal() {}
    /// Time is up: removes the tween (FadeIn first sets its base colour).
    virtual void Finish();

    /// The helpers' common path: null for a missing or inactive object; otherwise the object's tween
    /// of kind T is replaced by a fresh one. A fresh tween that replaces one of its kind keeps the
    /// value the first one captured at rest, so a second pop mid-way ends where the first would have
    /// (not at the mid-way value).
    template <class T>
    static T* Replace(Transform* trans) {
        if (!trans || !trans->gameObject()->activeInHierarchy()) return nullptr;
        GameObject* go = trans->gameObject();
        T* previous = go->GetComponent<T>();
        T* fresh = Utilityx::ReplaceComponent<T>(go);
        if (previous && previous != fresh) fresh->InheritRest(*previous);
        return fresh;
    }
    /// Calls make(child, length + k * offset) for each direct child; make returns whether it
    /// accepted the child, and k counts accepted children from 0.
    template <class F>
    static void ForEachChild(Transform* trans, float length, float offset, F&& make) {
        if (!trans) return;
        int k = 0;
        for (Transform* child : trans->children())
            if (make(child, length + static_cast<float>(k) * offset)) ++k;
    }
    /// The same over the active children with the stagger reversed: the first takes longest.
    template <class F>
    static void ForEachChildReversed(Transform* trans, float length, float offset, F&& make) {
        if (!trans) return;
        const int n = Utilityx::ActiveChildCount(trans);
        int k = 0;
        for (Transform* child : trans->children()) {
            if (!child->gameObject()->activeInHierarchy()) continue;
            make(child, length + static_cast<float>(n - 1 - k) * offset);
            ++k;
        }
    }
    /// True for an active object with a renderer on itself.
    static bool HasRenderer(Transform* trans);
    /// Main colour of the renderer's own material instance.
    static Color ColorOf(Renderer* r);
    static void SetColorOf(Renderer* r, const Color& c);
    /// v on the flagged axes, rest on the others.
    static Vector3 Masked(const Vector3& v, const Vector3& rest, bool x, bool y, bool z) {
        return {x ? v.x : rest.x, y ? v.y : rest.y, z ? v.z : rest.z};
    }

private:
    Routine TweenHelper();
};

}  // namespace cs
