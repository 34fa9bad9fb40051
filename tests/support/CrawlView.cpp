/*
 * Turns the running game into plain values that two moments can be compared by: strings, flags,
 * counts and sets. Each function looks the live objects up afresh and keeps nothing between calls.
 * ClickableButtons is the base of ButtonAt, and through it of ChosenTile and CrawlModal::Holds,
 * while the dialog, reward and end screen tests feed the phase checks and Signature. Lists found
 * in no promised order are sorted before they are joined into text, so equal states give equal
 * strings.
 */
#include "support/CrawlView.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "menus/BallsScreen.h"
#include "menus/CurrencyManager.h"
#include "menus/DunkScreen.h"
#include "menus/EndGameScreen.h"
#include "menus/FloatingBall.h"
#include "menus/FloatingShoe.h"
#include "menus/FloatingTeam.h"
#include "menus/MenuState.h"
#include "menus/Playerboard.h"
#include "menus/RewardScreen.h"
#include "menus/ShoesScreen.h"
#include "menus/StorePlayer.h"
#include "menus/TeamsScreen.h"
#include "menus/TitleManager.h"
#include "modes/DunkManager.h"
#include "modes/GameState.h"
#include "modes/Tutorial.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Rooms.h"
#include "platform/services/Services.h"
#include "players/Bot.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/BallRack.h"
#include "simulation/Cone.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/StartGameUI.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"

namespace cs::test {

// "Menus/Main/Play" gives "Play"; a path without a slash comes back whole, and one ending in a
// slash gives an empty string.
std::string LastName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Buttons are dropped by the cheap tests first and by the ray cast last. The result keeps the
// order of the object search and holds bare pointers, so take it again after the world has
// stepped.
std::vector<UIButton*> ClickableButtons() {
    std::vector<UIButton*> out;
    for (UIButton* b : FindObjectsOfType<UIButton>()) {
        if (!b->Visible() || !b->AcceptsInput() || !b->isActiveAndEnabled()) continue;
        Camera* camera = b->RaycastCamera();
        if (!camera || !camera->isActiveAndEnabled()) continue;
        const Vector3 p = camera->WorldToScreenPoint(b->transform()->position());
        // A depth of zero or less is not in front of the camera, where the x and y would mean
        // nothing. A centre exactly on the screen's edge still counts as on it.
        if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(Screen::width) ||
            p.y > static_cast<float>(Screen::height))
            continue;
        RaycastHit hit;
        // The ray meets the button's own layer alone, so a collider on another layer does not
        // cover it. Layer 5 gives 1 << 5 = 32; the & 31 keeps the shift in range, and the unsigned
        // 1 lets layer 31 be shifted to.
        const int mask = static_cast<int>(1u << static_cast<unsigned>(b->gameObject()->layer() & 31));
        if (!Physics::Raycast(camera->ScreenPointToRay({p.x, p.y, 0.0f}), hit, Mathf::Infinity, mask)) continue;
        // The hit has to belong to the button's very object: a nearer object on the same layer
        // takes the click, and the button is left out.
        if (!hit.transform() || hit.transform()->gameObject() != b->gameObject()) continue;
        out.push_back(b);
    }
    return out;
}

// A button that exists but cannot be clicked gives null just like a path that names nothing. Where
// several share a path, the first one found is returned.
UIButton* ButtonAt(const std::string& path) {
    for (UIButton* b : ClickableButtons())
        if (PathOf(b->transform()) == path) return b;
    return nullptr;
}

// Both the manager and one of its two panels must be visible. The manager can be visible with
// neither panel so, and then this is null although CrawlModal::Now reports a modal as up.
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

// Live also answers false for null, so it has to stand before the first use of the pointer.
bool EndScreenShown() {
    EndGameScreen* end = EndGameScreen::Current();
    return Live(end) && end->Visible;
}

std::string BodyOf(Dialog* d) { return d && d->bodyText ? d->bodyText->text() : std::string(); }

std::string TitleOf(Dialog* d) { return d && d->titleText ? d->titleText->text() : std::string(); }

// The tabs are asked in turn and the first visible one with a choice answers. The prefixes are
// those Unlocked uses, so a selection can be looked up in that set. The dunk tab keeps a number
// instead of a tile, so being visible is enough for it.
std::string SelectedItem() {
    if (TeamsScreen* s = LiveSingleton<TeamsScreen>(); s && s->Visible() && s->selectedTeam)
        return "team:" + std::to_string(s->selectedTeam->teamNum);
    if (BallsScreen* s = LiveSingleton<BallsScreen>(); s && s->Visible() && s->selectedBall)
        return "ball:" + std::to_string(s->selectedBall->ballNum);
    if (ShoesScreen* s = LiveSingleton<ShoesScreen>(); s && s->Visible() && s->selectedShoes)
        return "shoes:" + std::to_string(s->selectedShoes->shoeNum);
    if (DunkScreen* s = LiveSingleton<DunkScreen>(); s && s->Visible()) return "dunk:" + std::to_string(s->selectedDunkID);
    return {};
}

// The path goes through ButtonAt, so a chosen tile that a click cannot reach at this moment gives
// false. Tiles are matched by object and not by name or number.
bool ChosenTile(const std::string& path) {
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

// The prefix keeps team 3 and ball 3 apart in the one set. Being a set, it compares equal whatever
// order the items were unlocked in; without a catalogue it is empty.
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

// -1 stands for no manager, which keeps it apart from a true balance of 0; a snapshot's coins
// start at the same value.
int Coins() {
    CurrencyManager* coins = OptionalSingleton<CurrencyManager>();
    return coins ? coins->Amount() : -1;
}

// Takes the last word before the final " coins?" and keeps its digits: "for 1,000 coins?" isolates
// "1,000", drops the comma and gives 1000. A word without digits gives -1.
int PriceIn(const std::string& body) {
    const size_t end = body.rfind(" coins?");
    if (end == std::string::npos) return -1;
    // If the text begins with " coins?", end is 0 and end - 1 wraps to the largest size, so the
    // search covers the whole text. The start then lies past end, the loop below does not run and
    // the result is -1.
    size_t start = body.rfind(' ', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    std::string digits;
    for (size_t i = start; i < end; ++i)
        if (std::isdigit(static_cast<unsigned char>(body[i]))) digits += body[i];
    return digits.empty() ? -1 : std::stoi(digits);
}

bool TipWaiting() {
    Tutorial* tip = Tutorial::Exists() ? Tutorial::i() : nullptr;
    return tip && tip->WaitingOnAction();
}

// Joins the write times of the store's file and of the "-wal" file beside it, since a write may
// touch just one of them. A missing file raises no error but gives a fixed lowest time, so its
// first appearance changes the stamp too.
std::string SavedStamp() {
    std::string out;
    std::error_code ignored;
    for (const char* suffix : {"", "-wal"}) {
        const auto when = std::filesystem::last_write_time(PlayerPrefs::FilePath() + suffix, ignored);
        out += std::to_string(when.time_since_epoch().count()) + " ";
    }
    return out;
}

// The routine is found by its name as a string: if it is renamed where it is started, this turns
// false without any compile error.
bool DunkSlowMotion() {
    DunkManager* dunks = LiveSingleton<DunkManager>();
    return dunks && dunks->RunningRoutineCount("SlowdownHelper") > 0;
}

bool InPlay() {
    GameManager* gm = LiveManager();
    return gm && GameState::i()->GameActive && !gm->Paused() && !gm->endingGame && !EndScreenShown();
}

// A room that is not idle with no live manager counts as setting up, which covers the time between
// scenes. Once there is a manager, setup lasts until its game is active, paused or ending.
bool SettingUpAMatch() {
    if (Services::Get().rooms().state() == RoomState::Idle || EndScreenShown()) return false;
    GameManager* gm = LiveManager();
    return !gm || !(GameState::i()->GameActive || gm->Paused() || gm->endingGame);
}

// Counts back from the end of the shown alerts, taking the open ones to be the latest: with 5
// shown and 2 open it returns index 3. The check before it keeps the index from going below zero.
// The pointer leads into the alerts' own list, so use it before another alert is shown.
const ScriptedAlerts::Dialog* OldestOpenAlert(const ScriptedAlerts& alerts) {
    const int open = alerts.openCount();
    if (open <= 0 || static_cast<size_t>(open) > alerts.shown.size()) return nullptr;
    return &alerts.shown[alerts.shown.size() - static_cast<size_t>(open)];
}

// The title's state alone does not settle it: a dialog, a reward window or an active game may be
// over the menu, and the menu's own screen must be visible. That screen is found by its object
// path, so renaming either object makes this false for good.
bool AtMainMenu() {
    TitleManager* title = LiveSingleton<TitleManager>();
    if (!title || title->state != MenuState::Main || ShownDialog() || RewardShown()) return false;
    if (GameManager* gm = LiveManager(); gm && GameState::i()->GameActive) return false;
    GameObject* main = GameObject::Find("3D Menus/Main");
    UIScreen* screen = main ? main->GetComponent<UIScreen>() : nullptr;
    return screen && screen->Visible();
}

// The parts are added in a fixed order and each is left out when it does not apply, so two
// signatures are equal only when the same parts stand in both.
std::string Signature() {
    std::string sig;
    if (SceneData* scene = SceneManager::Get().GetActiveScene()) sig += scene->name;
    std::vector<std::string> screens;
    for (UIScreen* s : FindObjectsOfType<UIScreen>())
        if (s->Visible()) screens.push_back(s->gameObject()->name());
    std::sort(screens.begin(), screens.end());
    // unique drops equal neighbours only, so the sort has to come first. Several visible screens
    // of one name then count as one.
    screens.erase(std::unique(screens.begin(), screens.end()), screens.end());
    for (const std::string& s : screens) sig += " | " + s;
    if (EndScreenShown()) sig += " | end screen";
    TitleManager* title = LiveSingleton<TitleManager>();
    if (title) sig += " | title " + NameOf(title->state);
    if (GameManager* gm = LiveManager()) {
        sig += " | game " + NameOf(GameState::i()->GameType);
        // The first phase that fits wins: a game both active and paused reads "paused", and one
        // that is ending reads "over" whatever else holds.
        if (gm->endingGame || EndScreenShown())
            sig += " over";
        else if (gm->Paused())
            sig += " paused";
        else if (GameState::i()->GameActive)
            sig += " on";
        else
            sig += " starting";
    }
    if (Dialog* d = ShownDialog()) sig += " | dialog \"" + TitleOf(d) + "\"";
    if (RewardShown()) sig += " | reward";
    // Only the scripted alerts keep a list to read; with another alert service the signature has
    // no alert part.
    if (auto* alerts = dynamic_cast<ScriptedAlerts*>(&Services::Get().alerts()))
        if (const ScriptedAlerts::Dialog* alert = OldestOpenAlert(*alerts)) sig += " | alert \"" + alert->title + "\"";
    return sig;
}

// Renderers give a line with their path alone, so their movement does not show here; clickable
// buttons add position and size. Sorting makes the text independent of the order in which objects
// are found.
std::string Shown() {
    std::vector<std::string> lines;
    for (Renderer* r : FindObjectsOfType<Renderer>())
        if (r->enabled()) lines.push_back(PathOf(r->transform()));
    for (UIButton* b : ClickableButtons()) {
        const Vector3 p = b->transform()->position(), k = b->transform()->lossyScale();
        // A tenth of a unit: the menus' idle sway moves less, a press's bounce more.
        std::ostringstream out;
        // With fixed, this is one digit after the point: 2.31 and 2.34 both print 2.3, while 2.46
        // prints 2.5.
        out.precision(1);
        out << std::fixed << PathOf(b->transform()) << " at " << p.x << "," << p.y << "," << p.z << " size " << k.x << ","
            << k.y;
        lines.push_back(out.str());
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

std::string Court() {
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
        // Cuts after the first space: "Name (Bot 1)" gives "(Bot 1)". With no space, find returns
        // npos, adding 1 wraps to 0 and the whole name is kept.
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
}

// Whereabouts, behind, atMainMenu and inGame take no part. A new field counts only once it is
// added here by hand. The lists are compared in order, so whoever fills buttons and players must
// keep their order stable.
bool CrawlSnapshot::SameToAPlayer(const CrawlSnapshot& o) const {
    return signature == o.signature && buttons == o.buttons && texts == o.texts && camera == o.camera && coins == o.coins &&
           selection == o.selection && unlocked == o.unlocked && saved == o.saved && pagesOpened == o.pagesOpened &&
           boardsShown == o.boardsShown && players == o.players && shown == o.shown;
}

// Compares behind instead of signature, because a panel's opening or closing changes the signature
// by itself.
bool CrawlSnapshot::SameBehind(const CrawlSnapshot& o) const {
    return behind == o.behind && coins == o.coins && selection == o.selection && unlocked == o.unlocked;
}

// Climbs from the button through its parents, so it may sit at any depth below a panel. A button
// no click can reach is null here, the loop does not start and the answer is false.
bool CrawlModal::Holds(const std::string& buttonPath) const {
    UIButton* b = ButtonAt(buttonPath);
    for (Transform* t = b ? b->transform() : nullptr; t; t = t->parent())
        for (const Ref<GameObject>& root : roots)
            if (root.get() == t->gameObject()) return true;
    return false;
}

// A dialog and the reward window can be up together and then give two roots. When the dialog
// manager is visible but neither of its panels is, up can be true with no roots, and Holds is
// false for every button.
CrawlModal CrawlModal::Now() {
    CrawlModal m;
    DialogManager* dialogs = LiveSingleton<DialogManager>();
    m.up = (dialogs && dialogs->Visible()) || RewardShown();
    if (Dialog* d = ShownDialog()) m.roots.push_back(Ref<GameObject>(d->gameObject()));
    if (RewardShown()) m.roots.push_back(Ref<GameObject>(LiveSingleton<RewardScreen>()->gameObject()));
    return m;
}

}  // namespace cs::test
