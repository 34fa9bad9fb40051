/*
 * Runs the store's team page: it fills a fixed set of tiles from the catalogue's visible teams,
 * puts a pressed team on the stand and sells a locked one. Show forgets the drawn page and calls
 * UpdateUI, which gives each tile its team and sets selectedTeam; the unlock panel and the
 * purchase then work from that selection. BuyPressed only opens the confirmation, while payment
 * and unlocking happen in BuyCharacterDialogEvent. Start must have collected the tiles before a
 * page can be drawn.
 */
#include "menus/TeamsScreen.h"

#include <algorithm>
#include <string>

#include "foundation/Utilityx.h"
#include "menus/CurrencyManager.h"
#include "menus/FloatingTeam.h"
#include "menus/LevelingScreen.h"
#include "menus/StoreManager.h"
#include "menus/StoreTiles.h"
#include "menus/UnlockScreen.h"
#include "platform/content/Register.h"
#include "simulation/Ball.h"
#include "players/Player.h"
#include "menus/StoreScreen.h"
#include "ui/UIToggleButton.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/services/Services.h"
#include "players/CharacterManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/NumberText.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(TeamsScreen)

namespace {
const Color kWhite{1, 1, 1, 1};
const Color kTeamGrey{0.5f, 0.5f, 0.5f, 1};

CharacterManager* TeamCatalogue() { return OptionalSingleton<CharacterManager>(); }
UIManager* TeamsUi() { return OptionalSingleton<UIManager>(); }
UnlockScreen* TeamUnlockPanel() { return ::cs::FindObjectOfType<UnlockScreen>(); }

Renderer* TeamTileRenderer(Transform* t) { return t ? t->gameObject()->GetComponent<Renderer>() : nullptr; }

}  // namespace

void TeamsScreen::Describe(Fields<TeamsScreen>& f) {
    f.Add("switchButton", &TeamsScreen::switchButton).Add("infoButton", &TeamsScreen::infoButton);
}

void TeamsScreen::Messages(MessageMap<TeamsScreen>& m) {
    // BuyPressed hands "BuyCharacterDialogEvent" to the dialog as text, and AskToBuy does the same
    // with "CloseDialogEvent", so these strings must stay equal to the ones used there.
    m.On<&TeamsScreen::ItemPressed>("ItemPressed")
        .On<&TeamsScreen::SwitchPressed>("SwitchPressed")
        .On<&TeamsScreen::BuyPressed>("BuyPressed")
        .On<&TeamsScreen::UpdateUI>("UpdateUI")
        .On<&TeamsScreen::BuyCharacterDialogEvent>("BuyCharacterDialogEvent")
        .On<&TeamsScreen::CloseDialogEvent>("CloseDialogEvent");
}

void TeamsScreen::Start() {
    std::vector<Transform*> children(transform()->children().begin(), transform()->children().end());
    // The order decides which team each tile gets, so it goes by object name and not by child
    // order. Names compare as text: one ending in 10 comes before one ending in 2.
    std::sort(children.begin(), children.end(),
              [](Transform* a, Transform* b) { return a->gameObject()->name() < b->gameObject()->name(); });
    teamList.clear();
    for (Transform* child : children)
        if (FloatingTeam* tile = child->gameObject()->GetComponent<FloatingTeam>()) teamList.push_back(tile);
}

void TeamsScreen::Show() {
    UIScreen::Show();
    // Without this, UpdateUI(1) would return early when page 1 was the last one drawn, and its
    // locks and selection would be out of date.
    visiblePage = -1;
    CharacterManager* catalogue = TeamCatalogue();
    // PagesFor rounds up: 9 teams give 1 page, 10 give (10 + 8) / 9 = 2, and none gives 0.
    pageCount = catalogue ? PagesFor(catalogue->VisibleTeams().size()) : 0;
    UpdateUI(1);
}

void TeamsScreen::Hide() {
    UIScreen::Hide();
    if (UnlockScreen* panel = TeamUnlockPanel()) panel->Hide();
}

void TeamsScreen::UpdateUI(int page) {
    CharacterManager* catalogue = TeamCatalogue();
    if (page == visiblePage || !catalogue) return;
    const std::vector<Team> list = catalogue->VisibleTeams();
    const Team* own = catalogue->TeamForCharID(catalogue->SelectedCharacterID());
    const int current = own ? own->id : -1;
    // Cleared first, so on a page without the player's own team nothing is selected and
    // UpdateButtonsUI hides the unlock panel.
    selectedTeam = nullptr;
    for (size_t k = 0; k < teamList.size(); ++k) {
        FloatingTeam* tile = teamList[k].get();
        if (!tile) continue;
        // Pages count from 1: on page 2 the tile with k = 2 takes entry (2 - 1) * 9 + 2 = 11. A
        // page of 0 or less draws the first one.
        const size_t index = static_cast<size_t>(std::max(page - 1, 0)) * kItemsPerPage + k;
        if (index >= list.size()) {
            if (UIButton* b = tile->button.get()) b->Hide(true);
            tile->gameObject()->SetActive(false);
            continue;
        }
        const Team& team = list[index];
        // The tile must be active and carry its team id before SetTeamColor, which skips inactive
        // tiles and finds the team by teamNum.
        tile->gameObject()->SetActive(true);
        if (UIButton* b = tile->button.get()) b->Show();
        tile->teamNum = team.id;
        SetTeamColor(tile, team.id == current);
        store_tiles::DrawLock(tile->lockTransform.get(), team.level, catalogue->TeamUnlocked(team.id));
        if (team.id == current) selectedTeam = tile;
    }
    UpdateButtonsUI();
    visiblePage = page;
}

void TeamsScreen::SetTeamColor(FloatingTeam* tile, bool selected) {
    CharacterManager* catalogue = TeamCatalogue();
    // A tile put away keeps the teamNum of an earlier page, so inactive tiles are left alone.
    if (!tile || !tile->gameObject()->activeInHierarchy() || !catalogue) return;
    const Team* team = nullptr;
    for (const Team& t : catalogue->teams)
        if (t.id == tile->teamNum) team = &t;
    if (!team) return;
    Transform* logo = tile->logoTransform.get();
    Renderer* logoRenderer = TeamTileRenderer(logo);
    Material* logoMaterial = logoRenderer ? logoRenderer->material() : nullptr;
    if (logoMaterial) logoMaterial->SetMainTexture(team->logoTex);
    if (UIButton* b = tile->button.get()) {
        // Makes sure both entries written below exist; a longer list keeps its other colors.
        if (b->colors.size() < 2) b->colors.resize(2);
        b->colors[0] = selected ? kWhite : kTeamGrey;
        b->colors[1] = kTeamGrey;
    }
    if (logoMaterial) logoMaterial->SetFloat("_Saturation", selected ? 1.0f : 0.5f);
    if (logo) Utilityx::SetColor(logo, selected ? kWhite : kTeamGrey);
}

void TeamsScreen::UpdateButtonsUI() {
    FloatingTeam* tile = selectedTeam.get();
    CharacterManager* catalogue = TeamCatalogue();
    UnlockScreen* panel = TeamUnlockPanel();
    if (!catalogue || !panel) return;
    const Team* team = tile ? catalogue->TeamForID(tile->teamNum) : nullptr;
    // No selection and an unlocked team end the same way, with the panel hidden; only a locked
    // team shows its cost and level.
    if (!team || catalogue->TeamUnlocked(team->id))
        panel->Hide();
    else
        panel->Show(team->cost, team->level);
}

void TeamsScreen::ItemPressed(UIButton* button) {
    CharacterManager* catalogue = TeamCatalogue();
    if (UIManager* ui = TeamsUi()) {
        ui->PlaySound(UISound::MainButton);
        ui->storeSelectTeam.Play();
    }
    FloatingTeam* pressed = button ? button->GetComponent<FloatingTeam>() : nullptr;
    if (!pressed || !catalogue) return;
    selectedTeam = pressed;
    const Team* team = catalogue->TeamForID(pressed->teamNum);
    // A team without characters stops here, since players[0] is read below.
    if (!team || team->players.empty()) return;
    const Team* own = catalogue->TeamForCharID(catalogue->SelectedCharacterID());
    // Pressing the player's own team keeps the chosen character: with 4 and 5 in the team and 5
    // selected, 5 is viewed. Another team shows its first character.
    const int view = own && own->id == team->id ? catalogue->SelectedCharacterID() : team->players[0];
    if (StoreManager* store = OptionalSingleton<StoreManager>()) store->ViewCharacter(view, true);
    // Every tile is dimmed before the pressed one is lit, so one bright tile at most remains.
    for (const Ref<FloatingTeam>& tile : teamList) SetTeamColor(tile.get(), false);
    SetTeamColor(pressed, true);
    UpdateButtonsUI();
}

void TeamsScreen::SwitchPressed(UIButton*) {
    if (UIManager* ui = TeamsUi()) ui->storeSwitchTeammate.Play();
    if (StoreManager* store = OptionalSingleton<StoreManager>()) store->SwitchCharacters();
}

std::string TeamsScreen::BuyText(int cost) {
    return store_tiles::BuyText("Would you like to unlock this team for ", cost);
}

void TeamsScreen::BuyPressed(UIButton*) {
    CharacterManager* catalogue = TeamCatalogue();
    FloatingTeam* tile = selectedTeam.get();
    const Team* team = tile && catalogue ? catalogue->TeamForID(tile->teamNum) : nullptr;
    if (!team) return;
    store_tiles::AskToBuy(gameObject(), "characters", team->cost, "Get Team", "Would you like to unlock this team for ",
                          "Unlock Team", "BuyCharacterDialogEvent");
}

void TeamsScreen::BuyCharacterDialogEvent(Dialog* dialog) {
    if (dialog) dialog->Close();
    CharacterManager* catalogue = TeamCatalogue();
    FloatingTeam* tile = selectedTeam.get();
    const Team* team = tile && catalogue ? catalogue->TeamForID(tile->teamNum) : nullptr;
    if (!team) return;
    // Copied while the team pointer is fresh, so that nothing below reads through it once the
    // catalogue has been changed.
    const int id = team->id;
    const int cost = team->cost;
    const int firstPlayer = team->players.empty() ? -1 : team->players[0];
    // Payment comes before any unlocking. When it fails, Pay has already shown the notice and the
    // team stays locked.
    if (!store_tiles::Pay("characters", cost)) return;
    tile->Unlock();
    catalogue->UnlockTeam(id);
    store_tiles::Track("Buy Character", "Character" + std::to_string(id));
    if (UnlockScreen* panel = TeamUnlockPanel()) panel->Hide();
    // Only viewing a locked team does not select it, so the purchase does; -1 marks a team without
    // characters.
    if (firstPlayer >= 0) catalogue->SetSelectedCharacterID(firstPlayer);
    if (StoreManager* store = OptionalSingleton<StoreManager>()) store->FadeInPlayerColors();
    if (UIManager* ui = TeamsUi()) ui->buyCrumb.Play();
}

void TeamsScreen::CloseDialogEvent(Dialog* dialog) {
    if (UIManager* ui = TeamsUi()) ui->PlaySound(UISound::MainButton);
    if (dialog) dialog->Close();
}

}  // namespace cs
