/*
 * Spreads the catalogue's visible shoes over a fixed set of tiles, one page at a time, and handles
 * selecting, trying on and buying them. Start collects the tiles, Show opens page 1, and UpdateUI
 * fills the tiles and sets selectedShoes, from which UpdateButtonsUI chooses between the owned
 * indicator and the unlock panel. ItemPressed moves the selection and has StoreManager show the
 * shoes on the stand. A purchase takes two steps: BuyPressed asks, and BuyDialogEvent pays,
 * unlocks and puts the shoes on.
 */
#include "menus/ShoesScreen.h"

#include <algorithm>
#include <string>

#include "menus/FloatingShoe.h"
#include "menus/StoreManager.h"
#include "menus/StoreTiles.h"
#include "menus/UnlockScreen.h"
#include "platform/content/Assets.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerAnimator.h"
#include "simulation/OptionalSingleton.h"
#include "ui/Dialog.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(ShoesScreen)

namespace {
CharacterManager* ShoeCatalogue() { return OptionalSingleton<CharacterManager>(); }
StoreManager* Store() { return OptionalSingleton<StoreManager>(); }
UnlockScreen* ShoeUnlockPanel() { return ::cs::FindObjectOfType<UnlockScreen>(); }

// The file name is the bare id, so id 12 loads textures/Shoes/12.png. The error text is dropped
// and the result is handed on as it came.
std::shared_ptr<Texture> ShoesTexture(int id) {
    std::string error;
    return Assets::Load<Texture2D>("textures/Shoes/" + std::to_string(id) + ".png", error);
}
}  // namespace

void ShoesScreen::Describe(Fields<ShoesScreen>& f) {
    f.Add("shoesGroupTransform", &ShoesScreen::shoesGroupTransform)
        .Add("buyFooterScreen", &ShoesScreen::buyFooterScreen).Optional()  // nothing reads it
        .Add("defaultScreen", &ShoesScreen::defaultScreen);
}

void ShoesScreen::Messages(MessageMap<ShoesScreen>& m) {
    m.On<&ShoesScreen::ItemPressed>("ItemPressed")
        .On<&ShoesScreen::BuyPressed>("BuyPressed")
        .On<&ShoesScreen::UpdateUI>("UpdateUI")
        .On<&ShoesScreen::BuyDialogEvent>("BuyDialogEvent")
        .On<&ShoesScreen::CloseDialogEvent>("CloseDialogEvent")
        .On<&ShoesScreen::DefaultPressed>("DefaultPressed");
}

void ShoesScreen::Start() {
    // Taken before Show first moves the tab, because every later shift is measured from here.
    startPos = transform()->position();
    Transform* group = shoesGroupTransform.get();
    if (!group) return;
    std::vector<Transform*> children(group->children().begin(), group->children().end());
    // The order of the tiles decides which shoes each one gets, so they are sorted by name. The
    // comparison is by character: a name ending in 10 comes before the same name ending in 2
    // unless the numbers are padded.
    std::sort(children.begin(), children.end(),
              [](Transform* a, Transform* b) { return a->gameObject()->name() < b->gameObject()->name(); });
    for (Transform* child : children)
        if (FloatingShoe* tile = child->gameObject()->GetComponent<FloatingShoe>()) shoesList.push_back(tile);
}

void ShoesScreen::Show() {
    UIScreen::Show();
    // The shift is added to the starting position and not to the present one, so opening the tab
    // again does not move it further.
    transform()->SetPosition(startPos + Vector3{store_tiles::AspectShift(), 0, 0});
    visiblePage = -1;
    CharacterManager* catalogue = ShoeCatalogue();
    pageCount = catalogue ? PagesFor(catalogue->VisibleShoes().size()) : 0;
    UpdateUI(1);
}

// The owned indicator and the unlock panel are separate objects, so they are hidden along with the
// tab.
void ShoesScreen::Hide() {
    UIScreen::Hide();
    if (UIButton* owned = defaultScreen.get()) owned->Hide(true);
    if (UnlockScreen* panel = ShoeUnlockPanel()) panel->Hide();
}

// Pages count from 1, and a lower number is treated as page 1. The selection is worked out afresh
// on each call.
void ShoesScreen::UpdateUI(int page) {
    CharacterManager* catalogue = ShoeCatalogue();
    StoreManager* store = Store();
    if (!catalogue) return;
    for (const Ref<FloatingShoe>& tile : shoesList)
        if (tile) tile->DisableSpinning();
    // Stays empty when the shoes on the stand are not on this page, and UpdateButtonsUI then
    // offers nothing to buy.
    selectedShoes = nullptr;
    const std::vector<Shoes> list = catalogue->VisibleShoes();
    for (size_t k = 0; k < shoesList.size(); ++k) {
        FloatingShoe* tile = shoesList[k].get();
        if (!tile) continue;
        // With nine items a page, the first tile of page 2 (k = 0) gets index 9, the tenth pair in
        // the list.
        const size_t index = static_cast<size_t>(std::max(page - 1, 0)) * kItemsPerPage + k;
        // On a last page that is not full, the tiles left over are put away.
        if (index >= list.size()) {
            store_tiles::PutAway(tile);
            continue;
        }
        const Shoes& shoes = list[index];
        // The tile may have been put away by a shorter page, so it is switched on again before it
        // is filled.
        tile->gameObject()->SetActive(true);
        if (UIButton* b = tile->GetComponent<UIButton>()) b->Show();
        tile->shoeNum = shoes.id;
        tile->SetShoeTexture(ShoesTexture(shoes.id));
        if (store && shoes.id == store->CustomizeShoes()) {
            selectedShoes = tile;
            tile->EnableSpinning();
        }
        store_tiles::DrawLock(tile->lockTransform.get(), shoes.level, catalogue->ShoesUnlocked(shoes.id));
    }
    // Must follow the loop, which is where selectedShoes is set.
    UpdateButtonsUI();
    visiblePage = page;
}

// There are three outcomes: nothing selected, selected and owned, or selected and still locked.
// Only the last shows the panel with cost and level.
void ShoesScreen::UpdateButtonsUI() {
    FloatingShoe* tile = selectedShoes.get();
    CharacterManager* catalogue = ShoeCatalogue();
    UnlockScreen* panel = ShoeUnlockPanel();
    UIButton* owned = defaultScreen.get();
    if (!catalogue) return;
    if (!tile) {
        store_tiles::ShowNothingToBuy(panel, owned);
        return;
    }
    if (catalogue->ShoesUnlocked(tile->shoeNum)) {
        if (panel) panel->Hide();
        store_tiles::ShowOwned(owned);
        return;
    }
    const Shoes shoes = catalogue->ShoesForID(tile->shoeNum);
    if (panel) panel->Show(shoes.cost, shoes.level);
    if (owned) owned->Hide(true);
}

void ShoesScreen::ItemPressed(UIButton* button) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) {
        ui->PlaySound(UISound::MainButton);
        ui->storeSelectShoe.Play();
    }
    FloatingShoe* pressed = button ? button->GetComponent<FloatingShoe>() : nullptr;
    CharacterManager* catalogue = ShoeCatalogue();
    if (!pressed || !catalogue) return;
    // Every tile is stopped first, so that only the pressed one spins.
    for (const Ref<FloatingShoe>& tile : shoesList)
        if (tile) tile->DisableSpinning();
    pressed->EnableSpinning();
    selectedShoes = pressed;
    UpdateButtonsUI();
    StoreManager* store = Store();
    Player* standPlayer = store ? store->CustomizePlayer() : nullptr;
    // Only unlocked shoes are recorded as the character's own. Locked ones are just shown on the
    // stand by the ViewShoes call below.
    if (catalogue->ShoesUnlocked(pressed->shoeNum)) {
        if (standPlayer) catalogue->SetCharacterShoes(standPlayer->id, pressed->shoeNum);
        StartRoutine("AnimateShoeIdle", AnimateShoeIdle());
    }
    if (store) store->ViewShoes(pressed->shoeNum);
}

// Plays the stand player's idle 201 once the same shoes have stayed selected for two seconds.
Routine ShoesScreen::AnimateShoeIdle() {
    const int picked = selectedShoes ? selectedShoes->shoeNum : -1;
    // Allows five seconds of real time between plays: after one at 100 s, a press at 103 s ends
    // here. The field's starting value of -1000 lets the first press through.
    if (Time::realtimeSinceStartup - timeOfLastPlay < 5.0f) co_return;
    for (float elapsed = 0.0f;; elapsed += Time::deltaTime) {
        // Compares the shoe id and not just the tile, because a change of page gives the same tile
        // other shoes.
        if (!visible || !selectedShoes || selectedShoes->shoeNum != picked) co_return;
        if (elapsed >= 2.0f) {
            StoreManager* store = Store();
            Player* standPlayer = store ? store->CustomizePlayer() : nullptr;
            if (standPlayer && standPlayer->playerAnimator) standPlayer->playerAnimator->SetIdle(201);
            timeOfLastPlay = Time::realtimeSinceStartup;
            co_return;
        }
        co_await NextFrame{};
    }
}

// Only asks. Nothing is paid until the dialog sends BuyDialogEvent, whose name must match the one
// in Messages.
void ShoesScreen::BuyPressed(UIButton*) {
    CharacterManager* catalogue = ShoeCatalogue();
    FloatingShoe* tile = selectedShoes.get();
    if (!tile || !catalogue) return;
    store_tiles::AskToBuy(gameObject(), "shoes", catalogue->ShoesForID(tile->shoeNum).cost, "Get Shoes",
                          "Would you like to unlock these shoes for ", "Unlock Shoes", "BuyDialogEvent");
}

void ShoesScreen::BuyDialogEvent(Dialog* dialog) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::AltButton);
    if (dialog) dialog->Close();
    CharacterManager* catalogue = ShoeCatalogue();
    FloatingShoe* tile = selectedShoes.get();
    if (!tile || !catalogue) return;
    const int id = tile->shoeNum;
    // Must stay ahead of the unlocking: when Pay returns false, the shoes remain locked and
    // nothing below runs.
    if (!store_tiles::Pay("shoes", catalogue->ShoesForID(id).cost)) return;
    tile->Unlock();
    catalogue->UnlockShoes(id);
    store_tiles::Track("Buy Shoes", "Shoes" + std::to_string(id));
    StoreManager* store = Store();
    // Bought shoes go straight onto the character on the stand, and the idle plays without the
    // wait in AnimateShoeIdle.
    if (Player* standPlayer = store ? store->CustomizePlayer() : nullptr) {
        catalogue->SetCharacterShoes(standPlayer->id, id);
        if (standPlayer->playerAnimator) standPlayer->playerAnimator->SetIdle(201);
    }
    // The footer is switched to owned directly, with the tile still selected.
    if (UnlockScreen* panel = ShoeUnlockPanel()) panel->Hide();
    store_tiles::ShowOwned(defaultScreen.get());
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->buyCrumb.Play();
}

void ShoesScreen::CloseDialogEvent(Dialog* dialog) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    if (dialog) dialog->Close();
}

}  // namespace cs
