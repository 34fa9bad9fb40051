/*
 * Switches between the price and the level requirement of a locked item by handing this screen's
 * own references to unlock_panel::Show. Enabling the screen puts it into SceneInstance, where i()
 * looks it up, and disabling takes it out again, so code that calls i() depends on the screen
 * being enabled.
 */
#include "menus/UnlockDunkScreen.h"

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

CS_REGISTER_COMPONENT(UnlockDunkScreen)

void UnlockDunkScreen::Describe(Fields<UnlockDunkScreen>& f) {
    f.Add("unlockButton", &UnlockDunkScreen::unlockButton)
        .Add("previewButton", &UnlockDunkScreen::previewButton).Optional()  // nothing reads it
        .Add("costTransform", &UnlockDunkScreen::costTransform)
        .Add("requiresTransform", &UnlockDunkScreen::requiresTransform)
        .Add("costText", &UnlockDunkScreen::costText)
        .Add("requiresText", &UnlockDunkScreen::requiresText);
}

UnlockDunkScreen* UnlockDunkScreen::i() { return SceneInstance<UnlockDunkScreen>::Get(); }
void UnlockDunkScreen::OnEnable() { SceneInstance<UnlockDunkScreen>::Set(this); }
void UnlockDunkScreen::OnDisable() { SceneInstance<UnlockDunkScreen>::Clear(this); }

void UnlockDunkScreen::Show(int cost, int level) {
    // Any of the references may be null here: the shared routine tests each one before use, so a
    // missing text or group leaves the others working.
    unlock_panel::Show(cost, level, unlockButton.get(), costTransform.get(), requiresTransform.get(), costText.get(),
                       requiresText.get());
}

}  // namespace cs
