/*
 * Drives a running copy of the game as a player would, by clicks, keys and stretches of play, and
 * checks after each step that a set of rules still holds. Open builds a new world; Do is the one
 * way to take a step: it snapshots the state, acts, waits, snapshots again, compares the two and
 * records the step in a graph. The explorers and walks choose what Do gets next. A state cannot be
 * restored directly, so going back means Replay: opening anew and repeating the path. Findings
 * outlive each reopening, while the path and the world do not.
 */
#include "support/Crawler.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include "menus/BallsScreen.h"
#include "menus/DunkScreen.h"
#include "menus/EndGameScreen.h"
#include "menus/FloatingBall.h"
#include "menus/FloatingShoe.h"
#include "menus/FloatingTeam.h"
#include "menus/MenuState.h"
#include "menus/Playerboard.h"
#include "menus/RewardScreen.h"
#include "menus/ShoesScreen.h"
#include "menus/TeamsScreen.h"
#include "menus/TitleManager.h"
#include "menus/CurrencyManager.h"
#include "menus/LevelingScreen.h"
#include "menus/StorePlayer.h"
#include "modes/DunkManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/TeamMatchManager.h"
#include "modes/Tutorial.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/MemoryRooms.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/ScriptedLeaderboards.h"
#include "platform/services/Services.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Bot.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/BallRack.h"
#include "simulation/Cone.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"
#include "support/ObjectPath.h"
#include "support/Pointer.h"
#include "support/ShippedScreens.h"
#include "support/TitlePan.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/UIButton.h"
#include "ui/StartGameUI.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"

namespace cs::test {

namespace {

// Looks the value up in the enum's name table and falls back to its number, so a value the table
// lacks reads as, say, "7" and two such values still give different signatures.
template <class E>
std::string NameOf(E value) {
    for (const auto& entry : EnumNames<E>::values)
        if (entry.value == value) return entry.name;
    return std::to_string(static_cast<int>(value));
}

// Takes what follows the last slash: "Menus/Store/Button 1" gives "Button 1", and a path without a
// slash comes back whole. Do and FindWayHome judge a button by this part alone, wherever it hangs
// in the scene.
std::string LastName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The cast to unsigned char comes first because std::tolower is undefined for negative values
// other than EOF, and char may be signed.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// The game manager that runs a game now (an inactive one left from an earlier game is none).
GameManager* LiveManager() { return FindObjectOfType<GameManager>(); }

bool Live(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// Null both when no T is found and when its object is inactive in the hierarchy, so callers have a
// single pointer to test.
template <class T>
T* LiveSingleton() {
    T* t = FindObjectOfType<T>();
    return Live(t) ? t : nullptr;
}

/// The buttons a click can reach: shown, taking input, and the first thing their own click ray hits
/// at their centre (the test the button itself makes for a press).
std::vector<UIButton*> ClickableButtons() {
    std::vector<UIButton*> out;
    for (UIButton* b : FindObjectsOfType<UIButton>()) {
        if (!b->Visible() || !b->AcceptsInput() || !b->isActiveAndEnabled()) continue;
        Camera* camera = b->RaycastCamera();
        if (!camera || !camera->isActiveAndEnabled()) continue;
        const Vector3 p = camera->WorldToScreenPoint(b->transform()->position());
        // A z of zero or less lies at or behind the camera, where x and y do not describe a place
        // a finger could touch. Points exactly on the screen's edge still count as on it.
        if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(Screen::width) ||
            p.y > static_cast<float>(Screen::height))
            continue;
        RaycastHit hit;
        // The ray tests the button's own layer alone: layer 5 gives the mask 1 << 5 = 32. The
        // shift is done unsigned and kept within 0 to 31, so layer 31 does not shift into the sign
        // bit.
        const int mask = static_cast<int>(1u << static_cast<unsigned>(b->gameObject()->layer() & 31));
        if (!Physics::Raycast(camera->ScreenPointToRay({p.x, p.y, 0.0f}), hit, Mathf::Infinity, mask)) continue;
        // Something else on the same layer may lie in front and take the click. The hit must be
        // the button's own object; a hit on a child or a neighbour leaves the button out.
        if (!hit.transform() || hit.transform()->gameObject() != b->gameObject()) continue;
        out.push_back(b);
    }
    return out;
}

// Looks the path up among the buttons that can be clicked at this moment, so a button that was
// offered earlier but is now covered, hidden or deaf to input gives null.
UIButton* ButtonAt(const std::string& path) {
    for (UIButton* b : ClickableButtons())
        if (PathOf(b->transform()) == path) return b;
    return nullptr;
}

// Needs both the manager and one of its dialogs to be visible. It is null while the manager shows
// and neither dialog does; ModalUp counts even that moment as modal.
Dialog* ShownDialog() {
    DialogManager* dialogs = LiveSingleton<DialogManager>();
    if (!dialogs || !dialogs->Visible()) return nullptr;
    for (Dialog* d : {dialogs->oneButtonDialog.get(), dialogs->twoButtonDialog.get()})
        if (d && d->Visible()) return d;
    return nullptr;
}

bool RewardShown() {
    RewardScreen* reward = LiveSingleton<RewardScreen>();
    return reward && reward->Visible();
}

bool EndScreenShown() {
    EndGameScreen* end = EndGameScreen::Current();
    return Live(end) && end->Visible;
}

std::string BodyOf(Dialog* d) {
    return d && d->bodyText ? d->bodyText->text() : std::string();
}

std::string TitleOf(Dialog* d) {
    return d && d->titleText ? d->titleText->text() : std::string();
}

/// The item the shown store tab has selected ("team:3"), or empty.
std::string SelectedItem() {
    // The tabs are asked in turn, and the first visible one with a choice answers. The prefix
    // keeps equal ids of different kinds apart and has the same form as the entries of Unlocked,
    // which the purchase check in Do compares with this text.
    if (TeamsScreen* s = LiveSingleton<TeamsScreen>(); s && s->Visible() && s->selectedTeam)
        return "team:" + std::to_string(s->selectedTeam->teamNum);
    if (BallsScreen* s = LiveSingleton<BallsScreen>(); s && s->Visible() && s->selectedBall)
        return "ball:" + std::to_string(s->selectedBall->ballNum);
    if (ShoesScreen* s = LiveSingleton<ShoesScreen>(); s && s->Visible() && s->selectedShoes)
        return "shoes:" + std::to_string(s->selectedShoes->shoeNum);
    // This tab keeps an id instead of a pointer to a tile, so there is no null to test: whenever
    // it is visible it gives an answer.
    if (DunkScreen* s = LiveSingleton<DunkScreen>(); s && s->Visible()) return "dunk:" + std::to_string(s->selectedDunkID);
    return {};
}

/// The button is the store tile of the item its tab has chosen already: a press keeps the choice.
bool ChosenTile(const std::string& path) {
    // Compares objects, not names: the button at the path must sit on the very object the tab
    // holds as its selection. Do leaves such a tile out of the dead-button check, since choosing
    // the chosen item again changes nothing.
    UIButton* b = ButtonAt(path);
    if (!b) return false;
    GameObject* tile = b->gameObject();
    if (TeamsScreen* s = LiveSingleton<TeamsScreen>(); s && s->Visible() && s->selectedTeam)
        if (s->selectedTeam->gameObject() == tile) return true;
    if (BallsScreen* s = LiveSingleton<BallsScreen>(); s && s->Visible() && s->selectedBall)
        if (s->selectedBall->gameObject() == tile) return true;
    if (ShoesScreen* s = LiveSingleton<ShoesScreen>(); s && s->Visible() && s->selectedShoes)
        if (s->selectedShoes->gameObject() == tile) return true;
    return false;
}

std::set<std::string> Unlocked() {
    std::set<std::string> out;
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    if (!catalogue) return out;
    for (int id : catalogue->unlockedTeams) out.insert("team:" + std::to_string(id));
    for (int id : catalogue->unlockedBalls) out.insert("ball:" + std::to_string(id));
    for (int id : catalogue->unlockedShoes) out.insert("shoes:" + std::to_string(id));
    for (int id : catalogue->unlockedDunks) out.insert("dunk:" + std::to_string(id));
    return out;
}

// Answers -1 without a currency manager, so a snapshot tells a missing purse from one holding 0
// coins.
int Coins() {
    CurrencyManager* coins = OptionalSingleton<CurrencyManager>();
    return coins ? coins->Amount() : -1;
}

/// The price a purchase question names ("... for 1,000 coins?"), or -1.
int PriceIn(const std::string& body) {
    const size_t end = body.rfind(" coins?");
    if (end == std::string::npos) return -1;
    // Finds the last word before " coins?". In "... for 1,000 coins?" the space after "for" is
    // found, so start is at the 1, and the loop below keeps the digits and drops the comma, giving
    // 1000.
    size_t start = body.rfind(' ', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    std::string digits;
    for (size_t i = start; i < end; ++i)
        if (std::isdigit(static_cast<unsigned char>(body[i]))) digits += body[i];
    // A last word without digits, as in "for more coins?", gives -1. The test also keeps an empty
    // string from std::stoi, which would throw.
    return digits.empty() ? -1 : std::stoi(digits);
}

/// A tutorial tip waits for the player (the controls are put away meanwhile).
bool TipWaiting() {
    Tutorial* tip = Tutorial::Exists() ? Tutorial::i() : nullptr;
    return tip && tip->WaitingOnAction();
}

/// When the saved store was last written (a write is kept state, even when it shows nowhere).
std::string SavedStamp() {
    std::string out;
    std::error_code ignored;
    for (const char* suffix : {"", "-wal"}) {
        // With an error code passed in, a file that cannot be read gives the smallest file time
        // instead of an exception. A missing file so adds a constant, and its appearing later
        // changes the stamp.
        const auto when = std::filesystem::last_write_time(PlayerPrefs::FilePath() + suffix, ignored);
        out += std::to_string(when.time_since_epoch().count()) + " ";
    }
    return out;
}

/// A dunk's slow motion is on (the HUD is away until its end).
bool DunkSlowMotion() {
    DunkManager* dunks = LiveSingleton<DunkManager>();
    // The routine is found by its name, so this text has to match the name it runs under;
    // otherwise Settle would no longer wait for the slow motion to end.
    return dunks && dunks->RunningRoutineCount("SlowdownHelper") > 0;
}

// The narrow meaning of play: active, not paused, not ending and no end screen up. PlayOn counts
// only such frames as playing time, and CheckPlayable asks for controls only then.
bool InPlay() {
    GameManager* gm = LiveManager();
    return gm && GameState::i()->GameActive && !gm->Paused() && !gm->endingGame && !EndScreenShown();
}

}  // namespace

std::string ProfileName(CrawlProfile profile) {
    switch (profile) {
        case CrawlProfile::Fresh: return "fresh";
        case CrawlProfile::Rich: return "rich";
        case CrawlProfile::LevelUpNext: return "one game short of a level-up";
        case CrawlProfile::MidSeries: return "mid team-match series";
        case CrawlProfile::AllUnlocked: return "everything unlocked";
    }
    return {};
}

std::string CrawlAction::Name() const {
    std::string name;
    switch (kind) {
        case Kind::Click: name = "click " + button; break;
        case Kind::Back: name = "back"; break;
        case Kind::Tab: name = "tab"; break;
        case Kind::Enter: name = "enter"; break;
        case Kind::PlayOn: name = "play on"; break;
    }
    // A negative moment means the step waits until the game settles, and it adds nothing to the
    // name. Otherwise the moment is appended: back with 0.3 seconds reads "back ~0.3". Parse reads
    // this form back, so the two have to change together.
    if (after >= 0.0f) {
        std::ostringstream moment;
        moment << " ~" << after;
        name += moment.str();
    }
    return name;
}

CrawlAction CrawlAction::Parse(const std::string& text) {
    CrawlAction a;
    std::string name = text;
    // Splits the moment off first: "click HUD/Pause ~0.5" leaves 0.5 in after and "click
    // HUD/Pause" as the name. Without the mark, after keeps its default.
    if (const size_t at = name.rfind(" ~"); at != std::string::npos) {
        a.after = std::stof(name.substr(at + 2));
        name = name.substr(0, at);
    }
    // Only the button is filled in here, so the kind has to default to Click.
    if (name.rfind("click ", 0) == 0) {
        a.button = name.substr(6);
    } else if (name == "back") {
        a.kind = Kind::Back;
    } else if (name == "tab") {
        a.kind = Kind::Tab;
    } else if (name == "enter") {
        a.kind = Kind::Enter;
    } else {
        // This branch takes every text not recognised above, not just "play on".
        a.kind = Kind::PlayOn;
    }
    return a;
}

std::string CrawlFailure::Text() const {
    std::string out = invariant + ": " + detail + "\n  path from the title:";
    if (path.empty()) out += " (none)";
    for (const std::string& step : path) out += "\n    " + step;
    return out;
}

/// What a player can see and hear, and what the game keeps, at one moment.
struct Crawler::Snapshot {
    std::string signature;
    /// The signature without the modal panels: what lies behind them.
    std::string behind;
    // Snap sorts the buttons, texts and players before storing them, so the order in which objects
    // happen to be found makes no difference between two snapshots.
    std::vector<std::string> buttons;
    std::string texts;
    std::string camera;
    int coins = -1;
    std::string selection;
    std::set<std::string> unlocked;
    // The write times from SavedStamp. A press whose only effect is a write to the store counts as
    // a change through this field.
    std::string saved;
    // How many pages were opened and leaderboards shown in this world. A press that does just that
    // may leave the screen as it was, and these counts reveal it.
    size_t pagesOpened = 0;
    size_t boardsShown = 0;
    /// What shows: the renderers switched on and where each offered button stands, and its size.
    std::string shown;
    /// The players on the court.
    std::vector<std::string> players;
    bool atMainMenu = false;
    /// A game runs or is over and still on screen.
    bool inGame = false;

    // One differing field is enough to show that a press did something. A field added to the
    // snapshot has to be added here too, or a press that changes it alone would be reported as a
    // dead button.
    bool SameToAPlayer(const Snapshot& o) const {
        return signature == o.signature && buttons == o.buttons && texts == o.texts && camera == o.camera &&
               coins == o.coins && selection == o.selection && unlocked == o.unlocked && saved == o.saved &&
               pagesOpened == o.pagesOpened && boardsShown == o.boardsShown && players == o.players && shown == o.shown;
    }
    // Looser than SameToAPlayer: while a panel is up, texts, buttons, camera and sizes may move
    // without harm. What must stand still is the state behind the panel, the coins, the choice and
    // the unlocked items.
    bool SameBehind(const Snapshot& o) const {
        return behind == o.behind && coins == o.coins && selection == o.selection && unlocked == o.unlocked;
    }
};

/// The modal panels up: a dialog, the reward window.
struct Crawler::Modal {
    // Can be true with no roots, while the dialog manager shows but neither of its dialogs does.
    // Holds then answers false for every button.
    bool up = false;
    std::vector<Ref<GameObject>> roots;

    // Climbs from the button through its parents until one of them is the root of a panel. A path
    // with no clickable button starts at null and counts as outside.
    bool Holds(const std::string& buttonPath) const {
        UIButton* b = ButtonAt(buttonPath);
        for (Transform* t = b ? b->transform() : nullptr; t; t = t->parent())
            for (const Ref<GameObject>& root : roots)
                if (root.get() == t->gameObject()) return true;
        return false;
    }
};

/// A purchase question that is up: what it named.
struct Crawler::Question {
    std::string body;
    std::string item;
    int price = -1;
    // Coins and unlocked items as they stood when the question came up, so the check after the
    // answer measures the difference the purchase made.
    int coins = -1;
    std::set<std::string> unlocked;
};

Crawler::Crawler(uint32_t seed, CrawlProfile profile) : seed_(seed), profile_(profile) {}

// Takes things down in the reverse of the order they depend on each other: the finger and the
// event subscription inside the world they belong to, then the world, and last the far end of the
// room pair that the world's services were connected to.
Crawler::~Crawler() {
    if (world_ && finger_) world_->In([&] {
        finger_.reset();
        newGame_.reset();
    });
    world_.reset();
    emptyRoom_.reset();
}

// Starts the game afresh and may be called any number of times; each Replay does. The path, the
// open question and the log position start over, while failures, states, edges, probed pairs and
// reached screens are kept, so results add up over all runs. Answers whether the main menu is up.
bool Crawler::Open() {
    if (world_ && finger_) world_->In([&] {
        finger_.reset();
        newGame_.reset();
    });
    world_.reset();
    emptyRoom_.reset();
    sandbox_.reset();
    lastSettled_ = true;
    ShippedScreens::Get();
    // The profile is prepared once for each crawler. Later calls find the folder there and only
    // copy from it.
    if (!profileFolder_) BuildProfile();
    sandbox_ = std::make_unique<PrefsSandbox>();
    // The stored files go into place before the world is made, so the game starts up with the
    // profile's saved data.
    RestoreProfile();
    world_ = std::make_unique<TestWorld>(ContentDir(), seed_);
    world_->In([&] {
        auto pages = std::make_unique<RecordingUrlOpener>();
        // A borrowed pointer: ownership moves to the services on the next line, and Snap reads the
        // counts through it. The same holds for boards_ below, and both are set anew for each
        // world.
        pages_ = pages.get();
        Services::Get().SetUrlOpener(std::move(pages));
        auto boards = std::make_unique<ScriptedLeaderboards>();
        boards_ = boards.get();
        Services::Get().SetLeaderboards(std::move(boards));
        // Online games find a room service with nobody else in it (no server needed on the machine).
        auto [mine, nobody] = MemoryRooms::CreatePair();
        // Kept only so that the far end of the pair stays alive. Nothing in this code acts on it,
        // so an online game meets no opponent there.
        emptyRoom_ = std::move(nobody);
        Services::Get().SetRooms(std::move(mine));
    });
    finger_ = std::make_unique<RobotFinger>();
    newGame_ = world_->In([&] {
        // A new game starts the time played without a ball from zero, so that dry stretches of two
        // different games are not added together.
        return std::make_unique<Subscription>(GameManager::newGameEvent, [this](GameType) { playedWithoutBall_ = 0.0f; });
    });
    playedWithoutBall_ = 0.0f;
    path_.clear();
    question_.reset();
    logSeen_ = 0;
    if (saved) world_->In(saved);
    if (!OpenTitleScene(*world_)) return false;
    // The main menu's buttons come in one after another: the first action waits for the last.
    world_->StepSeconds(1.2f);
    CheckLog();
    // The yardstick for CheckTitleCourt: what a freshly opened title holds, taken before any step
    // has been made.
    cleanCourt_ = Court();
    world_->In([&] {
        // The set holds pointers to the clips of one world, so it is filled anew for each.
        // Inactive buttons are asked too: a menu opened later brings its own click sound, which
        // Click must not mistake for an effect of the press.
        clickClips_.clear();
        for (UIButton* b : FindObjectsOfType<UIButton>(true))
            if (b->buttonCrumb.clip) clickClips_.insert(b->buttonCrumb.clip.get());
        if (UIManager* ui = LiveSingleton<UIManager>())
            for (const AudioCrumb* c : {&ui->mainButtonCrumb, &ui->altButtonCrumb, &ui->backButtonCrumb, &ui->swipeCrumb,
                                        &ui->swipeAltCrumb})
                if (c->clip) clickClips_.insert(c->clip.get());
    });
    // Runs after the court and the click sounds have been taken down, so whatever it adds counts
    // as a difference from a clean title. The saved hook above runs before the title opens
    // instead, so the game's start already sees its work.
    if (planted) world_->In(planted);
    const bool ok = AtMainMenu();
    NoteReached();
    // An empty origin makes Record note the opening state without drawing an edge to it.
    Record("", {CrawlAction::Kind::PlayOn, ""}, Signature());
    return ok;
}

// Brings the profile about once, in a throwaway world with a sandbox of its own, and keeps the
// resulting save files in profileFolder_. A fresh profile leaves the folder empty, so
// RestoreProfile finds nothing to copy and the game starts without a save.
void Crawler::BuildProfile() {
    profileFolder_ = std::make_unique<TempFolder>();
    if (profile_ == CrawlProfile::Fresh) return;
    PrefsSandbox sandbox;
    {
        TestWorld builder(ContentDir(), seed_);
        if (!OpenTitleScene(builder)) return;
        float run = 0.5f;
        builder.In([&] {
            switch (profile_) {
                case CrawlProfile::Fresh: break;
                case CrawlProfile::Rich:
                    if (CurrencyManager* coins = OptionalSingleton<CurrencyManager>()) coins->Give(1000000);
                    break;
                case CrawlProfile::LevelUpNext:
                    // The level screen saves the bar once it has filled (0.1 a second).
                    if (LevelingScreen* level = OptionalSingleton<LevelingScreen>()) level->Show(0.97f);
                    // At 0.1 a second a bar of 0.97 needs about 9.7 seconds to fill, and it is
                    // saved only after that. A run of 12 seconds covers it; the half second the
                    // other profiles get would end too early.
                    run = 12.0f;
                    break;
                case CrawlProfile::MidSeries:
                    if (TeamMatchManager* series = OptionalSingleton<TeamMatchManager>())
                        for (bool won : {true, false, true, true}) series->LogMatch(won);
                    break;
                case CrawlProfile::AllUnlocked:
                    if (CharacterManager* c = OptionalSingleton<CharacterManager>()) {
                        for (const auto& t : c->teams) c->UnlockTeam(t.id);
                        for (const auto& t : c->shoes) c->UnlockShoes(t.id);
                        for (const auto& t : c->balls) c->UnlockBall(t.id);
                        for (const auto& t : c->dunks) c->UnlockDunk(t.id);
                    }
                    break;
            }
        });
        builder.StepSeconds(run);
    }
    // The builder world has ended with its block, and the store is closed before its files are
    // copied, so nothing is still being written to them. The local sandbox lasts to the end of the
    // method, so the files are still there to copy.
    PlayerPrefs::Close();
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::copy_file(PlayerPrefs::FilePath() + suffix, profileFolder_->path() + "/saved" + suffix,
                                   std::filesystem::copy_options::overwrite_existing, ignored);
}

void Crawler::RestoreProfile() {
    // Errors are passed over on purpose: a file the profile does not have is simply not copied.
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::copy_file(profileFolder_->path() + "/saved" + suffix, PlayerPrefs::FilePath() + suffix,
                                   std::filesystem::copy_options::overwrite_existing, ignored);
}

// Lists the clicks first, then the three keys, then playing on. The keys are offered in every
// state, so the list is never empty; RandomWalk relies on that when it draws an index from 0 to
// size() - 1.
std::vector<CrawlAction> Crawler::Actions() {
    return world_->In([&] {
        std::vector<CrawlAction> out;
        for (UIButton* b : ClickableButtons()) out.push_back({CrawlAction::Kind::Click, PathOf(b->transform())});
        out.push_back({CrawlAction::Kind::Back, ""});
        out.push_back({CrawlAction::Kind::Tab, ""});
        out.push_back({CrawlAction::Kind::Enter, ""});
        // Playing on is offered where time and play can move things along: in a game that is
        // neither paused nor ending, or at the reward window. A plain menu or a paused game does
        // not get it.
        GameManager* gm = LiveManager();
        if ((gm && !gm->Paused() && !gm->endingGame && !EndScreenShown()) || RewardShown())
            out.push_back({CrawlAction::Kind::PlayOn, ""});
        return out;
    });
}

// Names the state the player is in; the graph, the search and the walks treat equal signatures as
// the same state. Nothing that changes by itself, such as a score or a clock, may go in, or one
// screen would count as ever more new states.
std::string Crawler::Signature() {
    return world_->In([&] {
        std::string sig;
        if (SceneData* scene = SceneManager::Get().GetActiveScene()) sig += scene->name;
        std::vector<std::string> screens;
        for (UIScreen* s : FindObjectsOfType<UIScreen>())
            if (s->Visible()) screens.push_back(s->gameObject()->name());
        // Sorting and dropping duplicates make the text independent of the order in which screens
        // are found and of two screens sharing a name.
        std::sort(screens.begin(), screens.end());
        screens.erase(std::unique(screens.begin(), screens.end()), screens.end());
        for (const std::string& s : screens) sig += " | " + s;
        if (EndScreenShown()) sig += " | end screen";
        TitleManager* title = LiveSingleton<TitleManager>();
        if (title) sig += " | title " + NameOf(title->state);
        if (GameManager* gm = LiveManager()) {
            sig += " | game " + NameOf(GameState::i()->GameType);
            // The first case that holds names the phase, so a game that is ending reads "over"
            // even while it is still active, and a paused one reads "paused".
            if (gm->endingGame || EndScreenShown())
                sig += " over";
            else if (gm->Paused())
                sig += " paused";
            else if (GameState::i()->GameActive)
                sig += " on";
            else
                sig += " starting";
        }
        // The dialog and the reward have to stay the last parts. Snap finds the state behind a
        // panel by cutting the signature where they begin, so "X | title Store | dialog "Y""
        // leaves "X | title Store".
        if (Dialog* d = ShownDialog()) sig += " | dialog \"" + TitleOf(d) + "\"";
        if (RewardShown()) sig += " | reward";
        return sig;
    });
}

Crawler::Snapshot Crawler::Snap() {
    Snapshot s;
    s.signature = Signature();
    world_->In([&] {
        std::string behind = s.signature;
        for (const char* cut : {" | dialog", " | reward"})
            if (size_t at = behind.find(cut); at != std::string::npos) behind = behind.substr(0, at);
        s.behind = behind;
        for (UIButton* b : ClickableButtons()) s.buttons.push_back(PathOf(b->transform()));
        std::sort(s.buttons.begin(), s.buttons.end());
        std::vector<std::string> texts;
        for (TextMesh* t : FindObjectsOfType<TextMesh>())
            if (!t->text().empty()) texts.push_back(PathOf(t->transform()) + "=" + t->text());
        std::sort(texts.begin(), texts.end());
        for (const std::string& t : texts) s.texts += t + "\n";
        if (Camera* main = Camera::main()) {
            const Vector3 p = main->transform()->position();
            std::ostringstream out;
            // Two decimals: a camera at 1.234 and one at 1.231 both read 1.23, so a tiny drift is
            // not taken for an effect of a press.
            out.precision(2);
            out << std::fixed << p.x << "," << p.y << "," << p.z;
            s.camera = out.str();
        }
        s.coins = Coins();
        s.selection = SelectedItem();
        if (CharacterManager* c = OptionalSingleton<CharacterManager>())
            s.selection += " character:" + std::to_string(c->SelectedCharacterID()) +
                           " ball:" + std::to_string(c->SelectedBallID());
        s.unlocked = Unlocked();
        s.inGame = LiveManager() != nullptr || EndScreenShown();
        s.saved = SavedStamp();
        for (Player* p : FindObjectsOfType<Player>()) s.players.push_back(p->gameObject()->name());
        std::sort(s.players.begin(), s.players.end());
        s.pagesOpened = pages_ ? pages_->opened.size() : 0;
        s.boardsShown = boards_ ? boards_->shown.size() : 0;
    });
    s.shown = Shown();
    s.atMainMenu = AtMainMenu();
    // Taking a snapshot also marks the screens and dialogs now up as seen, so each Do covers both
    // the state it leaves and the one it arrives in.
    NoteReached();
    return s;
}

void Crawler::NoteReached() {
    world_->In([&] {
        const SceneData* scene = SceneManager::Get().GetActiveScene();
        const std::string sceneName = scene ? scene->name : "";
        // A screen counts as reached once one of its buttons can be clicked. try_emplace keeps the
        // path of the first time, and later visits by other ways do not replace it.
        for (UIButton* b : ClickableButtons())
            if (const ShippedScreens::Screen* screen = ShippedScreens::Get().Owner(sceneName, PathOf(b->transform())))
                reached_.try_emplace(screen->Name(), path_);
        if (Dialog* d = ShownDialog()) dialogsSeen_.insert(TitleOf(d));
    });
}

std::string Crawler::Shown() {
    return world_->In([&] {
        std::vector<std::string> lines;
        for (Renderer* r : FindObjectsOfType<Renderer>())
            if (r->enabled()) lines.push_back(PathOf(r->transform()));
        for (UIButton* b : ClickableButtons()) {
            const Vector3 p = b->transform()->position(), k = b->transform()->lossyScale();
            // A tenth of a unit: the menus' idle sway moves less, a press's bounce more.
            std::ostringstream out;
            // With one decimal, 1.02 and 1.04 both print as 1.0, while a bounce from 1.0 to 1.2
            // shows.
            out.precision(1);
            out << std::fixed << PathOf(b->transform()) << " at " << p.x << "," << p.y << "," << p.z << " size " << k.x
                << "," << k.y;
            lines.push_back(out.str());
        }
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& line : lines) out += line + "\n";
        return out;
    });
}

Crawler::Modal Crawler::ModalUp() {
    return world_->In([&] {
        Modal m;
        DialogManager* dialogs = LiveSingleton<DialogManager>();
        m.up = (dialogs && dialogs->Visible()) || RewardShown();
        if (Dialog* d = ShownDialog()) m.roots.push_back(Ref<GameObject>(d->gameObject()));
        if (RewardShown()) m.roots.push_back(Ref<GameObject>(LiveSingleton<RewardScreen>()->gameObject()));
        return m;
    });
}

// Asks for more than the title's own state: no dialog, no reward window, no active game, and the
// menu's screen itself visible. A game manager that is live but not active does not rule the main
// menu out.
bool Crawler::AtMainMenu() {
    return world_->In([&] {
        TitleManager* title = LiveSingleton<TitleManager>();
        if (!title || title->state != MenuState::Main || ShownDialog() || RewardShown()) return false;
        if (GameManager* gm = LiveManager(); gm && GameState::i()->GameActive) return false;
        GameObject* main = GameObject::Find("3D Menus/Main");
        UIScreen* screen = main ? main->GetComponent<UIScreen>() : nullptr;
        return screen && screen->Visible();
    });
}

// Sums up what stands in the scene as one text, so comparing two courts is a string comparison and
// a failure can print both sides.
std::string Crawler::Court() {
    return world_->In([&] {
        int hotspots = 0, cones = 0, balls = 0;
        for (Hotspot* h : FindObjectsOfType<Hotspot>())
            if (h->Alive()) ++hotspots;
        for (Cone* c : FindObjectsOfType<Cone>())
            if (c->isActiveAndEnabled()) ++cones;
        // The store's ball tiles hold balls of their own, shown and hidden with the store.
        for (Ball* b : FindObjectsOfType<Ball>())
            if (!b->GetComponentInParent<BallRack>() && !b->GetComponentInParent<Playerboard>()) ++balls;
        std::string out = "hotspots " + std::to_string(hotspots) + ", cones " + std::to_string(cones) +
                          ", balls outside the racks " + std::to_string(balls);
        // A player by its part ("(Bot 1)", "(Teammate)"): the title's own follows the character chosen.
        std::vector<std::string> players;
        for (Player* p : FindObjectsOfType<Player>()) {
            const std::string& name = p->gameObject()->name();
            // Keeps what follows the first space: "Ace (Bot 1)" gives "(Bot 1)". For a name
            // without a space, find gives npos, adding one wraps to 0, and the whole name is kept.
            players.push_back(name.substr(std::min(name.size(), name.find(' ') + 1)));
        }
        std::sort(players.begin(), players.end());
        out += ", players [";
        for (const std::string& p : players) out += p + ";";
        out += "], bots " + std::to_string(FindObjectsOfType<Bot>().size()) + ", store players " +
               std::to_string(FindObjectsOfType<StorePlayer>().size());
        for (StartGameUI* banner : FindObjectsOfType<StartGameUI>())
            if (banner->Visible()) out += ", the start banner";
        if (EndScreenShown()) out += ", the end screen";
        if (UIManager* ui = LiveSingleton<UIManager>(); ui && ui->visible) out += ", the game's HUD";
        if (Controller* c = LiveSingleton<Controller>(); c && c->Visible()) out += ", the controls";
        return out;
    });
}

// Waits after an action. A moment of zero or more is stepped exactly and may end in the middle of
// a transition, which is what the early probes want. A negative one waits for the game to come to
// rest, in up to three stages with a time limit on each.
void Crawler::Settle(float after) {
    if (after >= 0.0f) {
        world_->StepSeconds(after);
        return;
    }
    world_->StepSeconds(1.2f);
    // The title launching again after a game shows no menu until its camera has come round.
    world_->StepUntil([] {
        // Nothing to wait for outside the title, in a game or under a panel. Otherwise the wait
        // lasts until a screen under either menu root is visible, or 4 seconds at most.
        if (!LiveSingleton<TitleManager>() || LiveManager() || ShownDialog() || RewardShown()) return true;
        for (UIScreen* s : FindObjectsOfType<UIScreen>()) {
            const std::string path = PathOf(s->transform());
            if (s->Visible() && (path.rfind("3D Menus/", 0) == 0 || path.rfind("Menus/", 0) == 0)) return true;
        }
        return false;
    }, 4.0f);
    // A game's start and end run on by themselves (the countdown; the last shot, the score, the level
    // bar) up to the next thing a player can press, and so does a dunk's slow motion, which puts the
    // controls and the pause button away until it ends.
    auto next = [] {
        GameManager* gm = LiveManager();
        // Has to come before the test below, which would call the game ready because it is active,
        // although the controls are away during the slow motion.
        if (gm && !gm->Paused() && DunkSlowMotion()) return false;
        if (!gm || (GameState::i()->GameActive && !gm->endingGame) || gm->Paused() || ShownDialog() || RewardShown() ||
            TipWaiting())
            return true;
        // The pause button stays a moment after the last whistle; the end's own screens come later.
        for (UIButton* b : ClickableButtons())
            if (!gm->endingGame || PathOf(b->transform()).rfind("HUD/", 0) != 0) return true;
        return false;
    };
    // A state that is ready returns at once. Otherwise the wait is bounded: after 15 seconds the
    // crawl goes on even if there is still nothing to press.
    if (world_->In(next)) return;
    world_->StepUntil(next, 15.0f);
    world_->StepSeconds(0.4f);  // a button listens a moment after it shows
}

// Presses the button at its centre and answers whether it was there to press. The glance and the
// wait follow either way. Heard receives the new sounds other than interface clicks, and glance
// the look shortly after the press, both for the dead-button check in Do.
bool Crawler::Click(const std::string& button, float after, std::set<std::string>& heard, std::string& glance) {
    const bool pressed = world_->In([&] {
        UIButton* b = ButtonAt(button);
        if (!b) return false;
        const Vector3 p = b->RaycastCamera()->WorldToScreenPoint(b->transform()->position());
        const Vector2 at{p.x, p.y};
        Pointer::Press(at);
        // The world steps between press and release, and once after it, so the game meets them in
        // different frames as it would with a real finger.
        world_->Step(2);
        Pointer::Release(at);
        world_->Step(1);
        // The sounds the press started, but the interface's own clicks.
        for (AudioSource* a : FindObjectsOfType<AudioSource>())
            if (a->isPlaying() && a->time() < 0.1f && !a->loop && a->clip && !clickClips_.count(a->clip.get()))
                heard.insert(a->clip->name());
        return true;
    });
    // A moment after the press: what moves and fades back (a tab's bounce) shows here.
    world_->StepSeconds(kGlance);
    // Taken before the wait, because an effect that fades back by then would leave the settled
    // look equal to the one before the press.
    glance = Shown();
    // The glance has already used part of the moment asked for, so only the rest is stepped, and
    // nothing when the moment was shorter. A negative value goes through unchanged, so that Settle
    // makes its full wait.
    Settle(after < 0.0f ? after : std::max(0.0f, after - kGlance));
    return pressed;
}

// Holds the key for one step and lets it go for the next, so two equal keys in a row are two
// separate strokes.
void Crawler::Key(int key, float after) {
    const KeyCode code = static_cast<KeyCode>(key);
    world_->Key(code, true);
    world_->Step();
    world_->Key(code, false);
    world_->Step();
    Settle(after);
}

void Crawler::PlayOn(float after) {
    const float dt = world_->frameDelta;
    float active = 0.0f;
    bool held = false, controls = false;
    std::string type;
    // Practice and the reward window never end by themselves: they get a stretch, not the whole limit.
    const bool endless = world_->In([] { return !LiveManager() || GameState::i()->GameType == GameType::Practice || RewardShown(); });
    const float seconds = endless ? std::min(limits.playOnSeconds, kEndlessPlayOn) : limits.playOnSeconds;
    world_->In([&] {
        // Adding a half rounds to the nearest whole frame; a quotient that comes out as 499.99
        // would otherwise be cut to 499 instead of 500.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            GameManager* gm = LiveManager();
            const bool reward = RewardShown();
            // Looked at before every frame, so the finger stops playing as soon as a pause, a
            // dialog or the end comes. With the reward window up the loop goes on, as the finger's
            // steps are meant for it too.
            if (!reward && (!gm || gm->Paused() || EndScreenShown() || gm->endingGame || ShownDialog())) break;
            finger_->Step();
            world_->Step();
            // Frames outside play or under a waiting tip still pass, but do not count toward the
            // playing time the checks below rely on.
            if (!InPlay() || TipWaiting()) continue;
            active += dt;
            type = NameOf(GameState::i()->GameType);
            Player* main = GameState::i()->MainPlayer().get();
            if (main && main->HoldingBall()) held = true;
            if (Controller* c = LiveSingleton<Controller>(); c && c->Visible()) controls = true;
        }
        // No finger may stay down after the loop, or the next action would begin with a touch
        // still held.
        finger_->LiftAll();
        world_->Step(2);
    });
    // A game on and not paused is playable: the controls show and the main player gets a ball.
    if (active >= 3.0f && !controls)
        Fail("a game on is playable", type + ": no controls shown in " + std::to_string(static_cast<int>(active)) + " s of play");
    // Over every stretch of play of one game (a tutorial teaches the stick before it hands a ball).
    playedWithoutBall_ = held ? 0.0f : playedWithoutBall_ + active;
    // The count carries over from one call to the next: 20 seconds and then 15 without a ball make
    // 35, while a single frame of holding it sets the count back to zero. The subject leaves the
    // seconds out, so the growing number does not produce a new failure each time.
    if (playedWithoutBall_ >= kBallWithin)
        Fail("a game on is playable",
             type + ": the main player held no ball in " + std::to_string(static_cast<int>(playedWithoutBall_)) +
                 " s of play",
             "no ball " + type);
    Settle(after);
}

// Reports a failure once in the crawler's life, under the path that led to it first. Two reports
// are the same when rule and subject agree, or rule and detail when no subject is given. Give a
// subject whenever the detail holds numbers or states that vary.
void Crawler::Fail(const std::string& invariant, const std::string& detail, const std::string& subject) {
    if (!reported_.insert(invariant + "|" + (subject.empty() ? detail : subject)).second) return;
    failures_.push_back({invariant, detail, path_});
}

// logSeen_ remembers how far the log has been read, so each line is judged once, right after the
// step that wrote it. Open sets it back to zero because a new world has a new log.
void Crawler::CheckLog() {
    const auto& lines = world_->log().lines();
    for (; logSeen_ < lines.size(); ++logSeen_) {
        const auto& line = lines[logSeen_];
        const bool listed = line.text.find("Couldn't find") != std::string::npos ||
                            line.text.find("has no receiver") != std::string::npos ||
                            line.text.find("exactly one") != std::string::npos;
        // Every level other than Info fails, warnings included. The three phrases above catch
        // lines that tell of trouble although they were logged as plain information.
        if (line.level != LogLevel::Info || listed) Fail("no error line in the log", line.text);
    }
}

void Crawler::CheckPlayable() {
    world_->In([&] {
        // The tutorial brings its controls in itself, one lesson after another.
        if (!InPlay() || ShownDialog() || TipWaiting() || GameState::TutorialGame()) return;
        Checked("a game on is playable");
        Controller* c = LiveSingleton<Controller>();
        if (!c || !c->Visible())
            Fail("a game on is playable", NameOf(GameState::i()->GameType) + ": the game is on and no controls show");
    });
}

void Crawler::CheckTitleCourt(const Snapshot& after) {
    if (!after.atMainMenu) return;
    Checked("nothing left on the title court");
    const std::string court = Court();
    // The fixed subject "court" means that only the first difference is reported, however the
    // leftovers vary later on.
    if (court != cleanCourt_)
        Fail("nothing left on the title court", "left: " + court + " (a fresh title: " + cleanCourt_ + ")", "court");
}

void Crawler::CheckMenus() {
    world_->In([&] {
        TitleManager* title = LiveSingleton<TitleManager>();
        if (!title || LiveManager() || ShownDialog() || RewardShown()) return;
        // Holds the visible screens whose path begins with "Menus/". The main menu lives under "3D
        // Menus/", so it does not get into the list and cannot be reported as standing under
        // itself.
        std::vector<std::string> shown;
        for (UIScreen* s : FindObjectsOfType<UIScreen>())
            if (s->Visible() && PathOf(s->transform()).rfind("Menus/", 0) == 0) shown.push_back(PathOf(s->transform()));
        const GameObject* main = GameObject::Find("3D Menus/Main");
        const UIScreen* mainMenu = main ? main->GetComponent<UIScreen>() : nullptr;
        if (title->state == MenuState::Main && mainMenu && mainMenu->Visible()) {
            Checked("the main menu stands alone");
            if (!shown.empty()) Fail("the main menu stands alone", "the main menu shows under " + shown.front(), shown.front());
        }
        if (title->state != MenuState::Main && !shown.empty()) {
            Checked("a menu offers a way back");
            const GameObject* back = title->backButton.get();
            if (!back || !back->activeInHierarchy())
                Fail("a menu offers a way back", shown.front() + " shows with no back button", shown.front());
        }
    });
}

// Keeps for each state the path that first led there and a number in order of discovery, which
// WriteGraph uses as the node's name. Edges form a set, so a step repeated with the same outcome
// is stored once.
void Crawler::Record(const std::string& from, const CrawlAction& action, const std::string& to) {
    if (!states_.count(to)) states_[to] = {path_, states_.size()};
    if (!from.empty()) edges_.insert({from, {action.Name(), to}});
}

// Takes one step and judges it. What has to be known from before the action, such as the snapshot,
// the open panel and whether the tile was chosen already, is gathered first, because the action
// may destroy it. Returns the signature of the state it ends in, which the searches use to find
// their place.
std::string Crawler::Do(const CrawlAction& action) {
    ++stepsDone_;
    const Snapshot before = Snap();
    const Modal modal = ModalUp();
    const bool inModal = action.kind == CrawlAction::Kind::Click && modal.up && world_->In([&] { return modal.Holds(action.button); });
    const bool chosen = action.kind == CrawlAction::Kind::Click && world_->In([&] { return ChosenTile(action.button); });
    std::set<std::string> heard;
    std::string glance;
    // A walk's step toward a state seen before may name a button this state does not offer.
    bool pressed = false;
    path_.push_back(action.Name());
    switch (action.kind) {
        case CrawlAction::Kind::Click: pressed = Click(action.button, action.after, heard, glance); break;
        case CrawlAction::Kind::Back: Key(static_cast<int>(KeyCode::Escape), action.after); break;
        case CrawlAction::Kind::Tab: Key(static_cast<int>(KeyCode::Tab), action.after); break;
        case CrawlAction::Kind::Enter: Key(static_cast<int>(KeyCode::Return), action.after); break;
        case CrawlAction::Kind::PlayOn: PlayOn(action.after); break;
    }
    const bool settled = action.after < 0.0f;
    // Tells whether the step before this one waited for the game to rest. If it did not, its own
    // transition may still be running, and the difference between the two snapshots would say
    // nothing sure about this press.
    const bool fromSettled = std::exchange(lastSettled_, settled);
    const Snapshot after = Snap();
    Checked("no error line in the log");
    CheckLog();
    // Only the main menu's back key leaves the game.
    if (world_->In([] { return static_cast<bool>(AppEvents::quitRequested); })) {
        Checked("only the main menu's back key quits");
        if (action.kind != CrawlAction::Kind::Back || !before.atMainMenu)
            Fail("only the main menu's back key quits", action.Name() + " quit the game at \"" + before.signature + "\"");
        // Cleared so that the request is not charged to the next step as well.
        world_->In([] { AppEvents::quitRequested = false; });
    }
    if (action.kind == CrawlAction::Kind::Click && settled) {
        // A shown, enabled button does something a player sees, or hears beyond the interface's own click.
        if (pressed && !modal.up && !chosen && fromSettled) {
            Checked("no dead button");
            // Three things clear a button: a sound of its own, a lasting difference between the
            // snapshots, or a passing one in the glance.
            if (heard.empty() && before.SameToAPlayer(after) && glance == before.shown)
                Fail("no dead button", action.button + " changes nothing", action.button);
        }
        // While a modal panel is up a click outside its own buttons moves nothing behind it.
        if (modal.up && !inModal) {
            Checked("modal means modal");
            if (!before.SameBehind(after))
                Fail("modal means modal", action.button + " acted behind the panel: \"" + before.behind + "\" coins " +
                                              std::to_string(before.coins) + " " + before.selection + " -> \"" +
                                              after.behind + "\" coins " + std::to_string(after.coins) + " " +
                                              after.selection,
                     before.signature);
        }
    }
    // A purchase takes the price of, and unlocks, exactly what its question named.
    if (question_ && inModal && LastName(action.button) == "Button 1" && settled) {
        Checked("a confirmation does what it names");
        // Items of the named item's kind only: a team brings its players' shoes along.
        const std::string kind = question_->item.substr(0, question_->item.find(':') + 1);
        // For a question about "team:3" the kind is "team:". If the purchase brings "team:3" and
        // "shoes:7", only the first is gained here and the list equals the item asked about.
        std::vector<std::string> gained;
        for (const std::string& u : after.unlocked)
            if (!question_->unlocked.count(u) && u.rfind(kind, 0) == 0) gained.push_back(u);
        // Coins before minus coins after: 5000 and then 4000 make 1000, which has to equal the
        // price in the question. A second item of the same kind or a wrong price fails the check
        // below.
        const int spent = question_->coins - after.coins;
        if (gained != std::vector<std::string>{question_->item} || spent != question_->price) {
            std::string got;
            for (const std::string& g : gained) got += g + " ";
            Fail("a confirmation does what it names",
                 "\"" + question_->body + "\" asked about " + question_->item + " for " + std::to_string(question_->price) +
                     "; unlocked [" + got + "] for " + std::to_string(spent));
        }
        question_.reset();
    }
    world_->In([&] {
        // Runs after the purchase check, which still needs the question from the step before. A
        // question is noted when it first shows and kept while a dialog stays up, so its coins and
        // unlocked items are those from before the answer; once no dialog shows it is dropped.
        Dialog* d = ShownDialog();
        const std::string body = BodyOf(d);
        if (!d) {
            question_.reset();
        } else if (!question_ && body.rfind("Would you like to", 0) == 0 && PriceIn(body) >= 0) {
            question_ = std::make_unique<Question>(Question{body, SelectedItem(), PriceIn(body), Coins(), Unlocked()});
        }
    });
    // These three look at a state at rest. In the middle of a transition two menus may well show
    // at once, or the controls not yet.
    if (settled) {
        CheckPlayable();
        CheckTitleCourt(after);
        CheckMenus();
    }
    Record(before.signature, action, after.signature);
    return after.signature;
}

// Gets back to a state by opening the game anew and repeating the steps. Answers false, with the
// path only partly walked, when a step is not offered where it is due; the caller then gives the
// state up.
bool Crawler::Replay(const std::vector<std::string>& path) {
    if (!Open()) return false;
    for (const std::string& step : path) {
        const CrawlAction wanted = CrawlAction::Parse(step);
        CrawlAction settled = wanted;
        // Actions lists names without a moment, so "back ~0.3" is looked up as "back". The step
        // itself is then taken with its moment.
        settled.after = -1.0f;
        const std::vector<CrawlAction> actions = Actions();
        auto it = std::find_if(actions.begin(), actions.end(), [&](const CrawlAction& a) { return a.Name() == settled.Name(); });
        if (it == actions.end()) return false;
        Do(wanted);
    }
    return true;
}

// Tries to get back to the main menu as a player would, and reports a dead end if the allowed
// steps do not suffice. It goes through Do, so its steps are checked, recorded and added to the
// path like any others.
bool Crawler::FindWayHome() {
    static const char* const kWaysBack[] = {"quit", "done", "back", "continue", "no thanks", "cancel",
                                            "close", "ok", "menu", "home", "skip", "next", "pause"};
    // Lower is tried sooner. A button takes the place of the first listed word its name holds, so
    // "Quit to Menu" ranks 0 by "quit", not 8 by "menu". The back key at 20 and playing on at 30
    // come after such buttons, and 100 means not a way back.
    auto rank = [](const CrawlAction& a) {
        if (a.kind == CrawlAction::Kind::Back) return 20;
        if (a.kind == CrawlAction::Kind::PlayOn) return 30;
        if (a.kind != CrawlAction::Kind::Click) return 100;
        const std::string name = Lower(LastName(a.button));
        for (size_t i = 0; i < std::size(kWaysBack); ++i)
            if (name.find(kWaysBack[i]) != std::string::npos) return static_cast<int>(i);
        return 100;
    };
    std::set<std::pair<std::string, std::string>> tried;
    for (int step = 0; step < limits.wayHomeSteps; ++step) {
        if (AtMainMenu()) return true;
        const std::string here = Signature();
        std::vector<CrawlAction> actions = Actions();
        std::stable_sort(actions.begin(), actions.end(),
                         [&](const CrawlAction& a, const CrawlAction& b) { return rank(a) < rank(b); });
        // Playing on may take a few goes before a game ends; any other way is tried once per state.
        auto it = std::find_if(actions.begin(), actions.end(), [&](const CrawlAction& a) {
            return rank(a) < 100 && !tried.count({here, a.Name()});
        });
        if (it == actions.end()) break;
        if (it->kind != CrawlAction::Kind::PlayOn) tried.insert({here, it->Name()});
        Do(*it);
    }
    if (AtMainMenu()) return true;
    Fail("no dead end", "no way back to the main menu within " + std::to_string(limits.wayHomeSteps) +
                            " steps; stuck at \"" + Signature() + "\"");
    return false;
}

// Visits states in order of their distance from the title, trying every action of each one from a
// fresh replay, and checks that each newly found state has a way home. With a depth of 2, states
// zero or one step away are expanded, so the farthest found are two steps out.
void Crawler::ExploreBreadthFirst(int depth, int maxStates, bool probeTransitions, int maxProbes) {
    if (!Open()) {
        Fail("no dead end", "the game did not open on the title's main menu");
        return;
    }
    std::map<std::string, std::vector<std::string>> found{{Signature(), {}}};
    std::deque<std::string> queue{Signature()};
    while (!queue.empty() && static_cast<int>(found.size()) < maxStates) {
        // The path that leads to the state, empty for the main menu. It is also what Replay walks
        // before each further action.
        const std::vector<std::string> base = found[queue.front()];
        queue.pop_front();
        if (static_cast<int>(base.size()) >= depth) continue;
        if (!Replay(base)) continue;
        const std::string from = Signature();
        const std::vector<CrawlAction> actions = Actions();
        std::vector<std::pair<CrawlAction, std::string>> changes;
        for (size_t i = 0; i < actions.size(); ++i) {
            // The action before has left the state, so the path is walked again. The first action
            // uses the replay made above.
            if (i > 0 && !Replay(base)) break;
            const std::string to = Do(actions[i]);
            if (to != from && actions[i].kind != CrawlAction::Kind::PlayOn) changes.push_back({actions[i], to});
            if (found.count(to)) continue;
            // The path has to be stored before FindWayHome runs, because that adds its own steps
            // to it.
            found[to] = path_;
            queue.push_back(to);
            FindWayHome();
        }
        if (!probeTransitions) continue;
        // Each pair of states is probed once, whichever action joins them, and maxProbes bounds
        // the pairs over the crawler's whole life. Probing waits until all actions have been
        // tried, as it replays the path and moves the game away.
        for (const auto& [action, to] : changes)
            if (static_cast<int>(probed_.size()) < maxProbes && probed_.insert({from, to}).second)
                ProbeTransition(base, action);
    }
}

// Tests input that arrives while a change of screen is still running: the action is cut short at
// each moment, one thing offered then is pressed, and the game must still find its way home.
void Crawler::ProbeTransition(const std::vector<std::string>& base, const CrawlAction& action) {
    for (const float moment : kTransitionMoments) {
        CrawlAction early = action;
        early.after = moment;
        // What the moment offers: the back key and each button that takes a click then.
        if (!Replay(base)) return;
        Do(early);
        std::vector<CrawlAction> probes;
        for (const CrawlAction& a : Actions())
            if (a.kind == CrawlAction::Kind::Click || a.kind == CrawlAction::Kind::Back) probes.push_back(a);
        for (size_t i = 0; i < probes.size(); ++i) {
            // The first probe uses the transition already under way from listing them. Each later
            // one needs the path and the cut-short action again.
            if (i > 0) {
                if (!Replay(base)) return;
                Do(early);
            }
            // A button gone since is passed over.
            const std::vector<CrawlAction> now = Actions();
            if (std::none_of(now.begin(), now.end(), [&](const CrawlAction& a) { return a.Name() == probes[i].Name(); }))
                continue;
            Do(probes[i]);
            FindWayHome();
        }
    }
}

// Draws evenly from what is offered. The generator is seeded, so the same seed picks the same
// steps as long as the game offers the same actions.
void Crawler::RandomWalk(uint32_t seed, int steps) {
    if (!Open()) return;
    std::mt19937 pick(seed);
    for (int i = 0; i < steps; ++i) {
        const std::vector<CrawlAction> actions = Actions();
        Do(actions[std::uniform_int_distribution<size_t>(0, actions.size() - 1)(pick)]);
    }
}

// A random walk that prefers what it has not tried. It learns a map of the game as it goes and
// uses it to head for places where something is left, so it covers more in the same number of
// steps than an even draw would.
void Crawler::GuidedWalk(uint32_t seed, int steps, const std::vector<std::string>& start) {
    if (!Open()) return;
    // Unlike in Replay, the starting steps are not checked for being on offer; a click on a
    // missing button simply presses nothing.
    for (const std::string& step : start) Do(CrawlAction::Parse(step));
    std::mt19937 pick(seed);
    std::set<std::pair<std::string, std::string>> tried;
    std::set<std::string> pressed;
    // What each state seen offered, and where each action taken from it led.
    std::map<std::string, std::vector<std::string>> offered;
    std::map<std::string, std::map<std::string, std::string>> led;
    // What a state last offered and the walk has not yet taken from there. The tab and enter keys
    // are left out, so they alone do not make a state worth returning to; they can still come up
    // in the last resort below.
    auto untried = [&](const std::string& state) {
        std::vector<std::string> out;
        for (const std::string& name : offered[state])
            if (!tried.count({state, name}) && name != "tab" && name != "enter") out.push_back(name);
        return out;
    };
    // Counts by button over the whole walk, while untried counts by state. A button met on a
    // second screen is no longer novel, but may still be untried there.
    const auto novel = [&](const std::string& name) { return name.rfind("click ", 0) == 0 && !pressed.count(name); };
    const auto anyNovel = [&](const std::string& state) {
        const std::vector<std::string> left = untried(state);
        return std::any_of(left.begin(), left.end(), novel);
    };
    // The first step of the shortest known way to a state where the test holds.
    auto wayTo = [&](const std::string& from, const std::function<bool(const std::string&)>& goal) -> std::string {
        // Doubles as the set of states visited. With A leading to B by "click X" and B to C by
        // "click Y", both B and C map to "click X", so a goal at C answers "click X": the step to
        // take now, not the whole route.
        std::map<std::string, std::string> firstStep{{from, ""}};
        std::deque<std::string> queue{from};
        while (!queue.empty()) {
            const std::string at = queue.front();
            queue.pop_front();
            if (at != from && goal(at)) return firstStep[at];
            for (const auto& [action, to] : led[at])
                if (firstStep.try_emplace(to, firstStep[at].empty() ? action : firstStep[at]).second) queue.push_back(to);
        }
        return {};
    };
    // Counts the steps Do has made, not the rounds of the loop, so the steps of FindWayHome and
    // the extra presses during transitions use up the budget too.
    for (const size_t end = stepsDone_ + static_cast<size_t>(steps); stepsDone_ < end;) {
        const std::string here = Signature();
        const std::vector<CrawlAction> actions = Actions();
        // The same state may offer other buttons on a later visit, so the newest list replaces the
        // old one.
        offered[here].clear();
        for (const CrawlAction& a : actions) offered[here].push_back(a.Name());
        const bool playable = world_->In([] {
            return InPlay() && GameState::i()->GameType != GameType::Practice && !TipWaiting();
        });
        // A game with an end of its own is played on to it; otherwise a button never pressed yet, here
        // or on the way to the nearest state that has one, then anything not tried here or on the way
        // to where something is left, then anything.
        std::vector<std::string> choice;
        // A draw of 1 to 9 out of 0 to 9 plays on, nine times in ten. The tenth goes on to the
        // choices below, so buttons inside a game get pressed as well.
        if (playable && std::uniform_int_distribution<int>(0, 9)(pick) > 0) choice = {"play on"};
        if (choice.empty())
            for (const std::string& name : untried(here))
                if (novel(name)) choice.push_back(name);
        if (choice.empty())
            if (std::string step = wayTo(here, anyNovel); !step.empty()) choice = {step};
        if (choice.empty()) choice = untried(here);
        if (choice.empty())
            if (std::string step = wayTo(here, [&](const std::string& s) { return !untried(s).empty(); }); !step.empty())
                choice = {step};
        // Nothing left to try within reach: the ways back a player has, to the main menu.
        if (choice.empty() && !AtMainMenu()) {
            // A dead end is reported; the walk goes on from a fresh start.
            if (!FindWayHome() && !Open()) return;
            continue;
        }
        // Reached only on the main menu with nothing left to try: any action will do, those taken
        // before and the two keys included.
        if (choice.empty()) choice = offered[here];
        const std::string name = choice[std::uniform_int_distribution<size_t>(0, choice.size() - 1)(pick)];
        CrawlAction chosen = CrawlAction::Parse(name);
        tried.insert({here, name});
        if (chosen.kind == CrawlAction::Kind::Click) pressed.insert(name);
        // At a share of the steps the next one comes inside the transition the step starts.
        const bool early = chosen.kind != CrawlAction::Kind::PlayOn && std::uniform_int_distribution<int>(0, 3)(pick) == 0;
        if (early)
            chosen.after = kTransitionMoments[std::uniform_int_distribution<size_t>(0, std::size(kTransitionMoments) - 1)(pick)];
        const std::string to = Do(chosen);
        if (!early) {
            // Only settled steps go on the map. A step cut short ends in a passing state, and its
            // signature would send later searches the wrong way.
            led[here][name] = to;
            continue;
        }
        std::vector<CrawlAction> probes;
        for (const CrawlAction& a : Actions())
            if (a.kind == CrawlAction::Kind::Click || a.kind == CrawlAction::Kind::Back) probes.push_back(a);
        // There is always something to draw, as the back key is in every list from Actions. This
        // press comes while the transition is still running, and it waits until the game is at
        // rest.
        Do(probes[std::uniform_int_distribution<size_t>(0, probes.size() - 1)(pick)]);
    }
}

// Writes two files: the states and steps as a Graphviz graph, and a text with the counts, the
// failures and the screens reached.
void Crawler::WriteGraph(const std::filesystem::path& folder, const std::string& name) const {
    std::ofstream dot(folder / (name + ".dot"));
    dot << "digraph journeys {\n  node [shape=box, fontsize=10];\n";
    auto quoted = [](std::string text) {
        std::string out;
        // Signatures put dialog titles in quotation marks, which would end the label early if they
        // were not escaped.
        for (char c : text) out += c == '"' ? std::string("\\\"") : std::string(1, c);
        return out;
    };
    for (const auto& [sig, info] : states_) dot << "  s" << info.order << " [label=\"" << quoted(sig) << "\"];\n";
    for (const auto& [from, rest] : edges_) {
        const auto a = states_.find(from), b = states_.find(rest.second);
        // An edge is drawn only between recorded states. A step may begin in a state that no step
        // was seen to arrive in, for example when the screen changed by itself in between.
        if (a == states_.end() || b == states_.end()) continue;
        dot << "  s" << a->second.order << " -> s" << b->second.order << " [label=\"" << quoted(rest.first) << "\"];\n";
    }
    dot << "}\n";
    std::ofstream summary(folder / (name + ".txt"));
    summary << "states " << states_.size() << "\nactions " << edges_.size() << "\nchecks " << ChecksRun() << "\n";
    for (const auto& [invariant, count] : checks_) summary << "  " << invariant << ": " << count << "\n";
    summary << "failures " << failures_.size() << "\n";
    for (const CrawlFailure& f : failures_) summary << "\n" << f.Text() << "\n";
    summary << "\n" << ReachReport();
}

size_t Crawler::ChecksRun() const {
    size_t all = 0;
    for (const auto& [invariant, count] : checks_) all += count;
    return all;
}

// Goes through the full list of shipped screens rather than those reached, so the ones the crawl
// missed are listed as well, with the reason from whyNot where the caller gives one.
std::string Crawler::ReachReport(const std::map<std::string, std::string>& whyNot) const {
    std::string out;
    for (const ShippedScreens::Screen& screen : ShippedScreens::Get().screens()) {
        const std::string name = screen.Name();
        if (const auto it = reached_.find(name); it != reached_.end()) {
            out += "reached " + name + " by:";
            if (it->second.empty()) out += " (the title)";
            for (const std::string& step : it->second) out += " / " + step;
        } else {
            const auto why = whyNot.find(name);
            out += "not reached " + name + (why == whyNot.end() ? "" : ": " + why->second);
        }
        out += "\n";
    }
    for (const std::string& title : dialogsSeen_) out += "dialog shown: \"" + title + "\"\n";
    return out;
}


std::string Crawler::Report() const {
    std::string out;
    for (const CrawlFailure& f : failures_) out += f.Text() + "\n";
    return out;
}

}  // namespace cs::test
