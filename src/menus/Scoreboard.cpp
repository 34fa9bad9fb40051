/*
 * Fills a fixed set of text rows with the device's own scores or the game service's, depending on
 * the chosen tab. Show asks the service for fresh scores, copies the local list and draws the
 * current tab from what is already held. Rows are redrawn through SetType, which clears the board
 * before filling it, so a short list leaves blank rows. Fresh scores arrive later through an event
 * that recounts the pages and redraws if the Friends tab is open. Friends' scores are fetched from
 * their manager at each draw, local ones come from the copy.
 */
#include "menus/Scoreboard.h"

#include <algorithm>

#include "foundation/LocalHighScoreManager.h"
#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "online/LeaderboardManager.h"
#include "online/PlayServicesHighScoreManager.h"
#include "platform/content/Register.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Services.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BerpIn.h"
#include "ui/NumberText.h"
#include "ui/RotateIn.h"
#include "ui/UIButton.h"
#include "ui/UIEditableText.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(Scoreboard)

namespace {
// One key serves two lookups: the leaderboard record that yields the platform id, and the list of
// local scores.
constexpr const char* kBoard = "HOTSPOTS_SCORE";
constexpr int kFriendNameLength = 12;
constexpr int kLocalNameLength = 9;

void PlayScoreboardSound(UISound sound) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(sound);
}

bool SignedIn() { return Services::Get().signIn().IsSignedIn(); }

void ShowButton(const Ref<UIButton>& button, bool on) {
    UIButton* b = button.get();
    if (!b) return;
    if (on)
        b->Show();
    else
        b->Hide(true);
}

/// The platform id of the Hotspots leaderboard, or empty when the content has no record of it.
std::string BoardId() {
    LeaderboardManager* boards = OptionalSingleton<LeaderboardManager>();
    const Leaderboard* board = boards ? boards->GetLeaderboard(kBoard) : nullptr;
    return board ? board->androidID : std::string();
}

// Empty both when the score manager is absent and when the board has no id, so callers handle
// these like a board without scores.
std::vector<LeaderboardEntry> FriendsList() {
    PlayServicesHighScoreManager* scores = OptionalSingleton<PlayServicesHighScoreManager>();
    const std::string id = BoardId();
    return scores && !id.empty() ? scores->AllScorers(id, -1) : std::vector<LeaderboardEntry>{};
}
}  // namespace

void Scoreboard::Describe(Fields<Scoreboard>& f) {
    f.Add("scoreEntries", &Scoreboard::scoreEntries)
        .Add("tabTransforms", &Scoreboard::tabTransforms)
        .Add("pagesTransform", &Scoreboard::pagesTransform)
        .Add("mainFontMat", &Scoreboard::mainFontMat).Optional()  // unset: the face's own material
        .Add("mainFont", &Scoreboard::mainFont).Optional()  // unset: the default face
        .Add("altFontMat", &Scoreboard::altFontMat).Optional()  // unset: the face's own material
        .Add("altFont", &Scoreboard::altFont)
        .Add("loadingRenderer", &Scoreboard::loadingRenderer)
        .Add("offlineRenderer", &Scoreboard::offlineRenderer)
        .Add("signInButton", &Scoreboard::signInButton)
        .Add("showNativeLeaderboard", &Scoreboard::showNativeLeaderboard)
        .Add("leftArrowButton", &Scoreboard::leftArrowButton)
        .Add("rightArrowButton", &Scoreboard::rightArrowButton)
        .Add("slideInCurve", &Scoreboard::slideInCurve);
}

void Scoreboard::Messages(MessageMap<Scoreboard>& m) {
    m.On<&Scoreboard::Category1Pressed>("Category1Pressed")
        .On<&Scoreboard::Category2Pressed>("Category2Pressed")
        .On<&Scoreboard::NextPagePressed>("NextPagePressed")
        .On<&Scoreboard::PreviousPagePressed>("PreviousPagePressed")
        .On<&Scoreboard::FacebookLoginPressed>("FacebookLoginPressed")
        .On<&Scoreboard::ScoreNameEdited>("ScoreNameEdited");
}

// The lookup runs only while the stored reference is empty. A failed search is not remembered, so
// the next call searches again.
Scoreboard* Scoreboard::Current() {
    if (Scoreboard* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<Scoreboard>();
    return instance.get();
}

Scoreboard* Scoreboard::i() {
    Scoreboard* found = Current();
    if (!found) Log::Error("Error: There needs to be exactly one Scoreboard in the scene.");
    return found;
}

void Scoreboard::Awake() {
    // Read before any slide-in moves the transform: SlideInHelper starts 4 units above this
    // position and ends on it.
    restPosition = transform()->localPosition();
    // A row material from content gives the text its colour; its glyphs come from the row's font.
    for (auto [mat, font] : {std::pair{&mainFontMat, mainFont}, std::pair{&altFontMat, altFont}}) {
        // Skips a material that is unset or already has a texture. The font texture goes on a
        // copy, so the material object that content supplied stays unchanged for its other users.
        if (!*mat || (*mat)->mainTexture()) continue;
        std::shared_ptr<Material> own = Material::CopyOf(**mat);
        own->SetMainTexture((font ? font : Font::Default())->texture());
        *mat = std::move(own);
    }
    UIScreen::Awake();
}

void Scoreboard::OnEnable() {
    UIScreen::OnEnable();
    instance = this;
    topLocalScorersDict.clear();
    // The callback captures this, so the subscription is kept in a member and dropped in
    // OnDisable; no update reaches a disabled board.
    scoresUpdated_ = Subscription(PlayServicesHighScoreManager::scoresUpdated, [this] { scoresUpdated(); });
}

void Scoreboard::OnDisable() {
    scoresUpdated_.Reset();
    // Clears the reference only if it still points here, so another board enabled in the meantime
    // stays registered.
    if (instance.get() == this) instance = nullptr;
    UIScreen::OnDisable();
}

void Scoreboard::Show() {
    UIScreen::Show();
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->showDialogSliding.Play();
    // Has to precede SetType, because ShowFriends computes its first entry from the page number.
    currentPageNum = 1;
    // A slide still running from an earlier Show is stopped first, or two routines would write the
    // position in the same frame.
    StopRoutine("SlideInHelper");
    StartRoutine("SlideInHelper", SlideInHelper());
    RotateIn::RotateInTransform(transform(), 0.45f, {0.0f, 0.0f, 5.0f});
    if (PlayServicesHighScoreManager* scores = OptionalSingleton<PlayServicesHighScoreManager>()) {
        const std::string id = BoardId();
        if (!id.empty()) scores->UpdateScores({id});
    }
    // Counts the scores held now, which may predate the update just requested. It comes before
    // SetType because the arrows and page display depend on the count.
    UpdatePageCount();
    if (LocalHighScoreManager* local = OptionalSingleton<LocalHighScoreManager>()) {
        auto it = local->LocalScoresDict().find(kBoard);
        if (it != local->LocalScoresDict().end()) topLocalScorersDict[kBoard] = it->second;
    }
    // Reopens on the tab that was last selected, since Hide does not reset it.
    SetType(currentScoreboard);
    SetTabColors(static_cast<int>(currentScoreboard));
}

// Time is normalised before it enters the curve: at t = 0.3 the curve is read at 0.3 / 0.75 = 0.4.
Routine Scoreboard::SlideInHelper() {
    const Vector3 from = restPosition + Vector3{0.0f, 4.0f, 0.0f};
    constexpr float kLength = 0.75f;
    for (float t = 0.0f; t < kLength; t += Utilityx::DeltaTime()) {
        transform()->SetLocalPosition(Vector3::Lerp(from, restPosition, slideInCurve.Evaluate(t / kLength)));
        co_await NextFrame();
    }
    // The loop ends without drawing the frame that passes the full length, so the exact rest
    // position is set here, whatever value the curve ends on.
    transform()->SetLocalPosition(restPosition);
}

void Scoreboard::Hide() {
    UIScreen::Hide();
    ClearRows();
}

// Switches renderers off and leaves the texts in place; FillRow switches on those it uses. Editing
// is turned off too, so a row that held the latest local score can't be renamed once it shows
// something else.
void Scoreboard::ClearRows() {
    for (Score& row : scoreEntries) {
        for (const Ref<TextMesh>& label : {row.playerName, row.score})
            if (TextMesh* t = label.get(); t && t->renderer()) t->renderer()->SetEnabled(false);
        if (UIEditableText* edit = row.editableText.get()) edit->SetEditable(false);
        if (Renderer* r = row.icon.get()) r->SetEnabled(false);
        if (Renderer* r = row.iconOverlay.get()) r->SetEnabled(false);
    }
    if (Transform* pages = pagesTransform.get()) Utilityx::SetVisibility(pages, false);
    if (Renderer* r = loadingRenderer.get()) r->SetEnabled(false);
    if (Renderer* r = offlineRenderer.get()) r->SetEnabled(false);
}

void Scoreboard::SetType(ScoreboardType type) {
    // A hidden board ignores the call entirely, including the change of tab.
    if (!Visible()) return;
    ShowButton(showNativeLeaderboard, type == ScoreboardType::Friends && SignedIn());
    // The sign-in button and arrows start hidden for both tabs, and ShowFriends brings back what
    // it needs. The local tab therefore never shows them.
    ShowButton(signInButton, false);
    currentScoreboard = type;
    ClearRows();
    ShowButton(leftArrowButton, false);
    ShowButton(rightArrowButton, false);
    if (type == ScoreboardType::Friends)
        ShowFriends();
    else
        ShowLocal();
}

// Relies on SetType having just cleared the board: it only switches things on. Without a sign-in
// it stops after offering the button, leaving the rows blank and the arrows hidden.
void Scoreboard::ShowFriends() {
    if (Transform* pages = pagesTransform.get()) Utilityx::SetVisibility(pages, globalScorePages > 1);
    if (!SignedIn()) {
        ShowButton(signInButton, true);
        return;
    }
    ShowButton(leftArrowButton, globalScorePages > 1);
    ShowButton(rightArrowButton, globalScorePages > 1);
    const std::vector<LeaderboardEntry> list = FriendsList();
    for (int r = 0; r < kRows && r < static_cast<int>(scoreEntries.size()); ++r) {
        // Pages count from 1: page 2, row 1 gives (2 - 1) * 4 + 1 = 5, the sixth score. The last
        // page may run out of entries early, which ends the loop.
        const size_t entry = static_cast<size_t>((currentPageNum - 1) * kRows + r);
        if (entry >= list.size()) break;
        FillRow(scoreEntries[static_cast<size_t>(r)], Utilityx::Truncate(list[entry].displayName, kFriendNameLength),
                list[entry].value, false, false);
    }
}

// Draws from the copied list without paging, so entries beyond the fourth are not shown. A missing
// list leaves the board blank.
void Scoreboard::ShowLocal() {
    auto it = topLocalScorersDict.find(kBoard);
    if (it == topLocalScorersDict.end()) return;
    LocalHighScoreManager* local = OptionalSingleton<LocalHighScoreManager>();
    const std::optional<LocalScore>* recent = local ? &local->MostRecentScore() : nullptr;
    const std::vector<LocalScore>& list = it->second;
    for (int r = 0; r < kRows && r < static_cast<int>(scoreEntries.size()) && r < static_cast<int>(list.size()); ++r) {
        const LocalScore& entry = list[static_cast<size_t>(r)];
        // The latest entry is recognised by its score and gets both the alternative look and the
        // editable name. Without a recent score, no row gets either.
        const bool latest = recent && recent->has_value() && (*recent)->score == entry.score;
        FillRow(scoreEntries[static_cast<size_t>(r)], Utilityx::Truncate(entry.name, kLocalNameLength), entry.score,
                latest, latest);
    }
}

void Scoreboard::FillRow(Score& row, const std::string& name, long long value, bool latest, bool editable) {
    const std::shared_ptr<Material>& mat = latest ? altFontMat : mainFontMat;
    const std::shared_ptr<Font>& font = latest ? altFont : mainFont;
    const std::string valueText = NumberText::N0(static_cast<double>(value));
    for (const auto& [label, text] : {std::pair{row.playerName, name}, std::pair{row.score, valueText}}) {
        TextMesh* t = label.get();
        if (!t) continue;
        t->SetText(text);
        // Set before the material, because the fallback below asks the label for the face it has
        // at that point.
        t->SetFont(font);  // none: the default face, so a row drawn as the latest before goes back
        if (MeshRenderer* r = t->renderer()) {
            // No material of its own: the face's, so a row drawn as the latest before loses its colour.
            r->SetSharedMaterial(mat ? mat : t->font()->material());
            r->SetEnabled(true);
        }
    }
    if (UIEditableText* edit = row.editableText.get()) edit->SetEditable(editable);
    if (Renderer* r = row.icon.get()) r->SetEnabled(true);
    if (Renderer* r = row.iconOverlay.get()) r->SetEnabled(true);
}

// The number matches the ScoreboardType value, 0 for Local and 1 for Friends. Tabs beyond the
// third are left alone.
void Scoreboard::SetTabColors(int num) {
    for (int t = 0; t < static_cast<int>(tabTransforms.size()) && t < 3; ++t) {
        Transform* tab = tabTransforms[static_cast<size_t>(t)].get();
        if (!tab) continue;
        const Color color = t == num ? Color::white() : Color::gray();
        Utilityx::SetColor(tab, color);
        if (t == num) BerpIn::BerpInTransform(tab, 0.3f, 1.12f);
        // The button holds colours of its own, so its first two are set to the tab's colour to
        // keep them in agreement.
        if (UIButton* button = tab->gameObject()->GetComponentInChildren<UIButton>(true))
            for (size_t c = 0; c < 2 && c < button->colors.size(); ++c) button->colors[c] = color;
    }
}

void Scoreboard::UpdatePageCount() {
    const int n = static_cast<int>(FriendsList().size());
    // Division rounded up: 8 scores give 11 / 4 = 2 pages, 9 give 12 / 4 = 3, and none give 0.
    globalScorePages = (n + kRows - 1) / kRows;
}

// Goes through SetType so the previous page's rows are cleared before the new ones are filled. The
// step may leave the range, as from page 3 of 3 to 4, and RepeatRange brings it back.
void Scoreboard::TurnPage(int step) {
    PlayScoreboardSound(UISound::AltButton);
    // No friends' scores make no pages; paging then stays on page 1.
    currentPageNum = Mathfx::RepeatRange(currentPageNum + step, 1, std::max(globalScorePages, 1));
    SetType(currentScoreboard);
}

void Scoreboard::Category1Pressed() {
    PlayScoreboardSound(UISound::AltButton);
    SetType(ScoreboardType::Local);
    SetTabColors(static_cast<int>(ScoreboardType::Local));
}

// Switching tabs keeps the page number, so returning to Friends shows the page left earlier; only
// Show goes back to page 1.
void Scoreboard::Category2Pressed() {
    PlayScoreboardSound(UISound::AltButton);
    SetType(ScoreboardType::Friends);
    SetTabColors(static_cast<int>(ScoreboardType::Friends));
}

void Scoreboard::NextPagePressed() { TurnPage(1); }

void Scoreboard::PreviousPagePressed() { TurnPage(-1); }

// Only starts the sign-in and does not wait for a result. The sign-in button stays until the board
// is next drawn.
void Scoreboard::FacebookLoginPressed() {
    PlayScoreboardSound(UISound::MainButton);
    if (SignedIn()) return;
    Log::Info("authing");
    Services::Get().signIn().Authenticate();
}

void Scoreboard::ScoreNameEdited(const std::string& nameEntered) {
    LocalHighScoreManager* local = OptionalSingleton<LocalHighScoreManager>();
    // Both the score manager and a recent score are needed, because that score and its leaderboard
    // identify the entry to rename.
    if (!local || !local->MostRecentScore()) return;
    local->UpdateScoreName(nameEntered, local->MostRecentScore()->score, local->MostRecentScoreLeaderboard());
    // The board draws from its own copy, so the list is copied again; otherwise the next redraw
    // would bring back the old name.
    auto it = local->LocalScoresDict().find(kBoard);
    if (it != local->LocalScoresDict().end()) topLocalScorersDict[kBoard] = it->second;
}

// Restarting the routine restarts its short wait, so several notifications in quick succession
// lead to a single refresh.
void Scoreboard::scoresUpdated() {
    Log::Info("scores updated");
    StopRoutine("UpdateScoresHelper");
    StartRoutine("UpdateScoresHelper", UpdateScoresHelper());
}

Routine Scoreboard::UpdateScoresHelper() {
    co_await WaitForSeconds(0.01f);
    // Recounted even when the Local tab is open or the board is hidden, so a later switch to
    // Friends finds the right number of pages.
    UpdatePageCount();
    if (Visible() && currentScoreboard == ScoreboardType::Friends) SetType(ScoreboardType::Friends);
}

}  // namespace cs
