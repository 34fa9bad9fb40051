/*
 * Fills a fixed set of tiles with one page of the catalogue's visible balls and keeps the selected
 * tile, the stand and the buy controls in step. Start collects the tiles, Show resets the page
 * state and calls UpdateUI, and UpdateUI rebuilds the balls before handing over to
 * UpdateButtonsUI. Pressing a tile changes selectedBall and runs only that last step. A purchase
 * takes two steps: BuyPressed opens a dialog, and BuyDialogEvent pays and unlocks.
 */
#include "menus/BallsScreen.h"

#include <algorithm>
#include <string>

#include "foundation/Utilityx.h"
#include "menus/FloatingBall.h"
#include "menus/StoreManager.h"
#include "menus/StoreTiles.h"
#include "menus/UnlockScreen.h"
#include "platform/content/Register.h"
#include "players/CharacterManager.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/AbsoluteSpinner.h"
#include "ui/Dialog.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(BallsScreen)

namespace {
CharacterManager* BallCatalogue() { return OptionalSingleton<CharacterManager>(); }
UnlockScreen* BallUnlockPanel() { return ::cs::FindObjectOfType<UnlockScreen>(); }
constexpr int kButtonsLayer = 30;
}  // namespace

void BallsScreen::Describe(Fields<BallsScreen>& f) {
    f.Add("ballsGroupTransform", &BallsScreen::ballsGroupTransform).Add("defaultScreen", &BallsScreen::defaultScreen);
}

void BallsScreen::Messages(MessageMap<BallsScreen>& m) {
    m.On<&BallsScreen::ItemPressed>("ItemPressed")
        .On<&BallsScreen::BuyPressed>("BuyPressed")
        .On<&BallsScreen::UpdateUI>("UpdateUI")
        .On<&BallsScreen::BuyDialogEvent>("BuyDialogEvent")
        .On<&BallsScreen::CloseDialogEvent>("CloseDialogEvent")
        .On<&BallsScreen::DefaultPressed>("DefaultPressed");
}

void BallsScreen::Start() {
    startPos = transform()->position();
    // The group's child order fixes which item each tile gets in UpdateUI; children without a
    // FloatingBall are left out.
    if (Transform* group = ballsGroupTransform.get())
        for (Transform* child : group->children())
            if (FloatingBall* tile = child->gameObject()->GetComponent<FloatingBall>()) ballsList.push_back(tile);
}

// Compares the ballNum values written by the last UpdateUI, so it finds nothing when the selected
// ball is on another page.
FloatingBall* BallsScreen::CurrentBall() const {
    CharacterManager* catalogue = BallCatalogue();
    if (!catalogue) return nullptr;
    for (const Ref<FloatingBall>& tile : ballsList)
        if (tile && tile->ballNum == catalogue->SelectedBallID()) return tile.get();
    return nullptr;
}

void BallsScreen::Show() {
    UIScreen::Show();
    // The shift is added to the position saved in Start, not to the current one, so repeated calls
    // do not push the screen further along.
    transform()->SetPosition(startPos + Vector3{store_tiles::AspectShift(), 0, 0});
    selectedBall = CurrentBall();
    // No page has this number, so the UpdateUI call below cannot return early and the tiles are
    // rebuilt even if page 1 was the last one shown.
    visiblePage = -1;
    CharacterManager* catalogue = BallCatalogue();
    pageCount = catalogue ? PagesFor(catalogue->VisibleBalls().size()) : 0;
    UpdateUI(1);
}

void BallsScreen::Hide() {
    UIScreen::Hide();
    if (UIButton* owned = defaultScreen.get()) owned->Hide(true);
    if (UnlockScreen* panel = BallUnlockPanel()) panel->Hide();
}

void BallsScreen::Clear() {
    for (const Ref<Ball>& ball : spawnedBalls)
        if (Ball* b = ball.get()) Destroy(b->gameObject());
    spawnedBalls.clear();
}

// Can be called repeatedly: a spinner is added only when there is none and removed only when there
// is one. A tile without a ball is ignored.
void BallsScreen::Spin(FloatingBall* tile, bool on) {
    Ball* ball = tile ? tile->ball.get() : nullptr;
    if (!ball) return;
    AbsoluteSpinner* spinner = ball->gameObject()->GetComponent<AbsoluteSpinner>();
    if (on && !spinner) {
        spinner = ball->gameObject()->AddComponent<AbsoluteSpinner>();
        spinner->spinAxis = {0, 1, 0};
        spinner->speed = -100.0f;
    } else if (!on && spinner) {
        // Removal has to be immediate. When the selected tile is pressed again, ItemPressed turns
        // its spin off and on in one frame, and the second call must not find the old spinner.
        DestroyImmediate(spinner);
    }
}

void BallsScreen::UpdateUI(int page) {
    CharacterManager* catalogue = BallCatalogue();
    // Asking for the page already on display does nothing, which spares destroying and remaking
    // its balls.
    if (page == visiblePage || !catalogue) return;
    Clear();
    selectedBall = nullptr;
    BallManager* balls = OptionalSingleton<BallManager>();
    const std::vector<BallItem> list = catalogue->VisibleBalls();
    for (size_t k = 0; k < ballsList.size(); ++k) {
        FloatingBall* tile = ballsList[k].get();
        if (!tile) continue;
        // Pages count from 1 and tiles from 0: with nine items a page, tile 3 of page 2 shows item
        // 9 + 3 = 12. A page below 1 is treated as page 1.
        const size_t index = static_cast<size_t>(std::max(page - 1, 0)) * kItemsPerPage + k;
        // On a partly filled last page the leftover tiles are put away; the branch below activates
        // them again when a later page needs them.
        if (index >= list.size()) {
            store_tiles::PutAway(tile);
            continue;
        }
        const BallItem& item = list[index];
        tile->gameObject()->SetActive(true);
        if (UIButton* b = tile->GetComponent<UIButton>()) b->Show();
        tile->ballNum = item.id;
        Ball* ball = balls ? balls->InstantiateBall(item.id) : nullptr;
        tile->ball = ball;
        if (ball) {
            Transform* t = ball->transform();
            // Read before the ball is parented to the tile and written back afterwards, so the
            // ball ends at 1.4 times its own local scale.
            const Vector3 scale = t->localScale() * 1.4f;
            t->SetParent(tile->transform(), false);
            t->SetLocalPosition({0, 0, 0});
            t->SetLocalScale(scale);
            ball->PutOnRack();
            ball->StopTrail();
            t->SetLocalRotation(Quaternion::identity());
            Utilityx::SetLayer(t, kButtonsLayer);
            spawnedBalls.push_back(ball);
        }
        store_tiles::DrawLock(tile->lockTransform.get(), item.level, catalogue->BallUnlocked(item.id));
        // If the selected ball is not on this page, selectedBall stays null and UpdateButtonsUI
        // shows the state with nothing to buy.
        if (item.id == catalogue->SelectedBallID()) {
            selectedBall = tile;
            // Spin works on tile->ball, so it has to come after the ball has been made and
            // assigned.
            Spin(tile, true);
        }
    }
    UpdateButtonsUI();
    visiblePage = page;
}

void BallsScreen::UpdateButtonsUI() {
    FloatingBall* tile = selectedBall.get();
    CharacterManager* catalogue = BallCatalogue();
    UnlockScreen* panel = BallUnlockPanel();
    UIButton* owned = defaultScreen.get();
    if (!catalogue) return;
    if (!tile) {
        store_tiles::ShowNothingToBuy(panel, owned);
        return;
    }
    // The owned indicator and the unlock panel exclude each other: each branch shows one and hides
    // the other.
    if (catalogue->BallUnlocked(tile->ballNum)) {
        if (panel) panel->Hide();
        store_tiles::ShowOwned(owned);
    } else if (const BallItem* item = catalogue->BallForID(tile->ballNum)) {
        if (panel) panel->Show(item->cost, item->level);
        if (owned) owned->Hide(true);
    }
    StoreManager* store = OptionalSingleton<StoreManager>();
    Ball* standBall = store ? store->CustomizeBasketball() : nullptr;
    // The stand is changed only when it holds no ball or a different one, so refreshing the
    // buttons does not replace a ball already on view.
    if (store && (!standBall || standBall->id != tile->ballNum)) store->ViewBall(tile->ballNum);
}

void BallsScreen::ItemPressed(UIButton* button) {
    // Must run before selectedBall changes, or the previously selected ball would go on spinning.
    Spin(selectedBall.get(), false);
    if (UIManager* ui = OptionalSingleton<UIManager>()) {
        ui->PlaySound(UISound::MainButton);
        ui->storeSelectBall.Play();
    }
    FloatingBall* pressed = button ? button->GetComponent<FloatingBall>() : nullptr;
    if (!pressed) return;
    selectedBall = pressed;
    Spin(pressed, true);
    UpdateButtonsUI();
}

void BallsScreen::BuyPressed(UIButton*) {
    CharacterManager* catalogue = BallCatalogue();
    FloatingBall* tile = selectedBall.get();
    const BallItem* item = tile && catalogue ? catalogue->BallForID(tile->ballNum) : nullptr;
    if (!item) return;
    // Nothing is charged here. The dialog answers through the message named last, which must match
    // the name registered in Messages.
    store_tiles::AskToBuy(gameObject(), "balls", item->cost, "Get Ball", "Would you like to unlock this ball for ",
                          "Unlock Ball", "BuyDialogEvent");
}

void BallsScreen::BuyDialogEvent(Dialog* dialog) {
    if (dialog) dialog->Close();
    CharacterManager* catalogue = BallCatalogue();
    FloatingBall* tile = selectedBall.get();
    // The item is looked up again from the current selection, so the price and ball used are those
    // of the tile selected when the dialog is confirmed.
    const BallItem* item = tile && catalogue ? catalogue->BallForID(tile->ballNum) : nullptr;
    if (!item) return;
    const int id = item->id;
    // A failed payment leaves here before the tile or the catalogue is touched, so nothing is
    // unlocked unpaid.
    if (!store_tiles::Pay("balls", item->cost)) return;
    tile->Unlock();
    catalogue->UnlockBall(id);
    store_tiles::Track("Buy Ball", "Ball" + std::to_string(id));
    if (StoreManager* store = OptionalSingleton<StoreManager>()) store->ViewBall(id);
    if (UnlockScreen* panel = BallUnlockPanel()) panel->Hide();
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->buyCrumb.Play();
}

void BallsScreen::CloseDialogEvent(Dialog* dialog) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    if (dialog) dialog->Close();
}

}  // namespace cs
