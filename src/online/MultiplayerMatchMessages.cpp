// MultiplayerManager: the queue of received bodies and the receivers of the handshake and match
// messages. A body is taken only from the room's other participant and only up to the room's size
// limit; its fields are read whole (a body that ends early, carries a count past its end or a float
// that is not a number is dropped with one log line) before any receiver acts on it.
#include <string>

#include "modes/AroundTheWorldGameManager.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "modes/HORSEGameManager.h"
#include "modes/HotspotsGameManager.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/ShootoutGameManager.h"
#include "online/MultiplayerManager.h"
#include "online/NetworkTime.h"
#include "platform/core/LogThrottle.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

namespace {

const char* const kTypeNames[kPacketTypeCount] = {
    "DISCONNECT", "OPPONENT_READY", "OPPONENT_READY_ACK", "MATCH_START_TIME", "TIME_REQUEST", "CLOCK_SYNC",
    "OPPONENT_WANTS_REMATCH", "PLAYER_UPDATE", "START_ROUND", "END_ROUND", "START_TURN", "END_TURN",
    "SHOOTING_SPOT", "GRAB_BALL", "SHOOT_JUMP", "SHOOT_RELEASE", "DUNK", "DUNK_RELEASE", "SCORE", "STUN",
    "TAUNT", "PASS", "STEAL", "BLOCK", "SHOT_CLOCK", "GAME_END"};

// A peer can send a message every frame: each kind of line is written ten times a second at most.
constexpr LogThrottle kMatchMessageLines{10};

/// Reads the fields of M into its kept message and hands that to receive; a body that does not read
/// is dropped with a log line.
template <class M, class F, class Kept>
void Read(Kept& kept, ByteStream& body, F&& receive) {
    M& message = std::get<M>(kept);
    if (!ReadPacketFieldsInPlace(body, message)) {
        const std::string line = std::string("Dropped a malformed ") + kTypeNames[static_cast<int>(M::kType)] + " message";
        kMatchMessageLines.Warning(line, line);
        return;
    }
    receive(message);
}

/// A display name as plain text: control characters become spaces, and it is cut to max characters.
std::string CleanName(const std::string& name, size_t max) {
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < name.size() && characters < max;) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;  // the text is valid UTF-8
        if (c < 0x20 || c == 0x7F)
            out += ' ';
        else
            out.append(name, i, n);
        i += n;
        ++characters;
    }
    return out;
}

/// The ball the opponent picked when the catalogue has it, else the default ball.
int KnownBall(int id) {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    if (catalogue && catalogue->BallForID(id)) return id;
    Log::Warning("The opponent's ball " + std::to_string(id) + " is not in the catalogue; using the default ball");
    return 1000;
}

}  // namespace

void MultiplayerManager::MessageReceived(const std::string& sender, std::span<const uint8_t> body) {
    const std::string opponent = Services::Get().rooms().otherParticipantId();
    if (opponent.empty() || sender != opponent) {
        kMatchMessageLines.Warning("Dropped a message from " + sender + ", who is not the opponent in this room", "stranger");
        return;
    }
    if (body.size() > ByteStream::kMaxMessageSize) {
        kMatchMessageLines.Warning("Dropped a message of " + std::to_string(body.size()) + " bytes, over the limit", "too long");
        return;
    }
    // Stamped as the room client hands it over, not when a later frame handles it: the clock
    // exchanges measure the round trip to here.
    packetQueue.Push(body, Time::RealtimeNow());
}

void MultiplayerManager::HandleQueuedPackets() {
    for (int handled = 0; handled < kMessagesPerFrame && packetQueue.Pop(handling_); ++handled)
        ReceivePacket(handling_.bytes, handling_.arrivedAt);
}

void MultiplayerManager::ReceivePacket(std::span<const uint8_t> bytes) { ReceivePacket(bytes, Time::RealtimeNow()); }

void MultiplayerManager::ReceivePacket(std::span<const uint8_t> bytes, double arrivedAt) {
    if (!connected) return;
    ByteStream& body = reader_;
    body.Load(bytes);
    int value = 0;
    if (!body.Deserialize(value)) {
        kMatchMessageLines.Warning("Dropped a message too short for its type", "too short");
        return;
    }
    const std::optional<PacketType> type = PacketTypeFromInt(value);
    if (!type) {
        kMatchMessageLines.Warning("Dropped a message of unknown type " + std::to_string(value), "unknown type");
        return;
    }
    Dispatch(*type, body, arrivedAt);
}

namespace {
/// Rounds belong to HORSE in a HORSE game, else to Hotspots; each receiver checks its own mode.
template <class F>
void ToRoundMode(F&& receive) {
    if (GameState::i()->GameType == GameType::HorseMP) {
        if (HORSEGameManager* horse = OptionalSingleton<HORSEGameManager>()) receive(*horse);
    } else if (HotspotsGameManager* hotspots = OptionalSingleton<HotspotsGameManager>()) {
        receive(*hotspots);
    }
}
}  // namespace

void MultiplayerManager::Dispatch(PacketType type, ByteStream& body, double arrivedAt) {
    NetworkTime* clock = NetworkTime::Exists() ? NetworkTime::i() : nullptr;
    switch (type) {
        case PacketType::DISCONNECT: OpponentDisconnect(DisconnectReason::OpponentLeft); break;
        case PacketType::OPPONENT_READY:
            Read<OpponentReadyPacket>(received_, body, [this](const auto& m) { OpponentReadyMessage(m); });
            break;
        case PacketType::OPPONENT_READY_ACK:
            Read<OpponentReadyAckPacket>(received_, body, [this](const auto& m) { OpponentReadyAckMessage(m); });
            break;
        case PacketType::MATCH_START_TIME: MatchStartTime(body); break;
        case PacketType::TIME_REQUEST:
            Read<TimeRequestPacket>(received_, body, [clock, arrivedAt](const auto& m) {
                if (clock) clock->recieveTimeRequest(m, arrivedAt);
            });
            break;
        case PacketType::CLOCK_SYNC:
            if (clock) clock->clockSyncComplete();
            break;
        case PacketType::OPPONENT_WANTS_REMATCH: OpponentWantsRematch(); break;
        case PacketType::PLAYER_UPDATE:
            Read<PlayerUpdatePacket>(received_, body, [this](const auto& m) { PlayerUpdate(m); });
            break;
        case PacketType::SHOOTING_SPOT:
            Read<ShootingSpotPacket>(received_, body, [this](const auto& m) { ShootingSpot(m); });
            break;
        case PacketType::GRAB_BALL:
            Read<GrabBallPacket>(received_, body, [this](const auto& m) { GrabBall(m); });
            break;
        case PacketType::SHOOT_JUMP:
            Read<ShootJumpPacket>(received_, body, [this](const auto& m) { ShootBall(m); });
            break;
        case PacketType::SHOOT_RELEASE:
            Read<ShootReleasePacket>(received_, body, [this](const auto& m) { ShootReleaseBall(m); });
            break;
        case PacketType::DUNK:
            Read<DunkPacket>(received_, body, [this](const auto& m) { Dunk(m); });
            break;
        case PacketType::DUNK_RELEASE:
            Read<DunkReleasePacket>(received_, body, [this](const auto& m) { DunkRelease(m); });
            break;
        case PacketType::SCORE:
            Read<ScorePacket>(received_, body, [this](const auto& m) { Score(m); });
            break;
        case PacketType::STUN:
            Read<StunPacket>(received_, body, [this](const auto& m) { Stun(m); });
            break;
        case PacketType::TAUNT:
            Read<TauntPacket>(received_, body, [this](const auto& m) { Taunt(m); });
            break;
        case PacketType::PASS:
            Read<PassPacket>(received_, body, [this](const auto& m) { PassBall(m); });
            break;
        case PacketType::GAME_END:
            Read<GameEndPacket>(received_, body, [this](const auto& m) { GameEnd(m); });
            break;
        case PacketType::START_ROUND:
            Read<StartRoundPacket>(received_, body,
                                   [](const auto& m) { ToRoundMode([&](auto& mode) { mode.StartRound(m); }); });
            break;
        case PacketType::END_ROUND:
            Read<EndRoundPacket>(received_, body,
                                 [](const auto& m) { ToRoundMode([&](auto& mode) { mode.EndRound(m); }); });
            break;
        case PacketType::START_TURN:
            Read<StartTurnPacket>(received_, body, [](const auto& m) {
                if (AroundTheWorldGameManager* atw = OptionalSingleton<AroundTheWorldGameManager>()) atw->StartTurn(m);
            });
            break;
        case PacketType::END_TURN:
            Read<EndTurnPacket>(received_, body, [](const auto& m) {
                if (AroundTheWorldGameManager* atw = OptionalSingleton<AroundTheWorldGameManager>()) atw->EndTurn(m);
            });
            break;
        // Nothing writes these three: they change nothing.
        case PacketType::STEAL:
        case PacketType::BLOCK:
        case PacketType::SHOT_CLOCK: break;
    }
}

namespace {
/// The handshake's messages after it is over (a peer that re-sends them would swap the sides).
bool OutsideHandshake(bool handshakeOn, const char* message) {
    if (handshakeOn) return false;
    kMatchMessageLines.Warning(std::string("Dropped ") + message + " message outside the handshake", message);
    return true;
}
}  // namespace

void MultiplayerManager::OpponentReadyMessage(const OpponentReadyPacket& m) {
    if (OutsideHandshake(handshakeOn, "an OPPONENT_READY")) return;
    // The peer re-sends its ready until answered, always with the seed of its match: one with another
    // seed is not of this match, and would swap the sides once the players stand in their halves.
    if (opponentSeed && m.handshakeSeed != *opponentSeed) {
        kMatchMessageLines.Warning("Dropped an OPPONENT_READY message with another seed than the handshake's",
                                   "OPPONENT_READY seed");
        return;
    }
    opponentSeed = m.handshakeSeed;
    opponentName = CleanName(m.displayName, kMaxNameLength);
    if (MultiplayerGameManager* game = OptionalSingleton<MultiplayerGameManager>()) {
        game->opponentSelectedCharacter = m.characterId;
        game->opponentSelectedShoes = m.shoesId;
        game->opponentSelectedBall = KnownBall(m.ballId);
    }
    Log::Info(">>>>>>>>> Received Opponent Ready!");
    opponentConnected = true;
    SendReadyAck();
    isServer = handshakeSeed > m.handshakeSeed;
    Log::Info(isServer ? "we're the server" : "we're not the server");
}

void MultiplayerManager::OpponentReadyAckMessage(const OpponentReadyAckPacket& m) {
    if (OutsideHandshake(handshakeOn, "an OPPONENT_READY_ACK")) return;
    opponentReady = true;
    opponentName = CleanName(m.displayName, kMaxNameLength);
    if (MultiplayerGameManager* game = OptionalSingleton<MultiplayerGameManager>()) {
        game->opponentSelectedCharacter = m.characterId;
        game->opponentSelectedShoes = m.shoesId;
    }
    Log::Info(">>>>>>>>> Got Opponent Ack Message");
}

void MultiplayerManager::MatchStartTime(ByteStream& body) {
    if (OutsideHandshake(!matchReady, "a MATCH_START_TIME")) return;
    if (isServer) {
        opponentMatchReady = true;
        Log::Info(">>>>>>>>> Opponent (client) ready to begin match " + std::to_string(matchStartTime));
        return;
    }
    Read<MatchStartTimePacket>(received_, body, [this](const MatchStartTimePacket& m) {
        matchStartTime = m.startTime;
        opponentMatchReady = true;
        Log::Info(">>>>>>>>> Opponent (server) ready to begin match " + std::to_string(m.startTime));
        SendPacket(MatchStartTimeAnswerPacket{});
    });
}

void MultiplayerManager::OpponentWantsRematch() {
    opponentWantsRematch = true;
    kMatchMessageLines.Write(LogLevel::Info, ">>>>>>>>> Other player wants rematch", "rematch");
    opponentWantsRematchEvent.Raise();
}

void MultiplayerManager::ShootingSpot(const ShootingSpotPacket& m) {
    if (!matchActive) return;
    // The peer's racks stand on its own half of the spots: 3 to 5 when we serve, else 0 to 2.
    const int first = isServer ? 3 : 0;
    if (m.spotNum < first || m.spotNum >= first + 3) {
        kMatchMessageLines.Warning("Dropped a SHOOTING_SPOT message that does not fit the match", "SHOOTING_SPOT");
        return;
    }
    if (ShootoutGameManager* mode = OptionalSingleton<ShootoutGameManager>()) mode->ShowOpponentSpot(m.spotNum);
}

void MultiplayerManager::GameEnd(const GameEndPacket& m) {
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (matchActive && m.endType == static_cast<int>(EndGameType::FinishedShootout)) peerFinished = true;
    if (!matchActive || !court || !court->GameOn()) return;
    if (m.endType < 0 || m.endType > static_cast<int>(EndGameType::Reset)) {
        kMatchMessageLines.Warning("Dropped a GAME_END message that does not fit the match", "GAME_END");
        return;
    }
    EndGameType type = static_cast<EndGameType>(m.endType);
    if (type == EndGameType::FinishedShootout) {
        // The peer's clock ran out: ours ends too, and our end routine records the match once our
        // own last baskets are in and sent, so both devices settle on the same scores.
        if (GameManager* gm = GameManager::Current()) gm->EndGame(type, nullptr);
        Log::Info(">>>>>>>>> Game Ending");
        return;
    }
    if (type == EndGameType::Quit) type = EndGameType::OpponentQuit;
    if (GameManager* gm = GameManager::Current()) gm->EndGame(type, opponentPlayer.get());
    EndMatch(type, opponentPlayer.get());
    Log::Info(">>>>>>>>> Game Ending");
}

}  // namespace cs
