#pragma once
// The path of names from the scene root down to an object, as GameObject::Find reads it.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace cs::test {

inline std::string PathOf(Transform* t) {
    std::string path = t->gameObject()->name();
    for (Transform* p = t->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace cs::test
