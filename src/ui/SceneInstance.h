#pragma once
// The scene instance of a screen or button class: set when the component is enabled, cleared when
// it is disabled; Get() falls back to the first loaded component of the class and otherwise logs
// "Error: There needs to be exactly one CLASS in the scene." and gives null, which callers skip.
//
//   void OnEnable() override { SceneInstance<CoinUI>::Set(this); }
//   void OnDisable() override { SceneInstance<CoinUI>::Clear(this); }
//   static CoinUI* i() { return SceneInstance<CoinUI>::Get(); }
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/WorldStatic.h"

namespace cs {

template <class T>
class SceneInstance {
public:
    static void Set(T* t) { instance_ = t; }
    static void Clear(T* t) {
        if (instance_.get() == t) instance_.Reset();
    }
    static T* Get() {
        if (T* live = instance_.get()) return live;
        if (T* found = ::cs::FindObjectOfType<T>()) {
            instance_ = found;
            return found;
        }
        Log::Error("Error: There needs to be exactly one " + T::StaticType().name + " in the scene.");
        return nullptr;
    }
    /// An instance is registered (no search, no log line).
    static bool Registered() { return instance_.get() != nullptr; }

private:
    /// One per world, like the singletons' caches.
    static constexpr WorldRef<T> instance_{};
};

}  // namespace cs
