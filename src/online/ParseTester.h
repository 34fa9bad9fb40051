#pragma once
// A test component for the Hotspots scoreboard: shows it when the scene starts; the D key toggles it.
#include "foundation/Script.h"

namespace cs {

class ParseTester : public Script {
    CS_COMPONENT(ParseTester, Script)
public:
    void Start() override;
    void Update() override;
};

}  // namespace cs
