#include "support/CrawlVisit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "menus/AttributeScreen.h"
#include "foundation/LocalHighScoreManager.h"
#include "menus/CurrencyManager.h"
#include "menus/EndGameScreen.h"
#include "menus/LevelingScreen.h"
#include "menus/MenuState.h"
#include "menus/Playerboard.h"
#include "menus/RewardScreen.h"
#include "menus/ScratchOffItem.h"
#include "menus/ScratchReward.h"
#include "menus/Scoreboard.h"
#include "menus/StoreManager.h"
#include "menus/StoreScreen.h"
#include "menus/TitleManager.h"
#include "menus/TitleWidgets.h"
#include "platform/services/Services.h"
#include "presentation/MusicManager.h"
#include "ui/FlyingTextManager.h"
#include "ui/Header.h"
#include "ui/KeyboardFocus.h"
#include "modes/GameState.h"
#include "online/MultiplayerManager.h"
#include "modes/Tutorial.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Hash.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/Joystick.h"
#include "players/PlayerAnimator.h"
#include "players/PlayerManager.h"
#include "simulation/Ball.h"
#include "simulation/OptionalSingleton.h"
#include "support/CrawlView.h"
#include "support/TestPaths.h"
#include "ui/Dialog.h"
#include "ui/UIScreen.h"

namespace cs::test {

namespace {

/// The object's name as a visit is compared by: a player by its part, a copy without "(Clone)".
std::string VisitName(GameObject* go) {
    std::string name = go->name();
    for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
    // Numbers made at run time ("Mirror Refl Camera id32218 for 28538").
    static const std::regex longNumber("[0-9]{5,}");
    name = std::regex_replace(name, longNumber, "#");
    if (go->GetComponent<Player>()) {
        const size_t part = name.find(" (");
        name = part == std::string::npos ? "Player" : name.substr(part + 1);
    }
    // A ball by its part too: the store's stand holds the one last chosen, on this page or another.
    if (go->GetComponent<Ball>() && name.rfind("Ball-", 0) == 0) {
        const size_t part = name.find(' ');
        name = part == std::string::npos ? "Ball" : "Ball" + name.substr(part);
    }
    return name;
}

std::string VisitPath(Transform* t) {
    std::string path = VisitName(t->gameObject());
    for (Transform* p = t->parent(); p; p = p->parent()) path = VisitName(p->gameObject()) + "/" + path;
    return path;
}

/// Routine names by their hash, read once from the game's sources (a name not found shows its hash).
const std::map<uint32_t, std::string>& RoutineNames() {
    static const std::map<uint32_t, std::string> names = [] {
        std::map<uint32_t, std::string> out;
        const std::regex started(R"(StartRoutine\(\s*"([^"]+)\")");
        const std::filesystem::path src = std::filesystem::path(ContentDir()).parent_path() / "src";
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(src, ignored)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator m(text.begin(), text.end(), started), end; m != end; ++m)
                out[HashName((*m)[1].str())] = (*m)[1].str();
        }
        return out;
    }();
    return names;
}

std::string RoutineName(uint32_t hash) {
    const auto& names = RoutineNames();
    const auto it = names.find(hash);
    return it != names.end() ? it->second : "#" + std::to_string(hash);
}

std::string StateName(const Animator& a, int hash) {
    const AnimatorController* c = a.controller.get();
    if (!c || c->layers.empty()) return std::to_string(hash);
    const int state = c->FindState(0, hash);
    return state >= 0 ? c->layers[0].states[static_cast<size_t>(state)].name : std::to_string(hash);
}

/// The store's tab, page and chosen item.
std::string StorePlace() {
    Playerboard* board = LiveSingleton<Playerboard>();
    if (!board || !board->Visible()) return {};
    std::string place = " | store";
    if (board->activeScreen) place += " " + board->activeScreen->gameObject()->name();
    if (board->subheaderText) place += " page " + board->subheaderText->text();
    place += " chosen " + SelectedItem();
    // The header drops in as the store opens: a tab changed meanwhile arrives under a falling header.
    if (Header* header = board->header ? board->header->GetComponent<Header>() : nullptr;
        header && header->RunningRoutineCount("DropInHelper") > 0)
        place += " header dropping";
    // The attribute panel folds its rows away with its own button.
    if (AttributeScreen* attributes = LiveSingleton<AttributeScreen>(); attributes && attributes->Visible())
        place += attributes->ShowingAttributes() ? " with attributes" : " with attributes folded";
    // The stand shows the team viewed last, on this page or another, in the pose the picks gave it
    // (new shoes admired, a ball held).
    if (StoreManager* stand = LiveSingleton<StoreManager>())
        if (Player* p = stand->CustomizePlayer()) {
            place += " stand " + std::to_string(p->id);
            if (PlayerAnimator* pose = p->playerAnimator.get()) place += " pose " + std::to_string(pose->Idle());
        }
    return place;
}

/// The Hotspots board's tab and page and how many local scores it lists.
std::string BoardPlace() {
    Scoreboard* board = Scoreboard::Current();
    if (!Live(board) || !board->Visible()) return {};
    std::string out = " | board " + std::to_string(static_cast<int>(board->currentScoreboard)) + " page " +
                      std::to_string(board->currentPageNum) + " scores";
    // The rows follow the scores, and the latest one's row is the one to rename.
    for (const auto& [key, list] : board->topLocalScorersDict)
        for (const LocalScore& score : list) out += " " + std::to_string(score.score);
    if (LocalHighScoreManager* local = OptionalSingleton<LocalHighScoreManager>(); local && local->MostRecentScore())
        out += " latest " + std::to_string(local->MostRecentScore()->score);
    return out;
}

/// What the player owns and has chosen, the settings, the title's reward box and the online room.
std::string Progress() {
    std::string out;
    if (MusicManager* music = OptionalSingleton<MusicManager>()) out += music->MusicOn() ? " | music" : " | no music";
    if (PlayerManager* players = OptionalSingleton<PlayerManager>(); players && players->bigHeads) out += " big heads";
    if (FlyingTextManager* texts = OptionalSingleton<FlyingTextManager>()) out += texts->ShowMissHints() ? " hints" : "";
    for (Joystick* j : FindObjectsOfType<Joystick>())
        if (j->floatJoystick) out += " floating stick";
    if (TitleWidgets* widgets = LiveSingleton<TitleWidgets>(); widgets && widgets->rewardButton)
        out += widgets->rewardButton->AcceptsInput() ? " box open" : " box locked";
    out += " room " + std::to_string(static_cast<int>(Services::Get().rooms().state()));
    // The coin counter counts up what a game paid, on the end screen and on after it.
    if (CurrencyManager* coins = OptionalSingleton<CurrencyManager>(); coins && coins->VisibleAmount() != coins->Amount())
        out += coins->ShouldUpdateDisplay() ? " coins counting" : " coins held";
    if (LevelingScreen* level = OptionalSingleton<LevelingScreen>()) out += " | level " + std::to_string(level->CurrentLevel());
    if (CharacterManager* c = OptionalSingleton<CharacterManager>())
        out += " character " + std::to_string(c->SelectedCharacterID()) + " ball " + std::to_string(c->SelectedBallID()) +
               " shoes " + std::to_string(c->ShoesOnCharacter(c->SelectedCharacterID()).id);
    size_t owned = 0;
    for (const std::string& item : Unlocked()) owned = owned * 31 + std::hash<std::string>()(item);
    return out + " owns " + std::to_string(Unlocked().size()) + ":" + std::to_string(owned % 100000);
}

/// The reward window: the rewards under its cards (drawn at random) and the card in hand.
std::string RewardPlace() {
    RewardScreen* reward = LiveSingleton<RewardScreen>();
    if (!reward || !reward->Visible()) return {};
    std::string out = reward->hasScratched ? " | reward scratched" : " | reward";
    for (const Ref<ScratchReward>& r : reward->possibleRewards)
        if (r) out += " " + VisitName(r->gameObject());
    for (size_t k = 0; k < reward->scratchOffItems.size(); ++k) {
        const ScratchOffItem* card = reward->scratchOffItems[k].get();
        if (reward->choosenItem && card == reward->choosenItem.get()) out += " card " + std::to_string(k + 1);
        // A card begun keeps the others from taking a finger.
        if (card && card->isScratching) out += " scratching " + std::to_string(k + 1);
    }
    return out;
}

/// A game's end and its own screens: the level bar, the reward window, the result's panels.
std::string EndOfGame() {
    std::string out = " over";
    if (LevelingScreen* level = LiveSingleton<LevelingScreen>(); level && level->Visible())
        out += level->didLevelUp ? " | level bar, level up" : " | level bar";
    out += RewardPlace();
    // A new best score is celebrated once.
    if (EndGameScreen* end = EndGameScreen::Current(); Live(end))
        for (const Ref<ParticleSystem>& p : end->wonParticles)
            if (p && p->isPlaying()) {
                out += " | celebrating";
                break;
            }
    std::vector<std::string> screens;
    for (UIScreen* s : FindObjectsOfType<UIScreen>())
        if (s->Visible()) screens.push_back(s->gameObject()->name());
    std::sort(screens.begin(), screens.end());
    for (const std::string& s : screens) out += " | " + s;
    return out;
}

template <class T>
void Sorted(std::vector<T>& v) {
    std::sort(v.begin(), v.end());
}

/// The entries of one list missing from the other (as multisets), at most a few; those holding one
/// of setAside are noted there instead.
std::string Missing(const std::vector<std::string>& from, const std::vector<std::string>& in, size_t& count,
                    const std::vector<std::string>& setAside, std::set<std::string>& setAsideSeen) {
    std::vector<std::string> all, out;
    std::set_difference(from.begin(), from.end(), in.begin(), in.end(), std::back_inserter(all));
    for (const std::string& entry : all) {
        const bool aside = std::any_of(setAside.begin(), setAside.end(),
                                       [&](const std::string& part) { return entry.find(part) != std::string::npos; });
        if (aside)
            setAsideSeen.insert(entry);
        else
            out.push_back(entry);
    }
    count = out.size();
    std::string text;
    for (size_t i = 0; i < out.size() && i < 4; ++i) text += (i ? ", " : "") + out[i];
    if (out.size() > 4) text += ", ... (" + std::to_string(out.size()) + " in all)";
    return text;
}

}  // namespace

std::string Whereabouts() {
    TitleManager* title = LiveSingleton<TitleManager>();
    if (title) return "title " + NameOf(title->state);
    if (LiveManager() || EndScreenShown()) return "game " + NameOf(GameState::i()->GameType);
    SceneData* scene = SceneManager::Get().GetActiveScene();
    return scene ? scene->name : "";
}

std::string VisitKey(const std::string& cameFrom, bool justStarted) {
    // A place just arrived at is still coming in (a header dropping, buttons popping in): it is
    // compared with other arrivals from the same menu or game, and a stay with other stays.
    std::string key = cameFrom.empty() ? "staying at " : "arriving from " + cameFrom + " at ";
    if (SceneData* scene = SceneManager::Get().GetActiveScene()) key += scene->name;
    if (TitleManager* title = LiveSingleton<TitleManager>()) {
        key += " | title " + NameOf(title->state);
        if (title->RunningRoutineCount("LaunchHelper") > 0) key += " launching";
        if (title->state == MenuState::Store) key += StorePlace();
    }
    GameManager* gm = LiveManager();
    if (gm || EndScreenShown()) {
        key += " | game " + NameOf(GameState::i()->GameType);
        if (GameState::i()->GameType == GameType::Arcade)
            if (PlayerManager* players = OptionalSingleton<PlayerManager>())
                key += " against " + std::to_string(players->OpponentID());
        // An online game's side of the court (its racks) follows which device serves; its result
        // follows who is still there and who asked for a rematch.
        if (MultiplayerManager* online = MultiplayerManager::Exists() ? MultiplayerManager::i() : nullptr;
            online && gm && gm->MultiplayerGame()) {
            key += online->isServer ? " serving" : " receiving";
            key += online->connected ? ", the opponent there" : ", the opponent gone";
            if (online->rematchReady) key += ", a rematch asked for";
            if (online->opponentWantsRematch) key += ", the opponent asking for a rematch";
        }
        if (EndScreenShown() || (gm && gm->endingGame))
            key += EndOfGame();
        else if (!justStarted || (gm && gm->Paused()))
            return {};
        else
            key += GameState::i()->GameActive ? " just started" : " starting";
    }
    if (Dialog* d = ShownDialog()) key += " | dialog \"" + TitleOf(d) + "\"";
    if (auto* alerts = dynamic_cast<ScriptedAlerts*>(&Services::Get().alerts()))
        if (const ScriptedAlerts::Dialog* alert = OldestOpenAlert(*alerts)) key += " | alert \"" + alert->title + "\"";
    if (key.find(" | reward") == std::string::npos) key += RewardPlace();
    key += BoardPlace();
    // Tab and the arrow keys put a focus on a button.
    if (KeyboardFocus* focus = FindObjectOfType<KeyboardFocus>(); focus && focus->Focused())
        key += " | focus on " + VisitPath(focus->Focused()->transform());
    if (TipWaiting() && Tutorial::i()->bodyText) key += " | tip \"" + Tutorial::i()->bodyText->text() + "\"";
    return key + Progress();
}

namespace {

/// The renderer draws something: it is on and has a mesh with something in it (a particle system,
/// particles).
bool Draws(Renderer* r) {
    if (!r->isActiveAndEnabled()) return false;
    if (const ParticleSystem* particles = dynamic_cast<const ParticleSystem*>(r)) return particles->particleCount() > 0;
    const Mesh* mesh = r->DrawMesh();
    return mesh && mesh->vertexCount() > 0;
}

/// The objects whose subtree draws something: a renderer that draws, and each object above it.
std::set<const Transform*> Showing() {
    std::set<const Transform*> out;
    for (Renderer* r : FindObjectsOfType<Renderer>())
        if (Draws(r))
            for (const Transform* t = r->transform(); t && out.insert(t).second; t = t->parent()) {
            }
    return out;
}

/// The layers the interface camera draws.
int InterfaceLayers() {
    GameObject* ui = GameObject::FindWithTag("UICamera");
    Camera* camera = ui ? ui->GetComponent<Camera>() : nullptr;
    return camera ? camera->cullingMask : ~0;
}

VisitPrint::Lists Look(bool screenOnly) {
    VisitPrint::Lists v;
    std::set<const Transform*> showing = Showing();
    // A game's end is judged by its screens: the court shows what the play left there.
    if (screenOnly)
        for (auto it = showing.begin(); it != showing.end();)
            it = ((InterfaceLayers() >> (*it)->gameObject()->layer()) & 1) ? std::next(it) : showing.erase(it);
    for (Renderer* r : FindObjectsOfType<Renderer>())
        if (Draws(r) && showing.count(r->transform())) v.shown.push_back(VisitPath(r->transform()));
    for (Behaviour* b : FindObjectsOfType<Behaviour>())
        if (b->isActiveAndEnabled() && showing.count(b->transform()))
            v.enabled.push_back(VisitPath(b->transform()) + ": " + b->Type().name);
    const uint32_t unnamed = HashName("");
    Engine::Current().routines().ForEachRunning([&](const RoutineScheduler::Running& r) {
        if (r.nameHash != unnamed && !r.awaited && r.host && r.host->isActiveAndEnabled() && showing.count(r.host->transform()))
            v.routines.push_back(VisitPath(r.host->transform()) + ": " + r.host->Type().name + "." + RoutineName(r.nameHash));
    });
    for (Animator* a : FindObjectsOfType<Animator>()) {
        if (!a->isActiveAndEnabled() || a->layerCount() == 0 || (screenOnly && !showing.count(a->transform()))) continue;
        const AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
        if (state.loop) v.idles.push_back(VisitPath(a->transform()) + ": " + StateName(*a, state.shortNameHash));
    }
    for (AudioSource* s : FindObjectsOfType<AudioSource>())
        if (s->isPlaying() && s->loop && s->clip && (!screenOnly || showing.count(s->transform())))
            v.sounds.push_back(VisitPath(s->transform()) + ": " + s->clip->name());
    for (auto* list : {&v.shown, &v.enabled, &v.routines, &v.idles, &v.sounds}) Sorted(*list);
    return v;
}

using ListOf = std::vector<std::string> VisitPrint::Lists::*;
constexpr ListOf kLists[] = {&VisitPrint::Lists::shown, &VisitPrint::Lists::enabled, &VisitPrint::Lists::routines,
                             &VisitPrint::Lists::idles, &VisitPrint::Lists::sounds};

}  // namespace

VisitPrint VisitPrint::Glance(TestWorld& world, bool screenOnly) {
    VisitPrint v;
    v.steady = v.seen = world.In([&] { return Look(screenOnly); });
    return v;
}

VisitPrint VisitPrint::Take(TestWorld& world, bool screenOnly) {
    const Lists first = world.In([&] { return Look(screenOnly); });
    world.StepSeconds(1.0f);
    const Lists second = world.In([&] { return Look(screenOnly); });
    VisitPrint v;
    for (ListOf list : kLists) {
        std::set_intersection((first.*list).begin(), (first.*list).end(), (second.*list).begin(), (second.*list).end(),
                              std::back_inserter(v.steady.*list));
        std::set_union((first.*list).begin(), (first.*list).end(), (second.*list).begin(), (second.*list).end(),
                       std::back_inserter(v.seen.*list));
    }
    return v;
}

std::string VisitPrint::Against(const VisitPrint& first, const std::vector<std::string>& setAside,
                                std::set<std::string>& setAsideSeen) const {
    static const char* const kWhat[] = {"objects shown", "components enabled", "routines running", "looping animations",
                                        "looping sounds"};
    std::string out;
    for (size_t k = 0; k < std::size(kLists); ++k) {
        size_t lacking = 0, extra = 0;
        const std::string lacks = Missing(first.steady.*kLists[k], seen.*kLists[k], lacking, setAside, setAsideSeen);
        const std::string has = Missing(steady.*kLists[k], first.seen.*kLists[k], extra, setAside, setAsideSeen);
        if (lacking) out += std::string("; ") + kWhat[k] + " at the first visit and not now: " + lacks;
        if (extra) out += std::string("; ") + kWhat[k] + " now and not at the first visit: " + has;
    }
    return out.empty() ? out : out.substr(2);
}

}  // namespace cs::test
