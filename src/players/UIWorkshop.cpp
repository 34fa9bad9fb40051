#include "players/UIWorkshop.h"

#include "menus/RewardScreen.h"
#include "platform/content/Register.h"
#include "simulation/OptionalSingleton.h"
#include "ui/CoinUI.h"

namespace cs {

CS_REGISTER_COMPONENT(UIWorkshop)

void UIWorkshop::Start() { StartRoutine("StartHelper", StartHelper()); }

Routine UIWorkshop::StartHelper() {
    co_await WaitForSeconds(0.5f);
    if (CoinUI* coins = CoinUI::i()) coins->Show();
    for (;;) {
        RewardScreen* screen = OptionalSingleton<RewardScreen>();
        if (!screen) co_return;
        co_await screen->Show();
        co_await NextFrame{};  // a window that closes at once never spins the loop within one frame
    }
}

}  // namespace cs
