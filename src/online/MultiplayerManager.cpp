/*
 * Runs an online match through room events and named routines. Joining a room starts SetupMatch,
 * which reloads the title scene; a connected room starts WaitForMatchConnect, which trades ready
 * messages, waits for the clock sync and announces the game. BeginMatch then agrees on a start
 * time, and EndMatch, Rematch or LeaveMatch follow. The routines receive nothing themselves: they
 * poll flags such as opponentReady and opponentMatchReady, which the message receivers set while
 * Update drains the packet queue. Reset must come before a new handshake, because it clears those
 * flags and draws a new seed.
 */
#include "online/MultiplayerManager.h"

#include <cmath>

#include "foundation/CloudPrefs.h"
#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "online/ConnectingUI.h"
#include "online/NetworkTime.h"
#include "online/QZVAnalytics.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/services/Services.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"
#include "simulation/ShootoutBall.h"

namespace cs {

CS_REGISTER_COMPONENT(MultiplayerManager)

ByteStream& MultiplayerManager::SendBuffer() {
    // One writer per thread is reused for message after message, so its bytes must be sent before
    // the next message is written.
    static thread_local ByteStream writer;
    return writer;
}

void MultiplayerManager::SendPacket(std::span<const uint8_t> bytes, bool reliable) {
    if (!Engine::HasCurrent()) return;
    Rooms& rooms = Services::Get().rooms();
    // Outside a connected room the message is dropped without a log line, and the caller is not
    // told.
    if (rooms.state() != RoomState::Connected) return;
    if (reliable)
        rooms.SendReliableToAll(bytes);
    else
        rooms.SendUnreliableToAll(bytes);
}

std::string MultiplayerManager::Alias() const { return Services::Get().signIn().localPlayer().displayName; }

// Lifecycle ------------------------------------------------------------------------------------

void MultiplayerManager::OnEnable() {
    SingletonScript::OnEnable();
    std::get<ShootReleasePacket>(received_).hotspotNums.reserve(ShootoutBall::kHotspotsCarried);
    Subscribe();
}

void MultiplayerManager::OnDisable() {
    subscriptions_.clear();
    SingletonScript::OnDisable();
}

void MultiplayerManager::Subscribe() {
    // Clearing first keeps a repeated call from registering the handlers twice.
    subscriptions_.clear();
    Services& services = Services::Get();
    SignIn& signIn = services.signIn();
    Rooms& rooms = services.rooms();
    subscriptions_.emplace_back(signIn.authenticationSucceededEvent, [](const std::string&) {
        SignIn& s = Services::Get().signIn();
        const std::string invitation = s.launchInvitationId();
        Log::Info("logged in " + invitation);
        // An empty id means that no invitation came with the launch, so there is no room to enter.
        if (!invitation.empty()) Services::Get().rooms().AcceptInvitation(invitation);
    });
    subscriptions_.emplace_back(signIn.authenticationFailedEvent,
                                [](const std::string& reason) { Log::Info("sign in failed: " + reason); });
    subscriptions_.emplace_back(rooms.waitingRoomCompletedEvent, [](bool done) {
        Log::Info(std::string("on waiting room copmleted ") + (done ? "True" : "False"));
    });
    subscriptions_.emplace_back(rooms.joinedRoomEvent, [this](RoomStatus status) {
        Log::Info("on room joined");
        if (status != RoomStatus::Ok) return;
        // Stopping the old run first means a repeated join event restarts the set-up instead of
        // running two side by side.
        StopRoutine("SetupMatch");
        StartRoutine("SetupMatch", SetupMatch());
    });
    subscriptions_.emplace_back(rooms.roomConnectedEvent, [this](RoomStatus status) {
        Log::Info("on room connected");
        if (status != RoomStatus::Ok) return;
        StopRoutine("WaitForMatchConnect");
        // This path starts ShootoutMP whatever type was given to ShowMatchmaker, which just stores
        // its type in CloudPrefs.
        StartRoutine("WaitForMatchConnect", WaitForMatchConnect(GameType::ShootoutMP));
    });
    subscriptions_.emplace_back(rooms.roomCreatedEvent, [](RoomStatus status) {
        Log::Info("on room created " + std::to_string(static_cast<int>(status)));
    });
    subscriptions_.emplace_back(rooms.connectedToRoomEvent, [] { Log::Info(" on room connected2"); });
    subscriptions_.emplace_back(rooms.invitationReceivedEvent, [](const std::string&) {
        Services::Get().rooms().ShowInvitationInbox();
        Log::Info("got invitation");
    });
    subscriptions_.emplace_back(rooms.messageReceivedEvent,
                                [this](const std::string& sender, std::span<const uint8_t> body) {
                                    MessageReceived(sender, body);
                                });
    subscriptions_.emplace_back(rooms.participantLeftEvent,
                                [this](const std::string&) { OpponentDisconnect(DisconnectReason::OpponentLeft); });
    subscriptions_.emplace_back(rooms.peerLostEvent,
                                [this](const std::string&) { OpponentDisconnect(DisconnectReason::Timeout); });
    // A ball the pool takes back is no longer the peer's, whoever it goes to next.
    subscriptions_.emplace_back(BallManager::onDespawnBall, [this](Ball* b) { std::erase(peerBalls_, Ref<Ball>(b)); });
    subscriptions_.emplace_back(services.alerts().buttonPressedEvent, [](const std::string& button) {
        // The label must match the button text that OpponentDisconnect gives its alerts, or
        // pressing it does nothing here.
        if (button == "Okay" && TitleManager::Exists()) TitleManager::i()->ResetMenu();
    });
}

void MultiplayerManager::Update() { HandleQueuedPackets(); }

void MultiplayerManager::OnApplicationPause(bool paused) {
    // A pause during matchmaking or the handshake does not leave the room here, because
    // matchActive is still false then.
    if (paused && matchActive) LeaveMatch();
}

void MultiplayerManager::OnApplicationQuit() {
    if (matchActive) LeaveMatch();
}

// Match state ----------------------------------------------------------------------------------

void MultiplayerManager::Reset() {
    matchStartTime = -1.0f;
    matchReady = opponentMatchReady = false;
    // Both devices draw a seed and the larger one serves: with 420.5 here and 17.25 from the peer,
    // this device becomes the server. isServer itself is not reset, which is how a rematch keeps
    // its sides.
    handshakeSeed = Random::Range(-500.0f, 1000.0f);
    // The receiver drops a ready whose seed differs from the stored one, so the old seed has to go
    // before a new peer can be accepted.
    opponentSeed.reset();
    matchActive = opponentConnected = opponentReady = peerFinished = finishedSent = false;
    // Setting connected lets ReceivePacket handle messages again and lets OpponentDisconnect act
    // once more.
    connected = handshakeOn = true;
    leaveEvent.Raise();
    // SetupMatch is not stopped here, since it calls Reset from inside its own run.
    StopRoutine("WaitForMatchConnect");
    StopRoutine("BeginMatchHelper");
    StopRoutine("WaitForRematch");
    // Bodies still queued belong to the previous match and must not be read against the new state.
    packetQueue.clear();
    Log::Info("reseting multiplayer");
}

void MultiplayerManager::ShowMatchmaker(GameType gameType) {
    SignIn& signIn = Services::Get().signIn();
    // This call ends after asking for sign-in. The success handler does not come back to
    // matchmaking, so ShowMatchmaker has to be called again.
    if (!signIn.IsSignedIn()) {
        Log::Info("authing");
        signIn.Authenticate();
        return;
    }
    Log::Info("showing matchmaker");
    Reset();
    NetworkTime::Reset();
    Services::Get().rooms().ShowPlayerSelector(1, 1, 1);
    connectingEvent.Raise();
    QZVAnalytics::TrackEvent("Show Matchmaker", {});
    CloudPrefs::SetInt("GameType", static_cast<int>(gameType));
}

void MultiplayerManager::ManualConnect() {
    Log::Info("CONNECTING TO PLAYER...");
    if (ConnectingUI::Exists())
        if (ConnectingUI* banner = ConnectingUI::i()) banner->Show("CONNECTING TO PLAYER...");
}

Routine MultiplayerManager::SetupMatch() {
    // The room may connect while the title is still loading; WaitForMatchConnect polls this flag
    // and holds the handshake back until it is false.
    settingUpScene = true;
    Log::Info("setting up match");
    Reset();
    NetworkTime::Reset();
    CloudPrefs::SetInt("ForceMultiplayer", 1);
    SceneManager::Get().LoadScene("Hangar", LoadSceneMode::Single);
    Log::Info("loading title");
    co_await WaitForSeconds(3.0f);
    co_await WaitUntil([] { return TitleManager::Exists(); });
    Services::Get().rooms().ShowPlayerSelector(1, 1, 1);
    connectingEvent.Raise();
    settingUpScene = false;
}

void MultiplayerManager::SendReady() {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    // Without a CharacterManager the message carries character 1000, shoes 0 and ball 1000; 1000
    // is also the ball the receiver falls back to for an id it does not know.
    const int character = catalogue ? catalogue->SelectedCharacterID() : 1000;
    SendPacket(OpponentReadyPacket{handshakeSeed, Alias(), character,
                                   catalogue ? catalogue->ShoesOnCharacter(character).id : 0,
                                   catalogue ? catalogue->SelectedBallID() : 1000});
}

// Unlike the ready, the answer carries no seed, so it has no part in choosing the server.
void MultiplayerManager::SendReadyAck() {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    const int character = catalogue ? catalogue->SelectedCharacterID() : 1000;
    SendPacket(OpponentReadyAckPacket{Alias(), character, catalogue ? catalogue->ShoesOnCharacter(character).id : 0,
                                      catalogue ? catalogue->SelectedBallID() : 1000});
}

Routine MultiplayerManager::WaitForMatchConnect(GameType gt) {
    Log::Info(">>>>>>>>> Setting Up Match");
    while (settingUpScene) {
        Log::Info("setting up scenes");
        co_await WaitForSeconds(0.5f);
    }
    float counter = 0.0f;
    // opponentConnected means the peer's ready came in, opponentReady that the peer answered ours;
    // both directions must work before going on. Our ready is repeated every 0.2 seconds until
    // answered, so a lost one does no harm. The counter adds up the waits, giving about 300 tries
    // before the timeout.
    while (!(opponentConnected && opponentReady) && counter < 60.0f) {
        if (!opponentReady) SendReady();
        Log::Info(std::string("opponentConnected: ") + (opponentConnected ? "True" : "False") +
                  " opponentReady: " + (opponentReady ? "True" : "False"));
        counter += 0.2f;
        co_await WaitForSeconds(0.2f);
    }
    if (counter >= 60.0f) {
        Log::Info("timeout trying to connect");
        OpponentDisconnect(DisconnectReason::Timeout);
        co_return;
    }
    ManualConnect();
    // The sides are known by now, because isServer is set by the same message that sets
    // opponentConnected. The client alone starts the clock exchange, while both sides wait below
    // for it to complete.
    if (!isServer) {
        NetworkTime::SyncWithPeer();
        Log::Info("Syncing time with peer");
    }
    Log::Info("waiting on time sync");
    while (!NetworkTime::clockSyncIsComplete) co_await WaitForSeconds(0.25f);
    Log::Info(">>>>>>>>> Handshake complete");
    SendGameStart(gt);
}

void MultiplayerManager::SendGameStart(GameType gt) {
    // The title takes the message when it exists, otherwise the current game manager does; with
    // neither, nothing is sent.
    if (TitleManager::Exists())
        ::cs::SendMessage(TitleManager::i()->gameObject(), "MultiplayerGameStart", gt);
    else if (GameManager* gm = GameManager::Current())
        ::cs::SendMessage(gm->gameObject(), "MultiplayerGameStart", gt);
}

void MultiplayerManager::BeginMatch() {
    StopRoutine("BeginMatchHelper");
    StartRoutine("BeginMatchHelper", BeginMatchHelper());
}

Routine MultiplayerManager::BeginMatchHelper() {
    matchReady = false;
    matchStartTime = -1.0f;
    opponentWantsRematch = peerFinished = finishedSent = false;
    Log::Info(">>>>>>>>> Beginning match");
    for (;;) {
        // On the server the client's answer sets this flag; on the client the server's proposal
        // does.
        if (opponentMatchReady) {
            Log::Info(">>>>>>>>>>>> Match Ready");
            matchReady = matchActive = true;
            // From here on late ready messages are dropped, as they could swap the server and
            // client sides during play.
            handshakeOn = false;
            co_return;
        }
        // The server proposes a start 4 seconds ahead on the shared clock and proposes again only
        // once that time has passed unanswered. At clock 20.0 it sends 24.0; with no answer by
        // then, the next proposal is a little over 28.0.
        if (isServer && (matchStartTime < 0.0f || matchStartTime < NetworkTime::Time())) {
            matchStartTime = NetworkTime::Time() + 4.0f;
            SendPacket(MatchStartTimePacket{matchStartTime});
            Log::Info(std::to_string(matchStartTime) + " " + std::to_string(NetworkTime::Time()));
            Log::Info("sending match start time");
        }
        co_await WaitForSeconds(0.1f);
    }
}

void MultiplayerManager::EndMatch(EndGameType endReason, Player* winner) {
    // The first recorded end wins: matchActive is cleared below, so a later call cannot change the
    // result.
    if (!matchActive) return;
    CourtManager* court = OptionalSingleton<CourtManager>();
    const int ours = court ? court->OurScore() : 0, theirs = court ? court->OpponentScore() : 0;
    if (endReason == EndGameType::FinishedHotspots || endReason == EndGameType::FinishedAroundTheWorld ||
        endReason == EndGameType::FinishedShootout) {
        // Scores of 21 to 18 give Win, 18 to 21 Lose and equal scores Draw. Without a court both
        // count as 0, which is a Draw.
        winType = ours == theirs ? WinType::Draw : (theirs >= ours ? WinType::Lose : WinType::Win);
        static constexpr const char* kNames[] = {"Win", "Lose", "Draw"};
        Log::Info(std::string("Multiplayer WinType: ") + kNames[static_cast<int>(winType)]);
    } else if (endReason == EndGameType::GameClockExpired) {
        // A null winner counts as a loss. End reasons outside these two branches leave winType as
        // it was.
        winType = winner && winner == GameState::i()->MainPlayer().get() ? WinType::Win : WinType::Lose;
    }
    matchActive = false;
    // Rematch returns at once while this is true, so it must be cleared before the player can ask
    // again.
    rematchReady = false;
}

void MultiplayerManager::SendFinished() {
    SendPacket(GameEndPacket{static_cast<int>(EndGameType::FinishedShootout)});
    // Set even when SendPacket dropped the message for want of a connected room.
    finishedSent = true;
}

void MultiplayerManager::LeaveMatch() {
    Log::Info("leaving match");
    // The goodbye must go out before Leave, because SendPacket sends only while the room is
    // connected.
    SendPacket(DisconnectPacket{});
    Services::Get().rooms().Leave();
    Reset();
    NetworkTime::Reset();
}

void MultiplayerManager::Rematch() {
    if (rematchReady) return;
    playerWantsRematchEvent.Raise();
    Log::Info(">>>>>>>>>>> Player Wants Rematch");
    // Reset leaves opponentWantsRematch alone, so a peer request handled before ours still counts.
    // It does reopen the handshake, which the next line closes again to keep the sides of the
    // match.
    Reset();
    handshakeOn = false;
    StartRoutine("WaitForRematch", WaitForRematch());
}

Routine MultiplayerManager::WaitForRematch() {
    rematchReady = true;
    // Sent before the flag is checked, so a peer that asked first still gets our request and can
    // start too.
    SendPacket(OpponentWantsRematchPacket{});
    float counter = 0.0f;
    for (bool first = true;; first = false) {
        if (!first) counter += 0.1f;
        if (opponentWantsRematch) {
            // Reset cleared this in Rematch, so it is set again before the game manager restarts
            // play.
            matchActive = true;
            if (GameManager* gm = GameManager::Current()) gm->Rematch();
            // Cleared so that the next rematch waits for a fresh request.
            opponentWantsRematch = false;
            co_return;
        }
        // The request is repeated about once a second, which also covers a peer whose own Reset
        // emptied its queue with our first one inside.
        if (counter > 1.0f) {
            SendPacket(OpponentWantsRematchPacket{});
            counter = 0.0f;
        }
        co_await WaitForSeconds(0.1f);
    }
}

void MultiplayerManager::OpponentDisconnect(DisconnectReason reason) {
    // Leaving, a lost peer and a timeout can all report the same departure; only the first gets
    // through until Reset sets connected again.
    if (!connected) return;
    connected = false;
    Log::Info("opponent disconnected");
    StopRoutine("WaitForMatchConnect");
    StopRoutine("BeginMatchHelper");
    StopRoutine("WaitForRematch");
    CourtManager* court = OptionalSingleton<CourtManager>();
    // The game is ended here only while the court is in play; before that, stopping the routines
    // is enough.
    if (matchActive && court && court->GameOn())
        if (GameManager* gm = GameManager::Current())
            gm->EndGame(reason == DisconnectReason::Timeout ? EndGameType::ConnectionLost : EndGameType::Quit,
                        opponentPlayer.get());
    // On the title the player is told why and the menu is reset at once, without waiting for the
    // alert's button.
    if (TitleManager::Exists()) {
        if (reason == DisconnectReason::Timeout)
            Services::Get().alerts().Show("Timeout", "Connection timed out", {"Okay"});
        else
            Services::Get().alerts().Show("Opponent Left", "Your opponent has left the match", {"Okay"});
        TitleManager::i()->ResetMenu();
    }
    opponentDisconnectedEvent.Raise();
}

Player* MultiplayerManager::RemotePlayer(int playerNum) const {
    // Needs a live GameState, as the pointer is used without a check.
    GameState* game = GameState::i();
    Player* local = game->MainPlayer().get();
    for (const Ref<Player>& r : game->Players) {
        Player* p = r.get();
        // The local player is skipped even when the number matches, so a peer's message cannot act
        // on him.
        if (!p || p->PlayerNum() != playerNum || p == local) continue;
        // Once opponentPlayer is set, no other player qualifies; until then the first non-local
        // player with the number is returned.
        if (opponentPlayer && p != opponentPlayer.get()) continue;
        return p;
    }
    return nullptr;
}

}  // namespace cs
