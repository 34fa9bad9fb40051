#pragma once
#include "foundation/Script.h"
#include "platform/core/Event.h"

namespace cs {

class TextMesh;

/// A stand-alone countdown label: counts timeLeft down in game time and announces zero once.
class Timer : public Script {
    CS_COMPONENT(Timer, Script)
public:
    static void Describe(Fields<Timer>& f);

    static inline Event<> timerExpiredEvent;
    Ref<TextMesh> text;
    float timeLeft = 5.0f;

    void Update() override;
};

}  // namespace cs
