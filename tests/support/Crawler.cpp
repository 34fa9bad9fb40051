#include "support/Crawler.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <random>
#include <sstream>

#include "menus/BallsScreen.h"
#include "menus/DunkScreen.h"
#include "menus/EndGameScreen.h"
#include "menus/FloatingBall.h"
#include "menus/FloatingShoe.h"
#include "menus/FloatingTeam.h"
#include "menus/MenuState.h"
#include "menus/RewardScreen.h"
#include "menus/ShoesScreen.h"
#include "menus/TeamsScreen.h"
#include "menus/TitleManager.h"
#include "menus/CurrencyManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/Tutorial.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/MemoryRooms.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/Services.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/BallRack.h"
#include "simulation/Cone.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"
#include "support/ObjectPath.h"
#include "support/Pointer.h"
#include "support/TitlePan.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIScreen.h"

namespace cs::test {

namespace {

template <class E>
std::string NameOf(E value) {
    for (const auto& entry : EnumNames<E>::values)
        if (entry.value == value) return entry.name;
    return std::to_string(static_cast<int>(value));
}

std::string LastName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// The game manager that runs a game now (an inactive one left from an earlier game is none).
GameManager* LiveManager() { return FindObjectOfType<GameManager>(); }

bool Live(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }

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
        if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(Screen::width) ||
            p.y > static_cast<float>(Screen::height))
            continue;
        RaycastHit hit;
        const int mask = static_cast<int>(1u << static_cast<unsigned>(b->gameObject()->layer() & 31));
        if (!Physics::Raycast(camera->ScreenPointToRay({p.x, p.y, 0.0f}), hit, Mathf::Infinity, mask)) continue;
        if (!hit.transform() || hit.transform()->gameObject() != b->gameObject()) continue;
        out.push_back(b);
    }
    return out;
}

UIButton* ButtonAt(const std::string& path) {
    for (UIButton* b : ClickableButtons())
        if (PathOf(b->transform()) == path) return b;
    return nullptr;
}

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
    if (TeamsScreen* s = LiveSingleton<TeamsScreen>(); s && s->Visible() && s->selectedTeam)
        return "team:" + std::to_string(s->selectedTeam->teamNum);
    if (BallsScreen* s = LiveSingleton<BallsScreen>(); s && s->Visible() && s->selectedBall)
        return "ball:" + std::to_string(s->selectedBall->ballNum);
    if (ShoesScreen* s = LiveSingleton<ShoesScreen>(); s && s->Visible() && s->selectedShoes)
        return "shoes:" + std::to_string(s->selectedShoes->shoeNum);
    if (DunkScreen* s = LiveSingleton<DunkScreen>(); s && s->Visible()) return "dunk:" + std::to_string(s->selectedDunkID);
    return {};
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

int Coins() {
    CurrencyManager* coins = OptionalSingleton<CurrencyManager>();
    return coins ? coins->Amount() : -1;
}

/// The price a purchase question names ("... for 1,000 coins?"), or -1.
int PriceIn(const std::string& body) {
    const size_t end = body.rfind(" coins?");
    if (end == std::string::npos) return -1;
    size_t start = body.rfind(' ', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    std::string digits;
    for (size_t i = start; i < end; ++i)
        if (std::isdigit(static_cast<unsigned char>(body[i]))) digits += body[i];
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
        const auto when = std::filesystem::last_write_time(PlayerPrefs::FilePath() + suffix, ignored);
        out += std::to_string(when.time_since_epoch().count()) + " ";
    }
    return out;
}

bool InPlay() {
    GameManager* gm = LiveManager();
    return gm && GameState::i()->GameActive && !gm->Paused() && !gm->endingGame && !EndScreenShown();
}

}  // namespace

std::string CrawlAction::Name() const {
    switch (kind) {
        case Kind::Click: return "click " + button;
        case Kind::Back: return "back";
        case Kind::Tab: return "tab";
        case Kind::Enter: return "enter";
        case Kind::PlayOn: return "play on";
    }
    return {};
}

CrawlAction CrawlAction::Parse(const std::string& name) {
    CrawlAction a;
    if (name.rfind("click ", 0) == 0) {
        a.button = name.substr(6);
    } else if (name == "back") {
        a.kind = Kind::Back;
    } else if (name == "tab") {
        a.kind = Kind::Tab;
    } else if (name == "enter") {
        a.kind = Kind::Enter;
    } else {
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
    std::vector<std::string> buttons;
    std::string texts;
    std::string camera;
    int coins = -1;
    std::string selection;
    std::set<std::string> unlocked;
    std::string saved;
    size_t pagesOpened = 0;
    /// The players on the court.
    std::vector<std::string> players;
    bool atMainMenu = false;
    /// A game runs or is over and still on screen.
    bool inGame = false;

    bool SameToAPlayer(const Snapshot& o) const {
        return signature == o.signature && buttons == o.buttons && texts == o.texts && camera == o.camera &&
               coins == o.coins && selection == o.selection && unlocked == o.unlocked && saved == o.saved &&
               pagesOpened == o.pagesOpened && players == o.players;
    }
    bool SameBehind(const Snapshot& o) const {
        return behind == o.behind && coins == o.coins && selection == o.selection && unlocked == o.unlocked;
    }
};

/// The modal panels up: a dialog, the reward window.
struct Crawler::Modal {
    bool up = false;
    std::vector<Ref<GameObject>> roots;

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
    int coins = -1;
    std::set<std::string> unlocked;
};

Crawler::Crawler(uint32_t seed) : seed_(seed) {}

Crawler::~Crawler() {
    if (world_ && finger_) world_->In([&] {
        finger_.reset();
        newGame_.reset();
    });
    world_.reset();
    emptyRoom_.reset();
}

bool Crawler::Open() {
    if (world_ && finger_) world_->In([&] {
        finger_.reset();
        newGame_.reset();
    });
    world_.reset();
    emptyRoom_.reset();
    sandbox_.reset();
    sandbox_ = std::make_unique<PrefsSandbox>();
    world_ = std::make_unique<TestWorld>(ContentDir(), seed_);
    world_->In([&] {
        auto pages = std::make_unique<RecordingUrlOpener>();
        pages_ = pages.get();
        Services::Get().SetUrlOpener(std::move(pages));
        // Online games find a room service with nobody else in it (no server needed on the machine).
        auto [mine, nobody] = MemoryRooms::CreatePair();
        emptyRoom_ = std::move(nobody);
        Services::Get().SetRooms(std::move(mine));
    });
    finger_ = std::make_unique<RobotFinger>();
    newGame_ = world_->In([&] {
        return std::make_unique<Subscription>(GameManager::newGameEvent, [this](GameType) { playedWithoutBall_ = 0.0f; });
    });
    playedWithoutBall_ = 0.0f;
    path_.clear();
    question_.reset();
    logSeen_ = 0;
    if (saved) world_->In(saved);
    if (!OpenTitleScene(*world_)) return false;
    world_->StepSeconds(0.5f);
    CheckLog();
    cleanCourt_ = Court();
    const bool ok = AtMainMenu();
    Record("", {CrawlAction::Kind::PlayOn, ""}, Signature());
    return ok;
}

std::vector<CrawlAction> Crawler::Actions() {
    return world_->In([&] {
        std::vector<CrawlAction> out;
        for (UIButton* b : ClickableButtons()) out.push_back({CrawlAction::Kind::Click, PathOf(b->transform())});
        out.push_back({CrawlAction::Kind::Back, ""});
        out.push_back({CrawlAction::Kind::Tab, ""});
        out.push_back({CrawlAction::Kind::Enter, ""});
        GameManager* gm = LiveManager();
        if ((gm && !gm->Paused() && !gm->endingGame && !EndScreenShown()) || RewardShown())
            out.push_back({CrawlAction::Kind::PlayOn, ""});
        return out;
    });
}

std::string Crawler::Signature() {
    return world_->In([&] {
        std::string sig;
        if (SceneData* scene = SceneManager::Get().GetActiveScene()) sig += scene->name;
        std::vector<std::string> screens;
        for (UIScreen* s : FindObjectsOfType<UIScreen>())
            if (s->Visible()) screens.push_back(s->gameObject()->name());
        std::sort(screens.begin(), screens.end());
        screens.erase(std::unique(screens.begin(), screens.end()), screens.end());
        for (const std::string& s : screens) sig += " | " + s;
        if (EndScreenShown()) sig += " | end screen";
        TitleManager* title = LiveSingleton<TitleManager>();
        if (title) sig += " | title " + NameOf(title->state);
        if (GameManager* gm = LiveManager()) {
            sig += " | game " + NameOf(GameState::i()->GameType);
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
    });
    s.atMainMenu = AtMainMenu();
    return s;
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

std::string Crawler::Court() {
    return world_->In([&] {
        int hotspots = 0, cones = 0, balls = 0;
        for (Hotspot* h : FindObjectsOfType<Hotspot>())
            if (h->Alive()) ++hotspots;
        for (Cone* c : FindObjectsOfType<Cone>())
            if (c->isActiveAndEnabled()) ++cones;
        for (Ball* b : FindObjectsOfType<Ball>())
            if (!b->GetComponentInParent<BallRack>()) ++balls;
        std::string out = "hotspots " + std::to_string(hotspots) + ", cones " + std::to_string(cones) +
                          ", balls outside the racks " + std::to_string(balls);
        if (EndScreenShown()) out += ", the end screen";
        if (UIManager* ui = LiveSingleton<UIManager>(); ui && ui->visible) out += ", the game's HUD";
        if (Controller* c = LiveSingleton<Controller>(); c && c->Visible()) out += ", the controls";
        return out;
    });
}

void Crawler::Settle() {
    world_->StepSeconds(1.2f);
    // The title launching again after a game shows no menu until its camera has come round.
    world_->StepUntil([] {
        if (!LiveSingleton<TitleManager>() || LiveManager() || ShownDialog() || RewardShown()) return true;
        for (UIScreen* s : FindObjectsOfType<UIScreen>()) {
            const std::string path = PathOf(s->transform());
            if (s->Visible() && (path.rfind("3D Menus/", 0) == 0 || path.rfind("Menus/", 0) == 0)) return true;
        }
        return false;
    }, 4.0f);
    // A game's start and end run on by themselves (the countdown; the last shot, the score, the level
    // bar) up to the next thing a player can press.
    auto next = [] {
        GameManager* gm = LiveManager();
        if (!gm || (GameState::i()->GameActive && !gm->endingGame) || gm->Paused() || ShownDialog() || RewardShown() ||
            TipWaiting())
            return true;
        // The pause button stays a moment after the last whistle; the end's own screens come later.
        for (UIButton* b : ClickableButtons())
            if (!gm->endingGame || PathOf(b->transform()).rfind("HUD/", 0) != 0) return true;
        return false;
    };
    if (world_->In(next)) return;
    world_->StepUntil(next, 15.0f);
    world_->StepSeconds(0.4f);  // a button listens a moment after it shows
}

void Crawler::Click(const std::string& button, bool& heard) {
    world_->In([&] {
        UIButton* b = ButtonAt(button);
        if (!b) return;
        const Vector3 p = b->RaycastCamera()->WorldToScreenPoint(b->transform()->position());
        const Vector2 at{p.x, p.y};
        Pointer::Press(at);
        world_->Step(2);
        Pointer::Release(at);
        world_->Step(1);
        for (AudioSource* a : FindObjectsOfType<AudioSource>())
            if (a->isPlaying() && a->time() < 0.1f && !a->loop) heard = true;
    });
    Settle();
}

void Crawler::Key(int key) {
    const KeyCode code = static_cast<KeyCode>(key);
    world_->Key(code, true);
    world_->Step();
    world_->Key(code, false);
    world_->Step();
    Settle();
}

void Crawler::PlayOn() {
    const float dt = world_->frameDelta;
    float active = 0.0f;
    bool held = false, controls = false;
    std::string type;
    world_->In([&] {
        const int frames = static_cast<int>(limits.playOnSeconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            GameManager* gm = LiveManager();
            const bool reward = RewardShown();
            if (!reward && (!gm || gm->Paused() || EndScreenShown() || gm->endingGame || ShownDialog())) break;
            finger_->Step();
            world_->Step();
            if (!InPlay() || TipWaiting()) continue;
            active += dt;
            type = NameOf(GameState::i()->GameType);
            Player* main = GameState::i()->MainPlayer().get();
            if (main && main->HoldingBall()) held = true;
            if (Controller* c = LiveSingleton<Controller>(); c && c->Visible()) controls = true;
        }
        finger_->LiftAll();
        world_->Step(2);
    });
    // A game on and not paused is playable: the controls show and the main player gets a ball.
    if (active >= 3.0f && !controls)
        Fail("a game on is playable", type + ": no controls shown in " + std::to_string(static_cast<int>(active)) + " s of play");
    // Over every stretch of play of one game (a tutorial teaches the stick before it hands a ball).
    playedWithoutBall_ = held ? 0.0f : playedWithoutBall_ + active;
    if (playedWithoutBall_ >= kBallWithin)
        Fail("a game on is playable",
             type + ": the main player held no ball in " + std::to_string(static_cast<int>(playedWithoutBall_)) +
                 " s of play",
             "no ball " + type);
    Settle();
}

void Crawler::Fail(const std::string& invariant, const std::string& detail, const std::string& subject) {
    if (!reported_.insert(invariant + "|" + (subject.empty() ? detail : subject)).second) return;
    failures_.push_back({invariant, detail, path_});
}

void Crawler::CheckLog() {
    const auto& lines = world_->log().lines();
    for (; logSeen_ < lines.size(); ++logSeen_) {
        const auto& line = lines[logSeen_];
        const bool listed = line.text.find("Couldn't find") != std::string::npos ||
                            line.text.find("has no receiver") != std::string::npos ||
                            line.text.find("exactly one") != std::string::npos;
        if (line.level != LogLevel::Info || listed) Fail("no error line in the log", line.text);
    }
}

void Crawler::CheckPlayable() {
    world_->In([&] {
        // The tutorial brings its controls in itself, one lesson after another.
        if (!InPlay() || ShownDialog() || TipWaiting() || GameState::TutorialGame()) return;
        Controller* c = LiveSingleton<Controller>();
        if (!c || !c->Visible())
            Fail("a game on is playable", NameOf(GameState::i()->GameType) + ": the game is on and no controls show");
    });
}

void Crawler::CheckTitleCourt(const Snapshot& before, const Snapshot& after) {
    if (!before.inGame || !after.atMainMenu) return;
    const std::string court = Court();
    if (court != cleanCourt_)
        Fail("nothing of a game left on the title court", "left: " + court + " (a fresh title: " + cleanCourt_ + ")",
             "court");
}

void Crawler::Record(const std::string& from, const CrawlAction& action, const std::string& to) {
    if (!states_.count(to)) states_[to] = {path_, states_.size()};
    if (!from.empty()) edges_.insert({from, {action.Name(), to}});
}

std::string Crawler::Do(const CrawlAction& action) {
    const Snapshot before = Snap();
    const Modal modal = ModalUp();
    const bool inModal = action.kind == CrawlAction::Kind::Click && modal.up && world_->In([&] { return modal.Holds(action.button); });
    bool heard = false;
    path_.push_back(action.Name());
    switch (action.kind) {
        case CrawlAction::Kind::Click: Click(action.button, heard); break;
        case CrawlAction::Kind::Back: Key(static_cast<int>(KeyCode::Escape)); break;
        case CrawlAction::Kind::Tab: Key(static_cast<int>(KeyCode::Tab)); break;
        case CrawlAction::Kind::Enter: Key(static_cast<int>(KeyCode::Return)); break;
        case CrawlAction::Kind::PlayOn: PlayOn(); break;
    }
    const Snapshot after = Snap();
    checks_ += 7;
    CheckLog();
    if (action.kind == CrawlAction::Kind::Click) {
        // A shown, enabled button does something a player sees or hears.
        if (!modal.up && !heard && before.SameToAPlayer(after)) Fail("no dead button", action.button + " changes nothing", action.button);
        // While a modal panel is up a click outside its own buttons moves nothing behind it.
        if (modal.up && !inModal && !before.SameBehind(after))
            Fail("modal means modal", action.button + " acted behind the panel: \"" + before.behind + "\" coins " +
                                          std::to_string(before.coins) + " " + before.selection + " -> \"" +
                                          after.behind + "\" coins " + std::to_string(after.coins) + " " +
                                          after.selection,
                 before.signature);
    }
    // A purchase takes the price of, and unlocks, exactly what its question named.
    if (question_ && inModal && LastName(action.button) == "Button 1") {
        // Items of the named item's kind only: a team brings its players' shoes along.
        const std::string kind = question_->item.substr(0, question_->item.find(':') + 1);
        std::vector<std::string> gained;
        for (const std::string& u : after.unlocked)
            if (!question_->unlocked.count(u) && u.rfind(kind, 0) == 0) gained.push_back(u);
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
        Dialog* d = ShownDialog();
        const std::string body = BodyOf(d);
        if (!d) {
            question_.reset();
        } else if (!question_ && body.rfind("Would you like to", 0) == 0 && PriceIn(body) >= 0) {
            question_ = std::make_unique<Question>(Question{body, SelectedItem(), PriceIn(body), Coins(), Unlocked()});
        }
    });
    CheckPlayable();
    CheckTitleCourt(before, after);
    Record(before.signature, action, after.signature);
    return after.signature;
}

bool Crawler::Replay(const std::vector<std::string>& path) {
    if (!Open()) return false;
    for (const std::string& step : path) {
        const std::vector<CrawlAction> actions = Actions();
        auto it = std::find_if(actions.begin(), actions.end(), [&](const CrawlAction& a) { return a.Name() == step; });
        if (it == actions.end()) return false;
        Do(*it);
    }
    return true;
}

bool Crawler::FindWayHome() {
    static const char* const kWaysBack[] = {"quit", "done", "back", "continue", "no thanks", "cancel",
                                            "close", "ok", "menu", "home", "skip", "next", "pause"};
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

void Crawler::ExploreBreadthFirst(int depth, int maxStates) {
    if (!Open()) {
        Fail("no dead end", "the game did not open on the title's main menu");
        return;
    }
    std::map<std::string, std::vector<std::string>> found{{Signature(), {}}};
    std::deque<std::string> queue{Signature()};
    while (!queue.empty() && static_cast<int>(found.size()) < maxStates) {
        const std::vector<std::string> base = found[queue.front()];
        queue.pop_front();
        if (static_cast<int>(base.size()) >= depth) continue;
        if (!Replay(base)) continue;
        const std::vector<CrawlAction> actions = Actions();
        for (size_t i = 0; i < actions.size(); ++i) {
            if (i > 0 && !Replay(base)) break;
            const std::string to = Do(actions[i]);
            if (found.count(to)) continue;
            found[to] = path_;
            queue.push_back(to);
            FindWayHome();
        }
    }
}

void Crawler::RandomWalk(uint32_t seed, int steps) {
    if (!Open()) return;
    std::mt19937 pick(seed);
    for (int i = 0; i < steps; ++i) {
        const std::vector<CrawlAction> actions = Actions();
        Do(actions[std::uniform_int_distribution<size_t>(0, actions.size() - 1)(pick)]);
    }
}

void Crawler::WriteGraph(const std::filesystem::path& folder, const std::string& name) const {
    std::ofstream dot(folder / (name + ".dot"));
    dot << "digraph journeys {\n  node [shape=box, fontsize=10];\n";
    auto quoted = [](std::string text) {
        std::string out;
        for (char c : text) out += c == '"' ? std::string("\\\"") : std::string(1, c);
        return out;
    };
    for (const auto& [sig, info] : states_) dot << "  s" << info.order << " [label=\"" << quoted(sig) << "\"];\n";
    for (const auto& [from, rest] : edges_) {
        const auto a = states_.find(from), b = states_.find(rest.second);
        if (a == states_.end() || b == states_.end()) continue;
        dot << "  s" << a->second.order << " -> s" << b->second.order << " [label=\"" << quoted(rest.first) << "\"];\n";
    }
    dot << "}\n";
    std::ofstream summary(folder / (name + ".txt"));
    summary << "states " << states_.size() << "\nactions " << edges_.size() << "\ninvariants checked " << checks_
            << "\nfailures " << failures_.size() << "\n";
    for (const CrawlFailure& f : failures_) summary << "\n" << f.Text() << "\n";
}

std::string Crawler::Report() const {
    std::string out;
    for (const CrawlFailure& f : failures_) out += f.Text() + "\n";
    return out;
}

}  // namespace cs::test
