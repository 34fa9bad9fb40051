#pragma once
// Base of scene singletons: X derives from SingletonScript<X> and is reached through X::i().
#include "foundation/Script.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Event.h"
#include "platform/core/WorldStatic.h"

namespace cs {

template <class T>
class SingletonScript : public Script {
public:
    /// The cached instance (each singleton class has its own, in each world).
    static constexpr WorldRef<T> instance{};

    /// The live instance: the cached one while it lives, else the one T on active loaded objects.
    /// None or several log an error and give null; nothing is created.
    static T* i() {
        if (T* live = instance.get()) return live;
        return Resolve();
    }
    /// At least one T on an active loaded object; neither caches nor logs. The cached instance answers
    /// at once while its object is active, so asking every frame costs no search.
    static bool Exists() {
        if (T* live = instance.get(); live && live->gameObject()->activeInHierarchy()) return true;
        return ::cs::FindObjectOfType<T>() != nullptr;
    }

    /// Re-resolves the cache on every scene load while enabled. A class that overrides these without
    /// calling them is resolved only on its next access.
    void OnEnable() override {
        sceneLoaded_ = Subscription(SceneManager::sceneLoaded, [](SceneData*, LoadSceneMode) { instance = i(); });
    }
    void OnDisable() override { sceneLoaded_.Reset(); }

private:
    static T* Resolve() {
        std::vector<T*> all = ::cs::FindObjectsOfType<T>();
        if (all.size() == 1) {
            instance = all[0];
            return all[0];
        }
        if (all.empty())
            Log::Error("There is no " + T::StaticType().name + " in this scene!");
        else
            Log::Error("More than one " + T::StaticType().name + " is in the scene!");
        return nullptr;
    }

    Subscription sceneLoaded_;
};

}  // namespace cs
