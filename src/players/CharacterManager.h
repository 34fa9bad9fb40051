#pragma once
// The item catalogue: character templates, teams, shoes, balls and dunks, the unlocked items and the
// saved selections, and the item rules built on them.
#include <memory>
#include <string>
#include <vector>

#include "foundation/DictionaryToString.h"
#include "foundation/Rangef.h"
#include "foundation/SingletonScript.h"
#include "menus/PossibleReward.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/audio/AudioClip.h"
#include "players/BallItem.h"
#include "presentation/AudioCrumb.h"
#include "players/Dunk.h"
#include "players/Shoes.h"
#include "players/Team.h"

namespace cs {

class Player;
class Texture;

class CharacterManager : public SingletonScript<CharacterManager> {
    CS_COMPONENT(CharacterManager, SingletonScript<CharacterManager>)
public:
    static void Describe(Fields<CharacterManager>& f);

    // Content.
    /// Character templates (objects carrying a Player), keyed by Player::id.
    std::vector<Ref<GameObject>> playerPrefabs;
    std::vector<Team> teams;
    std::vector<Shoes> shoes;
    std::vector<BallItem> balls;
    std::vector<Dunk> dunks;
    std::shared_ptr<AudioClip> dunkJumpClip;
    /// The sound of a stun and of the dunk slow motion.
    AudioCrumb stunCrumb, slowMoCrumb;
    /// Running speed by speed ability.
    Rangef speedRange{18.0f, 28.0f};
    /// Widening of the make window by shooting ability.
    Rangef shootingAccuracyRange{-0.1f, 0.1f};
    /// Dunk-bar gain by dunk ability.
    AnimationCurve dunkPowerIncreaseCurve;
    AnimationCurve levelingDifficultyCurve;

    // Built at creation.
    std::vector<std::pair<int, Ref<GameObject>>> playerPrefabDict;
    /// Every character id of the team table, in table order (duplicates kept).
    std::vector<int> playerIDs;
    /// As saved: ids the catalogue no longer lists stay (a later content update may list them
    /// again) and are ignored for display and play.
    std::vector<int> unlockedTeams, unlockedShoes, unlockedBalls, unlockedDunks;
    /// Character id to worn shoes id, as saved (unknown shoes are not worn).
    IntDict shoesDict;

    void Awake() override;

    // Selections and templates.
    /// The saved selection, or the default while the catalogue does not list it.
    int SelectedCharacterID() const;
    void SetSelectedCharacterID(int id);
    int SelectedBallID() const;
    void SetSelectedBallID(int id);
    /// A new copy of the selected character in its worn shoes.
    Player* InstantiatePlayer();
    Player* InstantiatePlayer(int id);
    Player* InstantiatePlayer(int id, int shoesID);
    /// The template with that id, else template 1000 (logged).
    GameObject* PlayerPrefab(int id) const;
    Shoes ShoesOnCharacter(int id) const;
    /// Hands the texture "Shoes/" + id to the player when the content has one.
    void GetShoesTexture(Player* player, std::shared_ptr<Texture> baseTex, int shoesID) const;
    void SetCharacterShoes(int charID, int shoesID);

    // Characters and teams.
    int RandomCharacterID(int avoidCharacterID) const;
    int OtherCharForID(int id) const;
    int MainCharForID(int id) const;
    const Team* TeamForCharID(int id) const;
    const Team* TeamForID(int id) const;
    int NextCharacterID(int id) const;
    int PreviousCharacterID(int id) const;
    bool PlayerUnlocked(int id) const;
    bool TeamUnlocked(int id) const { return Contains(unlockedTeams, id); }
    void UnlockTeam(int id);
    std::vector<Team> VisibleTeams() const;

    // Shoes, balls and dunks.
    bool ShoesUnlocked(int id) const { return Contains(unlockedShoes, id); }
    bool BallUnlocked(int id) const { return Contains(unlockedBalls, id); }
    bool DunkUnlocked(int id) const { return Contains(unlockedDunks, id); }
    void UnlockShoes(int id);
    void UnlockBall(int id);
    void UnlockDunk(int id);
    /// The row, or a default record carrying that id.
    Shoes ShoesForID(int id) const;
    const BallItem* BallForID(int id) const;
    const Dunk* DunkForID(int id) const;
    std::vector<Shoes> VisibleShoes() const;
    std::vector<BallItem> VisibleBalls() const;
    std::vector<Dunk> VisibleDunks() const;
    int RandomShoesID() const;
    int RandomUnlockedBall() const;
    int RandomUnlockedDunk() const;
    int RandomDunk() const;

    // Rewards and random teams.
    cs::PossibleReward PossibleReward(bool multiplayerGame) const;
    std::vector<int> GetRandomTeams(int ignoreTeam) const;
    int GenerateRandomTeam(const std::vector<int>& ignoreTeams, bool specialTeam) const;

    static constexpr int kDefaultCharacter = 1000;

private:
    /// Logs saved selections and unlocks that name no catalogue item; they are kept.
    void ReportUnknownSaved() const;
    bool KnownCharacter(int id) const;
    bool KnownBall(int id) const;
    bool KnownShoes(int id) const;
    static bool Contains(const std::vector<int>& list, int id);
    static void UnlockInto(std::vector<int>& list, int id, const char* key);

    int selectedCharacterID = kDefaultCharacter;
    int selectedBallID = 1000;
};

}  // namespace cs
