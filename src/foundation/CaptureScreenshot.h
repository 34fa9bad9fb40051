#pragma once
#include <string>

#include "platform/core/Component.h"

namespace cs {

/// Screenshot settings carried by scenes; it has no behaviour.
class CaptureScreenshot : public Behaviour {
    CS_COMPONENT(CaptureScreenshot, Behaviour)
public:
    static void Describe(Fields<CaptureScreenshot>& f);
    std::string fileName = "Screenshot";
    int upscaleFactor = 4;
};

}  // namespace cs
