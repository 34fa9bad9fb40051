#pragma once
// Stands in for the game manager on the title's game-manager object: counts its launches.
#include "platform/content/Register.h"
#include "platform/core/Component.h"

namespace cs::test {

class LaunchProbe : public Behaviour {
    CS_COMPONENT(LaunchProbe, Behaviour)
public:
    static void Messages(MessageMap<LaunchProbe>& m) { m.On<&LaunchProbe::Launch>("Launch"); }
    void Launch() { ++launches; }
    int launches = 0;
};

}  // namespace cs::test
