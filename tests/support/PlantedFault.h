#pragma once
// A fault planted in a running game for a test that a crawl must find: a script on an object of its
// own that does the fault's work every frame.
#include <functional>

#include "foundation/Script.h"

namespace cs::test {

class PlantedFault : public Script {
    CS_COMPONENT(PlantedFault, Script)
public:
    std::function<void()> everyFrame;
    void LateUpdate() override {
        if (everyFrame) everyFrame();
    }
};

/// A crawler's plant (Crawler::planted) that adds the fault to the title scene, acting every frame.
std::function<void()> EveryFrame(std::function<void()> fault);

}  // namespace cs::test
