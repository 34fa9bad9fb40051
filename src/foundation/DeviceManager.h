#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/WorldStatic.h"

namespace cs {

/// Keeps the screen awake and turns multi-touch on.
class DeviceManager : public Behaviour {
    CS_COMPONENT(DeviceManager, Behaviour)
public:
    static constexpr WorldRef<DeviceManager> instance{};
    /// The last device manager created, or null before one was.
    static DeviceManager* i() { return instance.get(); }
    /// False on this platform.
    static bool IsiPad() { return false; }
    /// Logs the operating-system text and returns it.
    static std::string OSVersion();

    void Awake() override;
};

}  // namespace cs
