#pragma once
// Fills the game's player list for each game type, pairs teammates, answers lookups by number and
// team, switches ball collisions and keeps the big-heads mode; also carries the players' sound clips.
#include <memory>
#include <string>
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameType.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"

namespace cs {

class Ball;
class Bot;
class Player;

class PlayerManager : public SingletonScript<PlayerManager> {
    CS_COMPONENT(PlayerManager, SingletonScript<PlayerManager>)
public:
    using Clip = std::shared_ptr<AudioClip>;
    using Clips = std::vector<Clip>;
    static void Describe(Fields<PlayerManager>& f);

    static inline Event<bool> changeBigHeadsEvent;

    Clip blockClip, passClip;
    Clips stealClips;
    Clip startMoveClip;
    Clips endMoveClips, dunkClips, shootClips, footstepClips, jumpClips, landClips, catchClips;
    Clip grabBallFromRackClip, loseBallClip, cheerClip;
    Clips clapClips, tauntClips, yesTauntClips, pointTauntClips, fistTauntClips;

    bool bigHeads = false;
    int opponentID = -1;
    static constexpr int characterCount = 4;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void NewGame();
    void SetupPlayers(GameType gameType);
    Bot* AddBot(Vector3 position, int teamNum, int charID = -1);
    void RemoveBot(Player* p);
    void ClearPlayers();
    Player* PlayerForNum(int num) const;
    std::vector<Player*> PlayersForTeamNum(int num) const;
    Player* Teammate(Player* player) const;
    Player* MainPlayerForOtherTeam() const;
    /// The name with every occurrence of its last character replaced by the next character code.
    bool TeamHasBall() const;
    void IgnoreBallCollisions(Player* p, bool ignore);
    void IgnoreBallCollisions(Ball* ball, bool ignore);
    void IgnoreBallCollisions(Ball* ball, bool ignore, Player* exception);
    static std::string TeammateNameFor(const std::string& playerName);
    void HidePlayers();
    void ShowPlayers();
    void SetBigHeads(bool value);
    int OpponentID() const { return opponentID; }

    /// A random clip of a list, or none.
    static Clip RandomClip(const Clips& clips);

private:
    Player* MakePlayer(int charID, int teamNum, int playerNum, float courtSide, bool bot, const char* suffix);
    void AddTaggedPlayers();
    int ArcadeOpponent() const;
    /// This device serves the match (always offline).
    bool ServerSide() const;
    void SetupOnlineOpponent(Player* main, bool isServer);

    Subscription sceneLoaded_;
};

}  // namespace cs
