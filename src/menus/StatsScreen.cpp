#include "menus/StatsScreen.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(StatsScreen)

StatsScreen* StatsScreen::Current() {
    if (StatsScreen* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<StatsScreen>();
    return instance.get();
}

StatsScreen* StatsScreen::i() {
    StatsScreen* found = Current();
    if (!found) Log::Error("Error: There needs to be exactly one StatsScreen in the scene.");
    return found;
}

}  // namespace cs
