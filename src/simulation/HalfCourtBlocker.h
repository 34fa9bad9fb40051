#pragma once
// A collider that closes off half of the court in the Shootout, Hotspots and tutorial games.
#include "foundation/Script.h"
#include "platform/core/Event.h"

namespace cs {

class HalfCourtBlocker : public Script {
    CS_COMPONENT(HalfCourtBlocker, Script)
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetBlocking(bool on);
    Subscription newGame_, titleLaunched_;
};

}  // namespace cs
