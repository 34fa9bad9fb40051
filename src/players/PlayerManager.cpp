/*
 * Builds the roster that GameState holds and answers questions about it. NewGame clears that list
 * and SetupPlayers refills it, main player first, then whatever the game type needs. Nothing is
 * cached here: the lookups and the hide, show and collision switches walk the same list, so they
 * need GameState to exist and do little or nothing without it. SetupPlayers gives team 0 the
 * numbers 0 and 1 and team 1 the numbers 2 and 3. Scenes that already contain tagged players are
 * picked up on enable and after each scene load.
 */
#include "players/PlayerManager.h"

#include "foundation/CloudPrefs.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/TeamMatchManager.h"
#include "online/MultiplayerManager.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "players/Bot.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Court.h"

namespace cs {

CS_REGISTER_COMPONENT(PlayerManager)

void PlayerManager::Describe(Fields<PlayerManager>& f) {
    f.Add("blockClip", &PlayerManager::blockClip)
        .Add("passClip", &PlayerManager::passClip)
        .Add("stealClips", &PlayerManager::stealClips)
        .Add("startMoveClip", &PlayerManager::startMoveClip)
        .Add("endMoveClips", &PlayerManager::endMoveClips)
        .Add("dunkClips", &PlayerManager::dunkClips)
        .Add("shootClips", &PlayerManager::shootClips)
        .Add("footstepClips", &PlayerManager::footstepClips)
        .Add("jumpClips", &PlayerManager::jumpClips)
        .Add("landClips", &PlayerManager::landClips)
        .Add("catchClips", &PlayerManager::catchClips)
        .Add("grabBallFromRackClip", &PlayerManager::grabBallFromRackClip)
        .Add("loseBallClip", &PlayerManager::loseBallClip)
        .Add("cheerClip", &PlayerManager::cheerClip)
        .Add("clapClips", &PlayerManager::clapClips)
        .Add("tauntClips", &PlayerManager::tauntClips)
        .Add("yesTauntClips", &PlayerManager::yesTauntClips)
        .Add("pointTauntClips", &PlayerManager::pointTauntClips)
        .Add("fistTauntClips", &PlayerManager::fistTauntClips);
}

// The upper bound of the integer draw is exclusive, so three clips give index 0, 1 or 2. An empty
// list has to leave before the draw, as it has no valid index. Each pick advances the game's
// shared generator.
PlayerManager::Clip PlayerManager::RandomClip(const Clips& clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

void PlayerManager::Awake() {
    // Only a stored 1 turns the mode on; a missing entry reads as 0.
    bigHeads = CloudPrefs::GetInt("BigHeads", 0) == 1;
    // One-time reset of the mode for players who had it saved before it became a setting.
    if (CloudPrefs::GetIntX("BigHeadsOnce", 0) != 1002) {
        // Field and saved value are cleared together, then the marker is stored so later launches
        // skip this block. No change event is raised here.
        bigHeads = false;
        CloudPrefs::SetInt("BigHeads", 0);
        CloudPrefs::SetIntX("BigHeadsOnce", 1002);
    }
}

// Takes in the players already standing in the scene, then repeats that for every scene loaded
// while enabled.
void PlayerManager::OnEnable() {
    AddTaggedPlayers();
    sceneLoaded_ = Subscription(SceneManager::sceneLoaded, [this](SceneData*, LoadSceneMode) {
        // The old list goes first, because AddTaggedPlayers decides who is main by whether the
        // list is empty.
        if (GameState* gs = GameState::i()) gs->ClearPlayers();
        AddTaggedPlayers();
    });
}

// The subscribed lambda captures this, so it must not outlive the enabled component.
void PlayerManager::OnDisable() { sceneLoaded_.Reset(); }

void PlayerManager::AddTaggedPlayers() {
    GameState* gs = GameState::i();
    if (!gs) return;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Player")) {
        Player* p = go->GetComponent<Player>();
        // The flag marks the main player. It is true only while the list is empty, so the first
        // tagged object that has a Player becomes main and the rest do not. Tagged objects without
        // a Player are passed over.
        if (p) gs->AddPlayer(p, gs->Players.empty());
    }
}

void PlayerManager::Update() {
    if (Input::GetKeyDown(KeyCode::B)) SetBigHeads(!bigHeads);
}

// The field changes before the event, so a listener that reads bigHeads sees the new value. The
// event and the save also happen when the value is the same as before.
void PlayerManager::SetBigHeads(bool value) {
    bigHeads = value;
    changeBigHeadsEvent.Raise(value);
    CloudPrefs::SetInt("BigHeads", value ? 1 : 0);
}

void PlayerManager::NewGame() {
    if (GameState* gs = GameState::i()) {
        gs->ClearPlayers();
        SetupPlayers(gs->GameType);
    }
}

// Falls back in steps: the first player of the next opponent's team, then a random character when
// there is no match manager or no such team, then the default character when there is no character
// manager.
int PlayerManager::ArcadeOpponent() const {
    CharacterManager* cm = CharacterManager::i();
    TeamMatchManager* tm = TeamMatchManager::Exists() ? TeamMatchManager::i() : nullptr;
    if (cm && tm)
        if (const Team* t = cm->TeamForID(tm->NextOpponent())) return t->Player(0);
    return cm ? cm->RandomCharacterID(cm->SelectedCharacterID()) : CharacterManager::kDefaultCharacter;
}

// Creates and labels one player but leaves adding it to GameState to the caller. Returns null when
// no character could be made. Team, number, side and control flag are set before the Bot component
// is attached, and a null suffix keeps the object's name.
Player* PlayerManager::MakePlayer(int charID, int teamNum, int playerNum, float courtSide, bool bot,
                                  const char* suffix) {
    CharacterManager* cm = CharacterManager::i();
    Player* p = cm ? cm->InstantiatePlayer(charID) : nullptr;
    if (!p) return nullptr;
    p->SetTeamNum(teamNum);
    p->playerNum = playerNum;
    p->courtSide = courtSide;
    p->computerControlled = bot;
    if (suffix) p->gameObject()->SetName(p->gameObject()->name() + suffix);
    if (bot) p->gameObject()->AddComponent<Bot>();
    return p;
}

void PlayerManager::SetupPlayers(GameType gameType) {
    GameState* gs = GameState::i();
    CharacterManager* cm = CharacterManager::i();
    if (!gs || !cm) return;
    const bool online = MultiplayerGameManager::IsMultiplayerGame();
    // An offline game counts as the server side, so the local player then gets team 0.
    const bool isServer = !online || ServerSide();
    // Chosen for every game type, even those without an opponent. SetupOnlineOpponent later
    // replaces it with the real opponent's id.
    opponentID = gameType == GameType::Arcade ? ArcadeOpponent() : cm->RandomCharacterID(cm->SelectedCharacterID());

    Player* main = cm->InstantiatePlayer();
    if (!main) return;
    main->computerControlled = false;
    // The serving device's player is team 0, number 0 and the other device's is team 1, number 2.
    // SetupOnlineOpponent assigns the reverse, so both devices agree on who has which number.
    main->SetTeamNum(isServer ? 0 : 1);
    main->playerNum = isServer ? 0 : 2;
    main->courtSide = 1.0f;
    gs->AddPlayer(main, true);

    switch (gameType) {
    case GameType::Arcade: {
        // The opponents take the team the main player does not have. On the server side the mate
        // is 1 and the opponents 2 and 3; otherwise the mate is 3 and the opponents 0 and 1.
        const int other = isServer ? 1 : 0;
        Player* mate = MakePlayer(cm->OtherCharForID(cm->SelectedCharacterID()), main->TeamNum(), isServer ? 1 : 3,
                                  1.0f, true, " (Teammate)");
        Player* o1 = MakePlayer(opponentID, other, isServer ? 2 : 0, -1.0f, true, " (Opponent 1)");
        Player* o2 = MakePlayer(cm->OtherCharForID(opponentID), other, isServer ? 3 : 1, -1.0f, true, " (Opponent 2)");
        // A character that could not be made is left out and the game goes on with the others.
        for (Player* p : {mate, o1, o2})
            if (p) gs->AddPlayer(p, false);
        // Links both directions or neither, so a teammate pointer set here is always mutual.
        auto pair = [](Player* a, Player* b) {
            if (!a || !b) return;
            a->teammate = b;
            b->teammate = a;
        };
        pair(main, mate);
        pair(o1, o2);
        break;
    }
    case GameType::ArcadeOneOnOne:
        if (Player* o = MakePlayer(opponentID, 1, 2, -1.0f, true, " (Opponent 1)")) gs->AddPlayer(o, false);
        break;
    // The second player is the remote person's character, so no Bot is attached.
    case GameType::AroundTheWorldMP:
    case GameType::ShootoutMP:
    case GameType::HotspotsMP: SetupOnlineOpponent(main, isServer); break;
    case GameType::Practice:
    case GameType::Hotspots:
        // Without a court or its named spot the main player stays where it was created.
        if (Court* court = Court::current())
            if (Transform* spot = court->Location("Title Character Transform")) {
                main->transform()->SetPositionAndRotation(spot->position(), spot->rotation());
                main->FaceTargetBasket();
            }
        break;
    case GameType::Tutorial:
        main->transform()->SetPositionAndRotation({14.0f, 0.0f, 0.0f}, Quaternion::Euler({0.0f, 180.0f, 0.0f}));
        break;
    // Other game types have the main player alone.
    default: break;
    }
}

// Adds one bot to a running game. A charID of -1 asks for a random character. The bot's number is
// 3 on either team, so numbers are not unique once several bots are added.
Bot* PlayerManager::AddBot(Vector3 position, int teamNum, int charID) {
    CharacterManager* cm = CharacterManager::i();
    GameState* gs = GameState::i();
    if (!cm || !gs) return nullptr;
    if (charID == -1) charID = cm->RandomCharacterID(cm->SelectedCharacterID());
    Player* p = MakePlayer(charID, teamNum, 3, teamNum == 0 ? 1.0f : -1.0f, true, nullptr);
    if (!p) return nullptr;
    p->transform()->SetPosition(position);
    // Only a bot on the main player's team is linked, and it replaces the teammate the main player
    // had. A bot on the other team gets no teammate here.
    if (Player* main = gs->MainPlayer().get(); main && main->TeamNum() == teamNum) {
        main->teammate = p;
        p->teammate = main;
    }
    gs->AddPlayer(p, false);
    return p->GetComponent<Bot>();
}

void PlayerManager::RemoveBot(Player* p) {
    if (GameState* gs = GameState::i()) gs->RemovePlayer(p);
}

void PlayerManager::ClearPlayers() {
    if (GameState* gs = GameState::i()) gs->ClearPlayers();
}

// Returns the first match in list order, so when two players share a number the one earlier in the
// list is found. Null means no match.
Player* PlayerManager::PlayerForNum(int num) const {
    GameState* gs = GameState::i();
    if (!gs) return nullptr;
    for (const Ref<Player>& r : gs->Players)
        if (Player* p = r.get(); p && p->PlayerNum() == num) return p;
    return nullptr;
}

// The result is a snapshot in list order. Its pointers do not follow later changes to the roster.
std::vector<Player*> PlayerManager::PlayersForTeamNum(int num) const {
    std::vector<Player*> out;
    if (GameState* gs = GameState::i())
        for (const Ref<Player>& r : gs->Players)
            if (Player* p = r.get(); p && p->TeamNum() == num) out.push_back(p);
    return out;
}

// Searches by team number and not by the teammate pointers, so it also finds a mate that was never
// paired. With more than one, the first in the list wins.
Player* PlayerManager::Teammate(Player* player) const {
    GameState* gs = GameState::i();
    if (!gs || !player) return nullptr;
    for (const Ref<Player>& r : gs->Players)
        if (Player* p = r.get(); p && p != player && p->TeamNum() == player->TeamNum()) return p;
    return nullptr;
}

// Any team other than the main player's counts, and the first such player is returned. The warning
// is also logged when there is no main player to compare with.
Player* PlayerManager::MainPlayerForOtherTeam() const {
    GameState* gs = GameState::i();
    Player* main = gs ? gs->MainPlayer().get() : nullptr;
    if (gs && main)
        for (const Ref<Player>& r : gs->Players)
            if (Player* p = r.get(); p && p->TeamNum() != main->TeamNum()) return p;
    Log::Warning("Couldn't find main player for other team!");
    return nullptr;
}

// Looks only at the main player and the mate given by its own Teammate(), not at everyone on the
// team. Without a main player the answer is false.
bool PlayerManager::TeamHasBall() const {
    GameState* gs = GameState::i();
    Player* main = gs ? gs->MainPlayer().get() : nullptr;
    if (!main) return false;
    if (main->HoldsBall()) return true;
    Player* mate = main->Teammate();
    return mate && mate->HoldsBall();
}

namespace {

// A missing or disabled collider leaves the pair as it was, so callers can pass whatever the ball
// returns.
void IgnorePair(CharacterController* cc, Collider* c, bool ignore) {
    if (cc && c && c->enabled()) Physics::IgnoreCollision(cc, c, ignore);
}

}  // namespace

// Switching pairs off reaches the balls in play; switching them back on reaches every pooled ball,
// active or not, enabled or not: the physics layer keeps a pair while its ball waits in the pool,
// and a ball taken back during the pause could otherwise never be picked up by this player again.
void PlayerManager::IgnoreBallCollisions(Player* p, bool ignore) {
    CharacterController* cc = p ? p->characterController.get() : nullptr;
    // Switching off needs an enabled controller; switching on goes ahead without one, so that no
    // ignored pair is left behind.
    if (!cc || (ignore && !cc->enabled())) return;
    BallManager* bm = BallManager::Exists() ? BallManager::i() : nullptr;
    if (!bm) return;
    for (const Ref<Ball>& r : bm->Balls()) {
        Ball* b = r.get();
        if (!b) continue;
        if (!ignore) {
            b->CollideWithPlayer(p);
        } else if (b->gameObject()->activeInHierarchy()) {
            IgnorePair(cc, b->TriggerCollider(), true);
            IgnorePair(cc, b->MainCollider(), true);
        }
    }
}

// Passing null as the exception excludes nobody, since empty list entries are skipped before the
// comparison matters.
void PlayerManager::IgnoreBallCollisions(Ball* ball, bool ignore) { IgnoreBallCollisions(ball, ignore, nullptr); }

// Applies the switch between one ball and every listed player but the exception. In both
// directions it does nothing for an inactive ball or one whose trigger is disabled, and it skips
// players whose controller is disabled.
void PlayerManager::IgnoreBallCollisions(Ball* ball, bool ignore, Player* exception) {
    if (!ball || !ball->gameObject()->activeInHierarchy()) return;
    Collider* trigger = ball->TriggerCollider();
    if (!trigger || !trigger->enabled()) return;
    GameState* gs = GameState::i();
    if (!gs) return;
    for (const Ref<Player>& r : gs->Players) {
        Player* p = r.get();
        if (!p || p == exception) continue;
        CharacterController* cc = p->characterController.get();
        if (!cc || !cc->enabled()) continue;
        IgnorePair(cc, trigger, ignore);
        IgnorePair(cc, ball->MainCollider(), ignore);
    }
}

std::string PlayerManager::TeammateNameFor(const std::string& playerName) {
    // An empty name has no last character to bump: it stays empty.
    if (playerName.empty()) return playerName;
    std::string out = playerName;
    // Taken as a copy, because the loop rewrites the string's own last character. "Lulu" ends in
    // u, so it becomes "Lvlv"; the comparison is case-sensitive, so "Anna" becomes "Annb".
    const char last = out.back();
    for (char& c : out)
        if (c == last) c = static_cast<char>(last + 1);
    return out;
}

bool PlayerManager::ServerSide() const {
    MultiplayerManager* mm = MultiplayerManager::Exists() ? MultiplayerManager::i() : nullptr;
    return !mm || mm->isServer;
}

// Makes the remote player from the character and shoes that the multiplayer game manager holds, so
// these must be known before SetupPlayers runs for an online type.
void PlayerManager::SetupOnlineOpponent(Player* main, bool isServer) {
    GameState* gs = GameState::i();
    CharacterManager* cm = CharacterManager::i();
    MultiplayerGameManager* mg = MultiplayerGameManager::Exists() ? MultiplayerGameManager::i() : nullptr;
    if (!gs || !cm || !mg) return;
    Log::Info("setting up char: " + std::to_string(mg->opponentSelectedCharacter));
    Player* o = cm->InstantiatePlayer(mg->opponentSelectedCharacter, mg->opponentSelectedShoes);
    if (!o) return;
    o->SetTeamNum(isServer ? 1 : 0);
    o->playerNum = isServer ? 2 : 0;
    // The same side as the main player, unlike the bots of SetupPlayers, which get -1.
    o->courtSide = 1.0f;
    o->computerControlled = false;
    o->gameObject()->SetName(o->gameObject()->name() + " (Online Opponent 1)");
    gs->AddPlayer(o, false);
    opponentID = o->id;
    if (MultiplayerManager* mm = MultiplayerManager::Exists() ? MultiplayerManager::i() : nullptr) {
        // The server and client roles are the same on both devices; only opponentPlayer depends on
        // which device this is.
        mm->serverPlayer = isServer ? main : o;
        mm->clientPlayer = isServer ? o : main;
        mm->opponentPlayer = o;
    }
}

// Hidden players stay in the list, so lookups still return them. Deactivating an object ends its
// routines, which the scripts must restart when enabled.
void PlayerManager::HidePlayers() {
    if (GameState* gs = GameState::i())
        for (const Ref<Player>& r : gs->Players)
            if (Player* p = r.get()) p->gameObject()->SetActive(false);
}

// Activates everyone listed, including a player that was already inactive before HidePlayers.
void PlayerManager::ShowPlayers() {
    if (GameState* gs = GameState::i())
        for (const Ref<Player>& r : gs->Players)
            if (Player* p = r.get()) p->gameObject()->SetActive(true);
}

}  // namespace cs
