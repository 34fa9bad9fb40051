#pragma once
// Hierarchy switches and searches, typed component access, launch flags and the real frame time.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Script.h"
#include "platform/core/Engine.h"

namespace cs {

class Utilityx {
public:
    // Switches over the whole hierarchy (inactive objects included), depth first.
    /// Renderers to enabled, touching only those whose state differs.
    static void SetVisibility(Transform* trans, bool enabled);
    static void SetColor(Transform* trans, const Color& color);
    /// The first collider of each object.
    static void SetCollider(Transform* trans, bool enabled);
    /// Physics and render layer of every object.
    static void SetLayer(Transform* trans, int layer);
    static void EmitRecursively(Transform* trans, bool emit);

    // Searches over the top object (tested even when inactive) and its active descendants.
    /// First object whose name equals name (case-sensitive), or null.
    static Transform* FindTransform(Transform* trans, std::string_view name);
    /// First object whose lower-case name contains the lower-case name, or null.
    static Transform* FindTransformContaining(Transform* trans, std::string_view name);
    /// Every such object, in search order, each once.
    static std::vector<Transform*> FindTransformsContaining(Transform* trans, std::string_view name);
    /// Direct children active in the scene.
    static int ActiveChildCount(Transform* t);

    template <class T, class Host>
    static T* GetComponentFrom(Host* host) {
        return Script::GetComponentFrom<T>(host);
    }
    template <class T, class Host>
    static T* GetComponentUpwardsFrom(Host* host) {
        return Script::GetComponentUpwardsFrom<T>(host);
    }
    template <class T, class Host>
    static std::vector<T*> GetComponentsInChildrenFrom(Host* host) {
        return Script::GetComponentsInChildrenFrom<T>(host);
    }
    template <class T, class O>
    static std::vector<T*> ConvertObjectArray(const std::vector<O*>& objects) {
        return Script::ConvertObjectArray<T>(objects);
    }
    /// Removes the object's T (it stops acting by the end of this frame) and adds a new, enabled T.
    template <class T>
    static T* ReplaceComponent(GameObject* go) {
        if (!go) return nullptr;
        RemoveComponent<T>(go);
        return go->AddComponent<T>();
    }
    template <class T>
    static void RemoveComponent(GameObject* go) {
        if (!go) return;
        for (Component* c : go->components()) {
            if (c->destroyRequested() || !dynamic_cast<T*>(c)) continue;
            Destroy(c);
            return;
        }
    }

    /// The last frame's real duration: frame time divided by the time scale.
    static float DeltaTime();
    /// The integer in the text ("." rules, surrounding blanks allowed); other text logs and gives 0.
    static int ParseInt(std::string_view value);
    static float ParseFloat(std::string_view value);
    /// The first maxLength characters (UTF-8 code points) when longer, else the text unchanged.
    static std::string Truncate(std::string_view value, int maxLength);
    /// True while the saved "FirstLaunch" is 0.
    static bool FirstLaunch();
    /// True when the saved "LastLaunchDate" differs from today's year + month + day.
    static bool FirstLaunchOfTheDay();
};

}  // namespace cs
