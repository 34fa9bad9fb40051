#include "support/Crawler.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <random>
#include <sstream>

#include "menus/Playerboard.h"
#include "menus/RewardScreen.h"
#include "menus/UnlockScreen.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/services/MemoryRooms.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/ScriptedAlerts.h"
#include "platform/services/ScriptedSignIn.h"
#include "platform/services/ScriptedLeaderboards.h"
#include "platform/services/Services.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "simulation/OptionalSingleton.h"
#include "support/CrawlVisit.h"
#include "support/ShippedScreens.h"
#include "support/TitlePan.h"
#include "ui/Dialog.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"

namespace cs::test {

std::string CrawlFailure::Text() const {
    std::string out = invariant + ": " + detail + "\n  path from the title:";
    if (path.empty()) out += " (none)";
    for (const std::string& step : path) out += "\n    " + step;
    return out;
}

Crawler::Crawler(uint32_t seed, CrawlProfile profile) : seed_(seed), profile_(profile) {}

Crawler::~Crawler() { Close(); }

void Crawler::Close() {
    if (world_) {
        world_->alongside = nullptr;
        world_->In([&] { newGame_.reset(); });
    }
    hands_.reset();
    opponent_.reset();
    world_.reset();
    emptyRoom_.reset();
}

namespace {

/// The store's unlock panel offers its Unlock button.
bool UnlockOffered() {
    for (UIButton* b : ClickableButtons())
        if (b->GetComponentInParent<UnlockScreen>()) return true;
    return false;
}

/// What the title court holds at a fresh start, seen in a world and a store of its own.
std::string FreshTitleCourt(uint32_t seed) {
    PrefsSandbox sandbox;
    TestWorld fresh(ContentDir(), seed);
    if (!OpenTitleScene(fresh)) return {};
    fresh.StepSeconds(1.2f);
    return fresh.In(Court);
}

}  // namespace

bool Crawler::Open() {
    Close();
    sandbox_.reset();
    ShippedScreens::Get();
    if (!profileFolder_) {
        profileFolder_ = std::make_unique<TempFolder>();
        if (const std::string lacking = SaveProfile(profile_, seed_, profileFolder_->path()); !lacking.empty())
            Fail("the saved player is the one named", ProfileName(profile_) + ": the store holds no " + lacking);
        // A first start shows the title after the tutorial: its court is judged against a fresh one.
        if (profile_ == CrawlProfile::FirstStart) firstStartCourt_ = FreshTitleCourt(seed_);
    }
    sandbox_ = std::make_unique<PrefsSandbox>();
    RestoreProfile(profileFolder_->path());
    path_.clear();
    return Start(profile_ == CrawlProfile::FirstStart);
}

bool Crawler::Start(bool firstStart) {
    world_ = std::make_unique<TestWorld>(ContentDir(), seed_);
    world_->In([&] {
        auto pages = std::make_unique<RecordingUrlOpener>();
        pages_ = pages.get();
        Services::Get().SetUrlOpener(std::move(pages));
        auto boards = std::make_unique<ScriptedLeaderboards>();
        boards_ = boards.get();
        Services::Get().SetLeaderboards(std::move(boards));
        // Online games find a room service with nobody else in it (no server needed on the machine),
        // or the opponent's.
        auto [mine, theirs] = MemoryRooms::CreatePair();
        Services::Get().SetRooms(std::move(mine));
        if (!online) {
            emptyRoom_ = std::move(theirs);
            return;
        }
        auto signIn = std::make_unique<ScriptedSignIn>();
        signIn->player = {"player-id", "Player"};
        signIn->SetSignedIn(true);
        Services::Get().SetSignIn(std::move(signIn));
        auto alerts = std::make_unique<ScriptedAlerts>();
        alerts->autoAnswer = false;
        alerts_ = alerts.get();
        Services::Get().SetAlerts(std::move(alerts));
        opponent_ = std::make_unique<CrawlOpponent>(seed_ + 1000, std::move(theirs));
    });
    hands_ = std::make_unique<CrawlHands>(*world_);
    if (opponent_) {
        if (!opponent_->Open()) return false;
        hands_->PlayOnline(alerts_, opponent_.get());
        world_->alongside = [this] { opponent_->Frame(); };
    }
    newGame_ = world_->In([&] {
        return std::make_unique<Subscription>(GameManager::newGameEvent, [this](GameType) {
            memory_.playedWithoutBall = 0.0f;
            memory_.gameJustStarted = true;
        });
    });
    memory_ = CrawlMemory{};
    lastStepSettled_ = true;
    if (saved) world_->In(saved);
    if (firstStart ? !OpenFirstStart() : !OpenTitleScene(*world_)) return false;
    // The main menu's buttons come in one after another: the first action waits for the last.
    if (!firstStart) world_->StepSeconds(1.2f);
    CrawlJudge log(*this, StepInvariants().front().name);
    ReadTheLog(log);
    memory_.cleanCourt = firstStart ? firstStartCourt_ : world_->In(Court);
    hands_->LearnClickSounds();
    if (planted) world_->In(planted);
    const bool ok = firstStart || AtMainMenu();
    restedAt_ = world_->In(Whereabouts);
    restedSignature_ = Signature();
    NoteReached();
    Record("", {CrawlAction::Kind::PlayOn, ""}, Signature());
    return ok;
}

bool Crawler::OpenFirstStart() {
    if (!world_->Load("Start")) return false;
    // The logo, then the title finds the tutorial unfinished and starts it: up to its first tip.
    return world_->StepUntil([] { return TipWaiting(); }, 40.0f);
}

std::vector<CrawlAction> Crawler::Actions() { return hands_->Offered(); }

std::string Crawler::Signature() {
    return world_->In([&] {
        std::string sig = cs::test::Signature();
        if (storePlaces)
            if (Playerboard* board = LiveSingleton<Playerboard>(); board && board->Visible() && board->subheaderText)
                sig += " | page " + board->subheaderText->text() + (SelectedItem().empty() ? ", nothing chosen" : ", an item chosen") +
                       (UnlockOffered() ? ", unlock offered" : "");
        return sig;
    });
}

bool Crawler::AtMainMenu() { return world_->In([] { return cs::test::AtMainMenu(); }); }

CrawlSnapshot Crawler::Snap() {
    CrawlSnapshot s;
    s.signature = Signature();
    world_->In([&] {
        s.whereabouts = Whereabouts();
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
        s.boardsShown = boards_ ? boards_->shown.size() : 0;
        s.shown = Shown();
        s.atMainMenu = cs::test::AtMainMenu();
    });
    NoteReached();
    return s;
}

void Crawler::NoteReached() {
    world_->In([&] {
        const SceneData* scene = SceneManager::Get().GetActiveScene();
        const std::string sceneName = scene ? scene->name : "";
        for (UIButton* b : ClickableButtons())
            if (const ShippedScreens::Screen* screen = ShippedScreens::Get().Owner(sceneName, PathOf(b->transform())))
                reached_.try_emplace(screen->Name(), path_);
        // A screen that shows with none of its buttons on offer (the title's missions card) is reached too.
        static const std::set<std::string> shipped = [] {
            std::set<std::string> names;
            for (const ShippedScreens::Screen& screen : ShippedScreens::Get().screens()) names.insert(screen.Name());
            return names;
        }();
        const auto reachedIfShipped = [&](const std::string& path) {
            std::string name = sceneName + ": " + path;
            for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
            if (shipped.count(name)) reached_.try_emplace(name, path_);
        };
        for (UIScreen* screen : FindObjectsOfType<UIScreen>())
            if (screen->Visible()) reachedIfShipped(PathOf(screen->transform()));
        if (Dialog* d = ShownDialog()) {
            dialogsSeen_.insert(TitleOf(d));
            reachedIfShipped(d->gameObject()->name());  // a dialog by its template's name
        }
    });
}

void Crawler::Fail(const std::string& invariant, const std::string& detail, const std::string& subject) {
    if (!reported_.insert(invariant + "|" + (subject.empty() ? detail : subject)).second) return;
    failures_.push_back({invariant, detail, path_});
}

void Crawler::Judge(const CrawlStep& step) {
    for (const CrawlInvariant& invariant : StepInvariants()) {
        CrawlJudge judge(*this, invariant.name);
        invariant.check(judge, step);
    }
}

void Crawler::Record(const std::string& from, const CrawlAction& action, const std::string& to) {
    if (!states_.count(to)) states_[to] = {path_, states_.size()};
    if (!from.empty()) edges_.insert({from, {action.Name(), to}});
}

std::string Crawler::Do(const CrawlAction& action) {
    ++stepsDone_;
    CrawlStep step;
    step.action = action;
    step.before = Snap();
    world_->In([&] {
        step.modal = CrawlModal::Now();
        step.inModal = step.Click() && step.modal.up && step.modal.Holds(action.button);
        step.chosen = step.Click() && ChosenTile(action.button);
    });
    path_.push_back(action.Name());
    if (action.kind == CrawlAction::Kind::PlayOn) memory_.gameJustStarted = false;
    step.deed = hands_->Do(action, limits.playOnSeconds);
    step.after = Snap();
    world_->In([&] {
        step.quit = AppEvents::quitRequested;
        AppEvents::quitRequested = false;
    });
    step.fromRest = lastStepSettled_;
    step.restedAt = restedAt_;
    step.restedSignature = restedSignature_;
    Judge(step);
    lastStepSettled_ = action.Settled();
    if (lastStepSettled_) {
        restedAt_ = step.after.whereabouts;
        restedSignature_ = step.after.signature;
    }
    Record(step.before.signature, action, step.after.signature);
    return step.after.signature;
}

bool Crawler::Replay(const std::vector<std::string>& path) {
    if (!Open()) return false;
    for (const std::string& step : path) {
        const CrawlAction wanted = CrawlAction::Parse(step);
        CrawlAction settled = wanted;
        settled.after = -1.0f;
        const std::vector<CrawlAction> actions = Actions();
        auto it = std::find_if(actions.begin(), actions.end(), [&](const CrawlAction& a) { return a.Name() == settled.Name(); });
        if (it == actions.end()) return false;
        Do(wanted);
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
    Fail(kNoDeadEnd, "no way back to the main menu within " + std::to_string(limits.wayHomeSteps) +
                            " steps; stuck at \"" + Signature() + "\"");
    return false;
}

void Crawler::ExploreBreadthFirst(int depth, int maxStates, bool probeTransitions, int maxProbes,
                                  const std::vector<std::string>& start,
                                  const std::function<bool(const std::string&)>& expandOnly) {
    if (!Replay(start)) {
        Fail(kNoDeadEnd, "the game did not open where the crawl starts");
        return;
    }
    std::map<std::string, std::vector<std::string>> found{{Signature(), start}};
    std::deque<std::string> queue{Signature()};
    while (!queue.empty() && static_cast<int>(found.size()) < maxStates) {
        const std::vector<std::string> base = found[queue.front()];
        const bool within = !expandOnly || expandOnly(queue.front());
        queue.pop_front();
        if (!within || static_cast<int>(base.size() - start.size()) >= depth) continue;
        if (!Replay(base)) continue;
        const std::string from = Signature();
        const std::vector<CrawlAction> actions = Actions();
        std::vector<std::pair<CrawlAction, std::string>> changes;
        for (size_t i = 0; i < actions.size(); ++i) {
            if (i > 0 && !Replay(base)) break;
            const std::string to = Do(actions[i]);
            if (to != from && actions[i].kind != CrawlAction::Kind::PlayOn) changes.push_back({actions[i], to});
            if (found.count(to)) continue;
            found[to] = path_;
            queue.push_back(to);
            FindWayHome();
        }
        if (!probeTransitions) continue;
        for (const auto& [action, to] : changes)
            if (static_cast<int>(probed_.size()) < maxProbes && probed_.insert({from, to}).second)
                ProbeTransition(base, action);
    }
}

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

void Crawler::RandomWalk(uint32_t seed, int steps) {
    if (!Open()) return;
    std::mt19937 pick(seed);
    for (int i = 0; i < steps; ++i) {
        const std::vector<CrawlAction> actions = Actions();
        Do(actions[std::uniform_int_distribution<size_t>(0, actions.size() - 1)(pick)]);
    }
}

namespace {

/// What a guided walk knows: what it tried and pressed, what each state offered, where each action
/// taken from a state led, and the presses it made inside each screen change.
struct WalkMemory {
    std::set<std::pair<std::string, std::string>> tried;
    std::set<std::string> pressed;
    std::map<std::string, std::vector<std::string>> offered;
    std::map<std::string, std::map<std::string, std::string>> led;
    std::map<std::pair<std::string, std::string>, int> probes;

    std::vector<std::string> Untried(const std::string& state) {
        std::vector<std::string> out;
        for (const std::string& name : offered[state])
            if (!tried.count({state, name}) && name != "tab" && name != "enter") out.push_back(name);
        return out;
    }
    bool Novel(const std::string& name) const { return name.rfind("click ", 0) == 0 && !pressed.count(name); }
    /// The opponent leaving is tried once at every place of an online match.
    bool NovelHere(const std::string& state, const std::string& name) const {
        return Novel(name) || (name == "the opponent leaves" && !tried.count({state, name}));
    }
    bool AnyNovel(const std::string& state) {
        const std::vector<std::string> left = Untried(state);
        return std::any_of(left.begin(), left.end(), [&](const std::string& name) { return NovelHere(state, name); });
    }
    /// The action is known to change the screen, and nothing was pressed inside that change yet.
    bool ProbePending(const std::string& state, const std::string& name) {
        const auto to = led[state].find(name);
        return to != led[state].end() && to->second != state && name != "play on" && !probes.count({state, name});
    }
    std::vector<std::string> PendingHere(const std::string& state) {
        std::vector<std::string> out;
        for (const std::string& name : offered[state])
            if (ProbePending(state, name)) out.push_back(name);
        return out;
    }
    /// The first step of the shortest known way to a state where the goal holds.
    std::string WayTo(const std::string& from, const std::function<bool(const std::string&)>& goal) {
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
    }
};

}  // namespace

bool Crawler::PressInsideTheChange(const CrawlAction& action, int probe) {
    switch (probe) {
        case 0:
        case 3: {
            CrawlAction early = action;
            early.after = kTransitionMoments[probe == 0 ? 0 : 1];
            Do(early);
            Do({CrawlAction::Kind::Back, ""});
            return true;
        }
        case 1:
        case 2: {
            if (action.kind != CrawlAction::Kind::Click) return false;
            CrawlAction twice = action;
            twice.twice = true;
            twice.framesApart = probe == 1 ? 0 : kFramesApart;
            Do(twice);
            return true;
        }
        default: return false;
    }
}

void Crawler::GuidedWalk(uint32_t seed, int steps, const std::vector<std::string>& start) {
    if (!Open()) return;
    for (const std::string& step : start) Do(CrawlAction::Parse(step));
    std::mt19937 pick(seed);
    WalkMemory m;
    const auto stopped = [&] {
        return !stopAt.empty() && std::any_of(failures_.begin(), failures_.end(),
                                              [&](const CrawlFailure& f) { return f.invariant == stopAt; });
    };
    for (const size_t end = stepsDone_ + static_cast<size_t>(steps); stepsDone_ < end && !stopped();) {
        const std::string here = Signature();
        const std::vector<CrawlAction> actions = Actions();
        m.offered[here].clear();
        for (const CrawlAction& a : actions)
            if (!keepTo || keepTo(a)) m.offered[here].push_back(a.Name());
        // A game with an end of its own plays on; an online match being set up is waited for.
        const bool playable = world_->In([&] {
            return (InPlay() && GameState::i()->GameType != GameType::Practice && !TipWaiting()) ||
                   (online && SettingUpAMatch());
        });
        // A game with an end of its own is played on to it; otherwise a button never pressed yet here,
        // a screen change not yet pressed inside, a button never pressed on the way to the nearest
        // state that has one, a change not yet pressed inside on the way to one, then anything not
        // tried here or on the way to where something is left, then anything.
        std::vector<std::string> choice;
        if (playable && std::uniform_int_distribution<int>(0, 9)(pick) > 0) choice = {"play on"};
        if (choice.empty())
            for (const std::string& name : m.Untried(here))
                if (m.NovelHere(here, name)) choice.push_back(name);
        if (choice.empty()) choice = m.PendingHere(here);
        if (choice.empty())
            if (std::string step = m.WayTo(here, [&](const std::string& s) { return m.AnyNovel(s); }); !step.empty())
                choice = {step};
        if (choice.empty())
            if (std::string step = m.WayTo(here, [&](const std::string& s) { return !m.PendingHere(s).empty(); });
                !step.empty())
                choice = {step};
        if (choice.empty()) choice = m.Untried(here);
        if (choice.empty())
            if (std::string step = m.WayTo(here, [&](const std::string& s) { return !m.Untried(s).empty(); }); !step.empty())
                choice = {step};
        // Nothing left to try within reach: the ways back a player has, to the main menu.
        if (choice.empty() && !AtMainMenu()) {
            // A dead end is reported; the walk goes on from a fresh start.
            if (!FindWayHome() && !Open()) return;
            continue;
        }
        if (choice.empty()) choice = m.offered[here];
        const std::string name = choice[std::uniform_int_distribution<size_t>(0, choice.size() - 1)(pick)];
        CrawlAction chosen = CrawlAction::Parse(name);
        m.tried.insert({here, name});
        if (chosen.kind == CrawlAction::Kind::Click) m.pressed.insert(name);
        // A known screen change is pressed inside: the back key, a double press, the back key later.
        const auto change = m.led[here].find(name);
        if (change != m.led[here].end() && change->second != here && chosen.kind != CrawlAction::Kind::PlayOn) {
            int& probe = m.probes[{here, name}];
            bool pressedInside = false;
            while (!pressedInside && probe < kProbesPerChange) pressedInside = PressInsideTheChange(chosen, probe++);
            if (pressedInside) continue;
        }
        // At a share of the steps the next one comes inside the transition the step starts.
        const bool early = chosen.kind != CrawlAction::Kind::PlayOn && std::uniform_int_distribution<int>(0, 3)(pick) == 0;
        if (early)
            chosen.after = kTransitionMoments[std::uniform_int_distribution<size_t>(0, std::size(kTransitionMoments) - 1)(pick)];
        const std::string to = Do(chosen);
        if (!early) {
            m.led[here][name] = to;
            continue;
        }
        std::vector<CrawlAction> probes;
        for (const CrawlAction& a : Actions())
            if ((a.kind == CrawlAction::Kind::Click || a.kind == CrawlAction::Kind::Back) && (!keepTo || keepTo(a)))
                probes.push_back(a);
        if (!probes.empty()) Do(probes[std::uniform_int_distribution<size_t>(0, probes.size() - 1)(pick)]);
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
    summary << "states " << states_.size() << "\nactions " << edges_.size() << "\nchecks " << ChecksRun() << "\n";
    for (const auto& [invariant, count] : checks_) summary << "  " << invariant << ": " << count << "\n";
    summary << "failures " << failures_.size() << "\n";
    for (const std::string& entry : visits_.setAsideSeen) summary << "  set aside, a fix elsewhere mends it: " << entry << "\n";
    for (const CrawlFailure& f : failures_) summary << "\n" << f.Text() << "\n";
    summary << "\n" << ReachReport();
}

size_t Crawler::ChecksRun() const {
    size_t all = 0;
    for (const auto& [invariant, count] : checks_) all += count;
    return all;
}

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
