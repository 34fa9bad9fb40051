/*
 * Shows six figures for the main player, either from the current game alone or with the saved
 * career totals added. Show picks the category and buttons by whether the title exists, and clears
 * away the pause screen, end screen and scoreboard. The arrows and the reset button change the
 * category or the totals and then run UpdateUI again. Hide hands control back to the title when
 * there is no game, or to the pause screen when the game is paused.
 */
#include "menus/StatsScreen.h"

#include <string>

#include "foundation/CloudPrefs.h"
#include "menus/EndGameScreen.h"
#include "menus/PauseScreen.h"
#include "menus/Scoreboard.h"
#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "players/Player.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BerpIn.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(StatsScreen)

namespace {

/// The career totals, in the order of the six figures.
constexpr const char* kCareerKeys[6] = {"2pt Shots Made",      "2pt Shots Attempted", "3pt Shots Made",
                                        "3pt Shots Attempted", "Blocks",              "Steals"};

void PlayStatsSound(UISound sound) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(sound);
}

/// Made of attempted in whole percent, truncated; 0 when nothing was attempted (no shot made none).
int Percent(int made, int attempted) {
    // Without this test 0 / 0 would give a float that is not a number, and converting that to int
    // is undefined.
    if (attempted == 0) return 0;
    // Divides as floats, since whole numbers would give 0 for anything below a full score. 2 of 3
    // gives 66.67, cut to 66.
    return static_cast<int>(static_cast<float>(made) / static_cast<float>(attempted) * 100.0f);
}

void SetText(const Ref<TextMesh>& label, const std::string& text) {
    if (TextMesh* live = label.get()) live->SetText(text);
}

}  // namespace

void StatsScreen::Describe(Fields<StatsScreen>& f) {
    f.Add("shotsText", &StatsScreen::shotsText)
        .Add("shots2Text", &StatsScreen::shots2Text)
        .Add("blocksText", &StatsScreen::blocksText)
        .Add("stealsText", &StatsScreen::stealsText)
        .Add("subheaderText", &StatsScreen::subheaderText)
        .Add("resetButton", &StatsScreen::resetButton)
        .Add("subheaderArrows", &StatsScreen::subheaderArrows);
}

void StatsScreen::Messages(MessageMap<StatsScreen>& m) {
    m.On<&StatsScreen::DonePressed>("DonePressed")
        .On<&StatsScreen::ResetPressed>("ResetPressed")
        .On<&StatsScreen::PreviousTypePressed>("PreviousTypePressed")
        .On<&StatsScreen::NextTypePressed>("NextTypePressed");
}

// OnEnable normally fills the cached reference. When it is empty the scene is searched and the
// find is kept; a failed search leaves it empty, so the next call searches again.
StatsScreen* StatsScreen::Current() {
    if (StatsScreen* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<StatsScreen>();
    return instance.get();
}

StatsScreen* StatsScreen::i() {
    StatsScreen* found = Current();
    if (!found) Log::Error("Error: There needs to be exactly one StatsScreen in the scene.");
    return found;
}

void StatsScreen::Show() {
    UIScreen::Show();
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->showDialog.Play();
    if (BerpIn* pop = BerpIn::BerpInTransform(transform(), 0.3f, 1.25f)) pop->scaleY = false;
    if (TextMesh* sub = subheaderText.get())
        if (Renderer* r = sub->gameObject()->GetComponent<Renderer>()) r->SetEnabled(true);
    // The title's presence decides everything below: there the reset button shows and the arrows
    // are hidden, and in a game it is the other way round.
    const bool inTitle = TitleManager::Exists();
    for (const Ref<UIButton>& arrow : subheaderArrows)
        if (UIButton* live = arrow.get()) inTitle ? live->Hide(true) : live->Show();
    if (UIButton* reset = resetButton.get()) inTitle ? reset->Show() : reset->Hide(true);
    // Set before UpdateUI, which reads it for both the heading and the figures.
    currentCategory = inTitle ? StatsCategory::AllTime : StatsCategory::CurrentGame;
    UpdateUI();
    // Of these three, Hide brings back only the pause screen, and only while the game is paused.
    if (PauseScreen* pause = PauseScreen::Current()) pause->Hide();
    if (EndGameScreen* end = EndGameScreen::Current()) end->Hide();
    if (Scoreboard* board = Scoreboard::Current()) board->Hide();
}

void StatsScreen::UpdateUI() {
    const Player* main = GameState::i()->MainPlayer().get();
    SetText(subheaderText, currentCategory == StatsCategory::CurrentGame ? "CURRENT GAME" : "ALL-TIME");
    // The order must match kCareerKeys, because the loop below adds the totals by position.
    // Without a main player all six are 0.
    int figures[6] = {main ? main->ShotsMade() : 0,    main ? main->ShotsAttempted() : 0,
                      main ? main->ShotsMade3Pt() : 0, main ? main->ShotsAttempted3Pt() : 0,
                      main ? main->Blocks() : 0,       main ? main->Steals() : 0};
    // All-time means the saved total plus the game's own figure: 40 saved blocks and 3 in this
    // game show as 43.
    if (currentCategory == StatsCategory::AllTime)
        for (int k = 0; k < 6; ++k) figures[k] += CloudPrefs::GetIntX(kCareerKeys[k], 0);
    UpdateUI(figures[0], figures[1], figures[2], figures[3], figures[4], figures[5]);
}

void StatsScreen::UpdateUI(int made2, int attempted2, int made3, int attempted3, int blocks, int steals) {
    using std::to_string;
    // 3 made of 7 reads "3 / 7 2pt Shots (42%)".
    SetText(shotsText, to_string(made2) + " / " + to_string(attempted2) + " 2pt Shots (" +
                           to_string(Percent(made2, attempted2)) + "%)");
    SetText(shots2Text, to_string(made3) + " / " + to_string(attempted3) + " 3pt Shots (" +
                            to_string(Percent(made3, attempted3)) + "%)");
    SetText(blocksText, to_string(blocks) + " Blocks");
    SetText(stealsText, to_string(steals) + " Steals");
}

void StatsScreen::Hide() {
    // A second call does nothing, so the title is not sent DonePressed twice and the pause screen
    // is not opened again.
    if (!visible) return;
    UIScreen::Hide();
    // Without a game the title takes over. The return is needed because the code below uses the
    // game manager without testing it.
    if (!GameManager::Current()) {
        if (TitleManager* title = OptionalSingleton<TitleManager>())
            ::cs::SendMessage(title->gameObject(), "DonePressed", {}, SendMessageOptions::DontRequireReceiver);
        return;
    }
    if (GameManager::Current()->Paused())
        if (PauseScreen* pause = PauseScreen::Current()) pause->Show();
}

void StatsScreen::DonePressed() {
    PlayStatsSound(UISound::MainButton);
    Hide();
}

// Zeroes the saved totals only. The main player's figures for the current game are untouched and
// still count in the redraw.
void StatsScreen::ResetPressed() {
    for (const char* key : kCareerKeys) CloudPrefs::SetIntX(key, 0);
    UpdateUI();
}

void StatsScreen::StepCategory(int by) {
    PlayStatsSound(UISound::AltButton);
    // The remainder of a negative number is negative in C++, so 2 is added and the remainder taken
    // again. Stepping by -1 from 0 gives -1, then 1; stepping by 1 from 1 gives 2, then 0.
    currentCategory = static_cast<StatsCategory>(((static_cast<int>(currentCategory) + by) % 2 + 2) % 2);
    UpdateUI();
}

void StatsScreen::PreviousTypePressed() { StepCategory(-1); }
void StatsScreen::NextTypePressed() { StepCategory(1); }

}  // namespace cs
