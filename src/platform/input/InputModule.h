#pragma once
#include "platform/core/Engine.h"

namespace cs {

/// The engine's input step: reads SDL's events when a window runs, then applies what devices and
/// tests fed since the last frame.
class InputModule : public EngineModule {
public:
    void PollInput() override;
    void Shutdown() override;
};

}  // namespace cs
