#include "menus/Scoreboard.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(Scoreboard)

Scoreboard* Scoreboard::Current() {
    if (Scoreboard* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<Scoreboard>();
    return instance.get();
}

Scoreboard* Scoreboard::i() {
    Scoreboard* found = Current();
    if (!found) Log::Error("Error: There needs to be exactly one Scoreboard in the scene.");
    return found;
}

}  // namespace cs
