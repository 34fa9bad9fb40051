/*
 * Shows the price or the required level of a locked item, with the choice itself left to
 * unlock_panel::Show. The screen is entered in SceneInstance while enabled, and i() reads it from
 * there.
 */
#include "menus/UnlockScreen.h"

#include "menus/UnlockPanel.h"
#include "platform/content/Register.h"
#include "simulation/Ball.h"
#include "players/Player.h"
#include "menus/FloatingTeam.h"
#include "menus/StoreScreen.h"
#include "ui/UIToggleButton.h"
#include "platform/render/Renderer.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"
#include "ui/UIButton.h"
#include "ui/SceneInstance.h"

namespace cs {

CS_REGISTER_COMPONENT(UnlockScreen)

void UnlockScreen::Describe(Fields<UnlockScreen>& f) {
    // These five references are what Show passes on, and each may stay unset because the shared
    // routine checks for null before touching it.
    f.Add("unlockButton", &UnlockScreen::unlockButton)
        .Add("costTransform", &UnlockScreen::costTransform)
        .Add("requiresTransform", &UnlockScreen::requiresTransform)
        .Add("costText", &UnlockScreen::costText)
        .Add("requiresText", &UnlockScreen::requiresText);
}

UnlockScreen* UnlockScreen::i() { return SceneInstance<UnlockScreen>::Get(); }
void UnlockScreen::OnEnable() { SceneInstance<UnlockScreen>::Set(this); }
void UnlockScreen::OnDisable() { SceneInstance<UnlockScreen>::Clear(this); }

void UnlockScreen::Show(int cost, int level) {
    unlock_panel::Show(cost, level, unlockButton.get(), costTransform.get(), requiresTransform.get(), costText.get(),
                       requiresText.get());
}

}  // namespace cs
