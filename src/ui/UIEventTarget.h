#pragma once
// A message to send to an object, with the colour a button takes when it does.
#include <string>

#include "platform/content/Fields.h"
#include "platform/core/GameObject.h"

namespace cs {

struct UIEventTarget {
    Ref<GameObject> target;
    std::string message;
    Color color{1, 1, 1, 1};

    static void Describe(Fields<UIEventTarget>& f) {
        f.Add("target", &UIEventTarget::target).Add("message", &UIEventTarget::message).Add("color", &UIEventTarget::color);
    }
};

}  // namespace cs
