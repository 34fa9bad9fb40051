/*
 * Gives the store's tabs one way to draw locks, ask for a purchase, take the payment and show what
 * is owned. A purchase has two steps: AskToBuy checks the balance and opens a confirmation, and
 * the tab's handler, as in the teams tab, then calls Pay, which decides again by spending. The
 * functions keep no state of their own and look up singletons on each call, so a scene lacking one
 * loses that effect and nothing more.
 */
#include "menus/StoreTiles.h"

#include "foundation/Utilityx.h"
#include "menus/CurrencyManager.h"
#include "menus/LevelingScreen.h"
#include "menus/StoreManager.h"
#include "menus/UnlockScreen.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/services/Services.h"
#include "simulation/OptionalSingleton.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/NumberText.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs::store_tiles {

void DrawLock(Transform* lock, int itemLevel, bool unlocked) {
    if (!lock) return;
    StoreManager* store = OptionalSingleton<StoreManager>();
    LevelingScreen* levels = OptionalSingleton<LevelingScreen>();
    // Without a leveling screen the player counts as level 1, so an item of level 2 gets the gold
    // lock. An item at exactly the player's level gets the plain one.
    const int playerLevel = levels ? levels->CurrentLevel() : 1;
    if (Renderer* r = lock->gameObject()->GetComponent<Renderer>(); r && store)
        r->SetSharedMaterial(playerLevel < itemLevel ? store->goldLockMat : store->lockMat);
    Utilityx::SetVisibility(lock, !unlocked);
}

std::string BuyText(const std::string& start, int cost) { return start + NumberText::N0(cost) + " coins?"; }

void Track(const std::string& event, const std::string& object) {
    const AnalyticsParameters parameters{{"Object", object}};
    Analytics& analytics = Services::Get().analytics();
    analytics.LogEvent(event, parameters);
    analytics.CustomEvent(event, parameters);
}

void AskToBuy(GameObject* tab, const std::string& kind, int cost, const std::string& title,
              const std::string& bodyStart, const std::string& confirm, const std::string& confirmHandler) {
    CurrencyManager* coins = OptionalSingleton<CurrencyManager>();
    // A missing coin manager counts as too few coins; a balance equal to the cost is enough.
    if (!coins || coins->Amount() < cost) {
        if (StoreManager* store = OptionalSingleton<StoreManager>()) store->ShowNotEnoughGasCapsDialog(kind, cost);
        return;
    }
    DialogManager* dialogs = OptionalSingleton<DialogManager>();
    Dialog* dialog = dialogs ? dialogs->ShowTwoButtonDialog(title, BuyText(bodyStart, cost), confirm, "No Thanks") : nullptr;
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->showDialogSliding.Play();
    if (!dialog) return;
    // Both answers reach the tab by handler name, so its message map must list these strings.
    dialog->SetEvent("Button 1", tab, confirmHandler);
    dialog->SetEvent("Cancel Button", tab, "CloseDialogEvent");
}

// The dialog may have waited while the balance changed: only what the balance still covers is bought.
bool Pay(const std::string& kind, int cost) {
    CurrencyManager* coins = OptionalSingleton<CurrencyManager>();
    // The result of Spend decides: on false the caller must unlock nothing.
    if (coins && coins->Spend(cost)) return true;
    if (StoreManager* store = OptionalSingleton<StoreManager>()) store->ShowNotEnoughGasCapsDialog(kind, cost);
    return false;
}

void ShowOwned(UIButton* owned) {
    if (!owned) return;
    owned->Show();
    owned->AcceptsInput(false);
}

void ShowNothingToBuy(UnlockScreen* panel, UIButton* owned) {
    if (panel) panel->Hide();
    if (owned) owned->Hide(true);
}

void PutAway(Component* tile) {
    if (!tile) return;
    if (UIButton* b = tile->GetComponent<UIButton>()) b->Hide(true);
    tile->gameObject()->SetActive(false);
}

float AspectShift() {
    Camera* camera = Camera::main();
    const float aspect = camera ? camera->aspect() : 16.0f / 9.0f;
    // At 16:9 InverseLerp gives 0.78, so the shift is about 0.56.
    return Mathf::LerpUnclamped(-1.0f, 1.0f, Mathf::InverseLerp(1.0f, 2.0f, aspect));
}

}  // namespace cs::store_tiles
