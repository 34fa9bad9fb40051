/*
 * Runs the store as one frame around four tabs. ShowRosterUI is the central step: it swaps the
 * active tab, dresses the stand to match, resets the page and redraws the counter. The arrows come
 * in through StepCategory, which calls it with a wrapped category, and StepPage, which sends the
 * active tab an UpdateUI message with the wrapped page number. rosterState, activeScreen and
 * currentPage are the shared state, and ShowRosterUI sets all three.
 */
#include "menus/Playerboard.h"

#include <string>

#include "foundation/CloudPrefs.h"
#include "menus/AttributeScreen.h"
#include "menus/StoreManager.h"
#include "menus/StoreScreen.h"
#include "menus/UnlockDunkScreen.h"
#include "platform/content/Register.h"
#include "menus/FloatingTeam.h"
#include "platform/render/Renderer.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Services.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "presentation/MusicManager.h"
#include "simulation/Ball.h"
#include "simulation/OptionalSingleton.h"
#include "ui/Dialog.h"
#include "ui/SceneInstance.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIToggleButton.h"

namespace cs {

CS_REGISTER_COMPONENT(Playerboard)

namespace {
const char* HeaderName(RosterState rs) {
    switch (rs) {
        case RosterState::Teams: return "TEAMS";
        case RosterState::Shoes: return "SHOES";
        case RosterState::Balls: return "BALLS";
        case RosterState::Dunks: return "DUNKS";
    }
    return "";
}

// Each event goes out twice, once through LogEvent and once through CustomEvent, both times
// without parameters.
void Track(const char* name) {
    Analytics& analytics = Services::Get().analytics();
    analytics.LogEvent(name, {});
    analytics.CustomEvent(name, {});
}

void PlayPlayerboardSound(UISound sound) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(sound);
}

// Searched for at every use and not kept, so callers test for null each time.
AttributeScreen* Attributes() { return ::cs::FindObjectOfType<AttributeScreen>(); }

/// value wrapped into first .. first + count - 1.
int Wrap(int value, int first, int count) { return first + ((value - first) % count + count) % count; }
}  // namespace

void Playerboard::Describe(Fields<Playerboard>& f) {
    // activeScreen, rosterState and currentPage are left out, because ShowRosterUI sets them while
    // the game runs.
    f.Add("shoesScreen", &Playerboard::shoesScreen)
        .Add("teamsScreen", &Playerboard::teamsScreen)
        .Add("ballsScreen", &Playerboard::ballsScreen)
        .Add("dunkScreen", &Playerboard::dunkScreen)
        .Add("header", &Playerboard::header)
        .Add("subheader", &Playerboard::subheader)
        .Add("headerText", &Playerboard::headerText)
        .Add("subheaderText", &Playerboard::subheaderText)
        .Add("bigHeadsButton", &Playerboard::bigHeadsButton)
        .Add("bigHeadsText", &Playerboard::bigHeadsText)
        .Add("showRosterState", &Playerboard::showRosterState)
        .Add("storeClip", &Playerboard::storeClip);
}

void Playerboard::Messages(MessageMap<Playerboard>& m) {
    m.On<&Playerboard::BuyPressed>("BuyPressed")
        .On<&Playerboard::PreviousCategoryPressed>("PreviousCategoryPressed")
        .On<&Playerboard::NextCategoryPressed>("NextCategoryPressed")
        .On<&Playerboard::PreviousGroupPressed>("PreviousGroupPressed")
        .On<&Playerboard::NextGroupPressed>("NextGroupPressed")
        .On<&Playerboard::ToggleBigHeadsPressed>("ToggleBigHeadsPressed")
        .On<&Playerboard::CloseDialogEvent>("CloseDialogEvent");
}

Playerboard* Playerboard::i() { return SceneInstance<Playerboard>::Get(); }
void Playerboard::OnEnable() { SceneInstance<Playerboard>::Set(this); }
void Playerboard::OnDisable() { SceneInstance<Playerboard>::Clear(this); }

void Playerboard::Awake() {
    UIScreen::Awake();
    // StepCategory wraps by this count and casts the result straight to RosterState, so it has to
    // match the categories that TabFor and HeaderName handle.
    rosterScreenCount = 4;
}

// Toggle() flips the button and does not set it, so it is called once, and only when big heads are
// already on. This relies on the button starting in its off state.
void Playerboard::Start() {
    PlayerManager* players = OptionalSingleton<PlayerManager>();
    if (players && players->bigHeads)
        if (UIToggleButton* toggle = bigHeadsButton.get()) toggle->Toggle();
    WriteBigHeadsText();
}

void Playerboard::WriteBigHeadsText() {
    PlayerManager* players = OptionalSingleton<PlayerManager>();
    if (TextMesh* text = bigHeadsText.get()) text->SetText(players && players->bigHeads ? "BIG HEADS ON" : "BIG HEADS OFF");
}

// Gives null for a tab that is not assigned as well as for an unknown category, so callers test
// the result.
StoreScreen* Playerboard::TabFor(cs::RosterState rs) const {
    switch (rs) {
        case cs::RosterState::Teams: return teamsScreen.get();
        case cs::RosterState::Shoes: return shoesScreen.get();
        case cs::RosterState::Balls: return ballsScreen.get();
        case cs::RosterState::Dunks: return dunkScreen.get();
    }
    return nullptr;
}

// The frame's own renderers stay off: everything seen of the store belongs to its parts.
void Playerboard::Show() {
    visible = true;
    if (UIScreen* h = header.get()) h->Show();
    // Opens the category in showRosterState, not the one last viewed; a caller picks the tab by
    // writing that field before Show().
    ShowRosterUI(showRosterState);
    if (MusicManager* music = OptionalSingleton<MusicManager>()) music->PlayTrack(storeClip);
    Track("Show Store");
}

void Playerboard::Hide() {
    // Stops a Hide of a store that is not up from reverting the music track and logging "Leave
    // Store".
    if (!visible) return;
    UIScreen::Hide();
    if (UIScreen* h = header.get()) h->Hide();
    if (UIScreen* s = subheader.get()) s->Hide();
    if (StoreScreen* tab = activeScreen.get()) tab->Hide();
    if (MusicManager* music = OptionalSingleton<MusicManager>()) music->RevertTrack();
    Track("Leave Store");
    AttributeScreen* attributes = Attributes();
    if (attributes) attributes->Hide();
    // Stores 1 when the attribute screen reports that it shows attributes or when there is no such
    // screen, otherwise 0.
    CloudPrefs::SetInt("ShowingAttributes", !attributes || attributes->ShowingAttributes() ? 1 : 0);
}

void Playerboard::ShowRosterUI(cs::RosterState rs) {
    rosterState = rs;
    if (TextMesh* text = headerText.get()) text->SetText(HeaderName(rs));
    StoreManager* store = OptionalSingleton<StoreManager>();
    Player* standPlayer = store ? store->CustomizePlayer() : nullptr;
    // Only the balls category lets the stand player keep a ball. He drops it before its object is
    // destroyed, so he is not left holding a ball that is gone.
    if (rs != cs::RosterState::Balls && standPlayer)
        if (Ball* held = standPlayer->HoldingBall()) {
            standPlayer->DropBall(held);
            Destroy(held->gameObject());
        }
    // A ball already on the stand is just switched on or off with the category. ViewBall is called
    // with the selected id only when the balls category opens and the stand has none.
    if (store) {
        if (Ball* standBall = store->CustomizeBasketball())
            standBall->gameObject()->SetActive(rs == cs::RosterState::Balls);
        else if (rs == cs::RosterState::Balls)
            if (CharacterManager* catalogue = OptionalSingleton<CharacterManager>()) store->ViewBall(catalogue->SelectedBallID());
    }

    // The old tab is hidden before the new one is shown. If both are the same tab, this order
    // leaves it shown.
    if (StoreScreen* previous = activeScreen.get()) previous->Hide();
    activeScreen = TabFor(rs);
    if (StoreScreen* tab = activeScreen.get()) tab->Show();

    // The attribute screen and the dunk panel exclude each other: dunks hides the first, and the
    // other categories hide the second and bring the first back.
    AttributeScreen* attributes = Attributes();
    if (rs == cs::RosterState::Dunks) {
        if (attributes) attributes->Hide();
    } else {
        if (UnlockDunkScreen* dunkPanel = ::cs::FindObjectOfType<UnlockDunkScreen>()) dunkPanel->Hide();
        if (attributes) attributes->Show();
    }

    // The page goes back to 1 before the counter is written, since the counter prints currentPage
    // and the old page may not exist in the new tab.
    currentPage = 1;
    WritePageCounter();
    if (store) store->SetCharacterVisibility(rs != cs::RosterState::Dunks);
    if (store) store->RevertVisibleItems();
    // The shoes tab was drawn for the pair tried on before the stand went back to the saved picks.
    UpdateUI();
}

// Page 2 of a tab with 3 pages reads "2 OF 3". With fewer than two pages there is nothing to turn
// to, so the whole subheader is hidden; without a tab the count is 0.
void Playerboard::WritePageCounter() {
    StoreScreen* tab = activeScreen.get();
    const int pages = tab ? tab->pageCount : 0;
    if (TextMesh* text = subheaderText.get()) text->SetText(std::to_string(currentPage) + " OF " + std::to_string(pages));
    if (UIScreen* s = subheader.get()) {
        if (pages >= 2)
            s->Show();
        else
            s->Hide();
    }
}

void Playerboard::UpdateUI() {
    if (rosterState != cs::RosterState::Shoes) return;
    if (StoreScreen* tab = shoesScreen.get())
        ::cs::SendMessage(tab->gameObject(), "UpdateUI", MessageArg(currentPage), SendMessageOptions::DontRequireReceiver);
}

// The header's arrows lie nowhere over a tab's tiles: the new tab's buttons take a tap at once.
void Playerboard::StepCategory(int by) {
    PlayPlayerboardSound(UISound::MainButton);
    // Wrap adds the count before its second remainder because % keeps a negative sign in C++.
    // Stepping back from category 0 of 4 gives (-1 % 4 + 4) % 4 = 3, the last one.
    ShowRosterUI(static_cast<cs::RosterState>(Wrap(static_cast<int>(rosterState) + by, 0, rosterScreenCount)));
    if (StoreScreen* tab = activeScreen.get())
        for (UIButton* b : tab->gameObject()->GetComponentsInChildren<UIButton>(false)) b->ListenNow();
}

void Playerboard::PreviousCategoryPressed() { StepCategory(-1); }
void Playerboard::NextCategoryPressed() { StepCategory(1); }

void Playerboard::StepPage(int by) {
    PlayPlayerboardSound(UISound::AltButton);
    StoreScreen* tab = activeScreen.get();
    // Besides a missing tab this catches a page count of 0, which would make Wrap divide by zero.
    if (!tab || tab->pageCount <= 0) return;
    // Pages count from 1. With 3 pages, going back from 1 gives 1 + ((0 - 1) % 3 + 3) % 3 = 3, and
    // going on from 3 gives 1 + ((4 - 1) % 3 + 3) % 3 = 1.
    currentPage = Wrap(currentPage + by, 1, tab->pageCount);
    WritePageCounter();
    ::cs::SendMessage(tab->gameObject(), "UpdateUI", MessageArg(currentPage), SendMessageOptions::RequireReceiver);
}

void Playerboard::PreviousGroupPressed(UIButton*) { StepPage(-1); }
void Playerboard::NextGroupPressed(UIButton*) { StepPage(1); }

// The pressed button travels along as the argument, so the tab can tell which of its items is
// meant. The tab is looked up from rosterState, not taken from activeScreen.
void Playerboard::BuyPressed(UIButton* button) {
    PlayPlayerboardSound(UISound::AltButton);
    if (StoreScreen* tab = TabFor(rosterState))
        ::cs::SendMessage(tab->gameObject(), "BuyPressed", MessageArg(button), SendMessageOptions::RequireReceiver);
}

void Playerboard::ToggleBigHeadsPressed(UIButton*) {
    PlayPlayerboardSound(UISound::MainButton);
    if (PlayerManager* players = OptionalSingleton<PlayerManager>()) players->SetBigHeads(!players->bigHeads);
    // The text is read back from the PlayerManager, so it follows the value actually held there;
    // without a manager it says OFF.
    WriteBigHeadsText();
}

void Playerboard::CloseDialogEvent(Dialog* dialog) {
    PlayPlayerboardSound(UISound::MainButton);
    if (dialog) dialog->Close();
}

}  // namespace cs
