#pragma once
#include "platform/core/Engine.h"

namespace cs {

/// The engine's input step: applies what devices and tests fed since the last frame.
class InputModule : public EngineModule {
public:
    void PollInput() override;
};

}  // namespace cs
