#pragma once
// A stand-alone starter: saves its game type, wipes to black and loads "Court Base", whose game
// manager launches that type.
#include "foundation/Script.h"
#include "modes/GameType.h"

namespace cs {

class AutoLauncher : public Script {
    CS_COMPONENT(AutoLauncher, Script)
public:
    static void Describe(Fields<AutoLauncher>& f);

    GameType gameType = GameType::Arcade;

    void Start() override;

private:
    Routine LaunchHelper();
};

}  // namespace cs
