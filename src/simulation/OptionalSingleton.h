#pragma once
// Scene singletons that a court object uses when the scene has them (tests and the title scene
// run without some): the cached instance, else a silent search, never the "There is no" log line.
#include "foundation/SingletonScript.h"

namespace cs {

template <class T>
T* OptionalSingleton() {
    if (T* cached = SingletonScript<T>::instance.get()) return cached;
    return SingletonScript<T>::Exists() ? T::i() : nullptr;
}

}  // namespace cs
