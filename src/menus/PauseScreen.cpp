#include "menus/PauseScreen.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(PauseScreen)

PauseScreen* PauseScreen::Current() {
    if (PauseScreen* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<PauseScreen>();
    return instance.get();
}

PauseScreen* PauseScreen::i() {
    PauseScreen* found = Current();
    if (!found) Log::Error("Error: There needs to be exactly one PauseScreen in the scene.");
    return found;
}

}  // namespace cs
