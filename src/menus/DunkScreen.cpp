/*
 * Runs a paged grid of dunk tiles in which a player selects a dunk, sees it enlarged and buys it.
 * Start collects the tiles once, and UpdateUI then refills the same tiles from the catalogue's
 * visible dunks for each page. The selection is held twice: selectedDunkID survives a page change,
 * while selectedItem points at the tile now showing that dunk, or at nothing. A purchase goes from
 * BuyPressed through a dialog to BuyDialogEvent, which pays before it unlocks.
 */
#include "menus/DunkScreen.h"

#include <algorithm>
#include <string>

#include "foundation/Utilityx.h"
#include "menus/FloatingItem.h"
#include "menus/StoreTiles.h"
#include "menus/UnlockDunkScreen.h"
#include "menus/UnlockScreen.h"
#include "platform/content/Register.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/Dialog.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(DunkScreen)

namespace {
CharacterManager* DunkCatalogue() { return OptionalSingleton<CharacterManager>(); }
Color DunkTileGrey(float v) { return {v, v, v, 1.0f}; }
Renderer* DunkTileRenderer(Transform* t) { return t ? t->gameObject()->GetComponent<Renderer>() : nullptr; }

// Each panel is looked up when needed and skipped if the scene has none.
void HidePanels() {
    if (UnlockScreen* panel = ::cs::FindObjectOfType<UnlockScreen>()) panel->Hide();
    if (UnlockDunkScreen* panel = ::cs::FindObjectOfType<UnlockDunkScreen>()) panel->Hide();
}
}  // namespace

void DunkScreen::Describe(Fields<DunkScreen>& f) {
    f.Add("dunkGroupTransform", &DunkScreen::dunkGroupTransform)
        .Add("fireParticlesTransform", &DunkScreen::fireParticlesTransform)
        .Add("dunkLogoTransform", &DunkScreen::dunkLogoTransform)
        .Add("slotButtons", &DunkScreen::slotButtons).Optional()  // nothing reads it
        .Add("slotIconTransforms", &DunkScreen::slotIconTransforms).Optional()  // nothing reads it
        .Add("dunkName", &DunkScreen::dunkName);
}

void DunkScreen::Messages(MessageMap<DunkScreen>& m) {
    // These strings are the names other objects send, such as the "BuyDialogEvent" that BuyPressed
    // hands to the dialog. Renaming a method is harmless, but changing a string breaks its sender.
    m.On<&DunkScreen::ItemPressed>("ItemPressed")
        .On<&DunkScreen::BuyPressed>("BuyPressed")
        .On<&DunkScreen::UpdateUI>("UpdateUI")
        .On<&DunkScreen::BuyDialogEvent>("BuyDialogEvent")
        .On<&DunkScreen::CloseDialogEvent>("CloseDialogEvent");
}

void DunkScreen::Start() {
    if (Transform* group = dunkGroupTransform.get())
        for (Transform* child : group->children())
            if (FloatingItem* tile = child->gameObject()->GetComponent<FloatingItem>()) dunkList.push_back(tile);
}

void DunkScreen::Show() {
    UIScreen::Show();
    selectedDunkID = 1000;
    // No page has this number, so the call to UpdateUI below cannot return early as already drawn.
    // Without it, reopening the tab on page 1 would keep the old tiles.
    visiblePage = -1;
    CharacterManager* catalogue = DunkCatalogue();
    pageCount = catalogue ? PagesFor(catalogue->VisibleDunks().size()) : 0;
    UpdateUI(1);
}

void DunkScreen::Hide() {
    UIScreen::Hide();
    HidePanels();
}

// Interpolates between the two ends: a name of 12 characters is halfway from 8 to 16 and gives
// 26.5.
float DunkScreen::FlameWidth(size_t characters) {
    return Mathf::Lerp(21.0f, 32.0f, Mathf::InverseLerp(8.0f, 16.0f, static_cast<float>(characters)));
}

// Makes the tile the current selection, turns its logo white and fills in the large name and logo.
// The large logo takes its texture from the tile's own material, so the tile must already carry
// the right dunk material when this runs.
void DunkScreen::ShowSelected(FloatingItem* tile) {
    CharacterManager* catalogue = DunkCatalogue();
    const Dunk* dunk = tile && catalogue ? catalogue->DunkForID(tile->id) : nullptr;
    selectedItem = tile;
    if (!tile) return;
    if (Transform* logo = tile->logoTransform.get()) Utilityx::SetColor(logo, DunkTileGrey(1.0f));
    if (!dunk) return;
    if (TextMesh* name = dunkName.get()) name->SetText(dunk->name);
    if (Transform* flames = fireParticlesTransform.get()) flames->SetLocalScale({FlameWidth(dunk->name.size()), 32, 32});
    Renderer* tileLogo = DunkTileRenderer(tile->logoTransform.get());
    Renderer* big = DunkTileRenderer(dunkLogoTransform.get());
    if (tileLogo && big)
        if (Material* to = big->material())
            if (Material* from = tileLogo->material()) to->SetMainTexture(from->mainTexture());
}

void DunkScreen::UpdateUI(int page) {
    CharacterManager* catalogue = DunkCatalogue();
    // Without a catalogue visiblePage stays as it was, so a later call for the same page can still
    // draw it.
    if (page == visiblePage || !catalogue) return;
    const std::vector<Dunk> list = catalogue->VisibleDunks();
    // The tiles are about to stand for other dunks, so the old pointer would name the wrong one.
    // It is set again below only if the selected dunk is on this page.
    selectedItem = nullptr;
    for (size_t k = 0; k < dunkList.size(); ++k) {
        FloatingItem* tile = dunkList[k].get();
        if (!tile) continue;
        // Pages count from 1. With nine tiles a page, tile 3 on page 2 shows entry 9 + 3 = 12;
        // page 0 is treated like page 1.
        const size_t index = static_cast<size_t>(std::max(page - 1, 0)) * kItemsPerPage + k;
        // The last page may have fewer dunks than tiles, and the tiles left over are switched off.
        // They are switched on again below when a fuller page needs them.
        if (index >= list.size()) {
            if (UIButton* b = tile->GetComponent<UIButton>()) b->Hide(true);
            tile->gameObject()->SetActive(false);
            continue;
        }
        const Dunk& dunk = list[index];
        tile->gameObject()->SetActive(true);
        if (UIButton* b = tile->GetComponent<UIButton>()) b->Show();
        tile->id = dunk.id;
        Utilityx::SetVisibility(tile->transform(), true);
        const bool owned = catalogue->DunkUnlocked(dunk.id);
        if (Renderer* logo = DunkTileRenderer(tile->logoTransform.get()); logo && dunk.dunkMat) logo->SetSharedMaterial(dunk.dunkMat);
        if (Transform* logo = tile->logoTransform.get()) Utilityx::SetColor(logo, DunkTileGrey(owned ? 0.5f : 0.35f));
        store_tiles::DrawLock(tile->lockTransform.get(), dunk.level, owned);
        // Comes after the material and the grey are set: ShowSelected copies the material's
        // texture and whitens the logo, which the grey would otherwise cover.
        if (dunk.id == selectedDunkID) ShowSelected(tile);
    }
    UpdateButtonsUI();
    visiblePage = page;
}

// Shows the unlock panel with cost and level for a selected dunk that is still locked. With no
// selection on this page, or an owned dunk, the panel is hidden.
void DunkScreen::UpdateButtonsUI() {
    FloatingItem* tile = selectedItem.get();
    CharacterManager* catalogue = DunkCatalogue();
    const Dunk* dunk = tile && catalogue ? catalogue->DunkForID(tile->id) : nullptr;
    UnlockDunkScreen* panel = ::cs::FindObjectOfType<UnlockDunkScreen>();
    if (!panel) return;
    if (!dunk || catalogue->DunkUnlocked(dunk->id))
        panel->Hide();
    else
        panel->Show(dunk->cost, dunk->level);
}

void DunkScreen::ItemPressed(UIButton* button) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) {
        ui->PlaySound(UISound::MainButton);
        ui->storeSelectDunk.Play();
    }
    CharacterManager* catalogue = DunkCatalogue();
    FloatingItem* pressed = button ? button->GetComponent<FloatingItem>() : nullptr;
    if (!pressed || !catalogue) return;
    // Every logo goes back to its unselected grey first, which also clears the white of the
    // previous selection; ShowSelected then whitens only the pressed tile.
    for (const Ref<FloatingItem>& tile : dunkList)
        if (tile && tile->logoTransform)
            Utilityx::SetColor(tile->logoTransform.get(), DunkTileGrey(catalogue->DunkUnlocked(tile->id) ? 0.7f : 0.35f));
    selectedDunkID = pressed->id;
    ShowSelected(pressed);
    UpdateButtonsUI();
}

// Only asks; no coins move here. The dialog answers with the BuyDialogEvent message to this
// object.
void DunkScreen::BuyPressed(UIButton*) {
    CharacterManager* catalogue = DunkCatalogue();
    FloatingItem* tile = selectedItem.get();
    const Dunk* dunk = tile && catalogue ? catalogue->DunkForID(tile->id) : nullptr;
    if (!dunk) return;
    store_tiles::AskToBuy(gameObject(), "dunks", dunk->cost, "Get Dunk", "Would you like to unlock this dunk for ",
                          "Unlock Dunk", "BuyDialogEvent");
}

void DunkScreen::BuyDialogEvent(Dialog* dialog) {
    if (dialog) dialog->Close();
    CharacterManager* catalogue = DunkCatalogue();
    FloatingItem* tile = selectedItem.get();
    // The dunk is looked up again from the current selection, because the dialog carries no dunk
    // of its own.
    const Dunk* dunk = tile && catalogue ? catalogue->DunkForID(tile->id) : nullptr;
    if (!dunk) return;
    const int id = dunk->id;
    // Payment comes before any unlocking, so a refused payment leaves the tile, the catalogue and
    // the panels as they were.
    if (!store_tiles::Pay("dunks", dunk->cost)) return;
    tile->Unlock();
    catalogue->UnlockDunk(id);
    store_tiles::Track("Buy Dunk", "Dunk" + std::to_string(id));
    HidePanels();
    UpdateButtonsUI();
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->buyCrumb.Play();
}

void DunkScreen::CloseDialogEvent(Dialog* dialog) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    if (dialog) dialog->Close();
}

}  // namespace cs
