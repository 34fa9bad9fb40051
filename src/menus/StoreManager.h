#pragma once
// The store's stand: the viewed character and its teammate on the court's "Customize Transform",
// wearing the viewed shoes and holding the viewed ball, tinted dark while their team is locked; and
// the store's not-enough-coins dialog.
#include <array>
#include <memory>
#include <string>

#include "foundation/SingletonScript.h"

namespace cs {

class Ball;
class Dialog;
class Material;
class Player;

class StoreManager : public SingletonScript<StoreManager> {
    CS_COMPONENT(StoreManager, SingletonScript<StoreManager>)
public:
    static void Describe(Fields<StoreManager>& f);
    static void Messages(MessageMap<StoreManager>& m);

    std::array<Ref<Player>, 2> customizePlayers;
    Ref<Player> customizePlayer;
    Ref<Player> customizePlayerTeammate;
    /// Id of the shoes worn on the stand; -1 for none.
    int customizeShoes = -1;
    Ref<Ball> customizeBasketball;
    /// Lock icon of a tile, plain and gold (the gold one marks an item above the player's level).
    std::shared_ptr<Material> lockMat, goldLockMat;

    Player* CustomizePlayer() const;
    Player* CustomizePlayerTeammate() const;
    int CustomizeShoes() const { return customizeShoes; }
    Ball* CustomizeBasketball() const;

    void Start() override;

    /// Puts that character and its teammate on the stand; an unlocked one becomes the selection.
    void ViewCharacter(int characterID, bool visible);
    /// The teammate becomes the viewed character.
    void SwitchCharacters();
    /// Tries the shoes on the stand player (nothing is saved).
    void ViewShoes(int shoesID);
    /// Puts a new ball of that id in the stand player's hands; an unlocked one becomes the selection.
    void ViewBall(int ballID);
    /// Back from any try-on to the saved character and its saved shoes.
    void RevertVisibleItems();
    void UpdatePlayerColors();
    /// The stand players brighten over 1.5 s (after a team is bought).
    void FadeInPlayerColors();
    void SetCharacterVisibility(bool visible);
    void SetBasketballVisibility(bool visible);

    /// The not-enough-coins dialog for "characters", "shoes", "balls" or "dunks" costing amount.
    void ShowNotEnoughGasCapsDialog(const std::string& objectKind, int amount);
    void CloseDialogEvent(Dialog* dialog);

    /// Body text of the not-enough-coins dialog, empty for an unknown kind.
    static std::string NotEnoughCoinsText(const std::string& objectKind, int amount);

private:
    Player* MakeStandPlayer(int characterID, int playerNum, const char* suffix);
    void PlaceTeammate(const Vector3& position);
    void HoldBall();
    Routine SetPlayerIdle();
    Routine ShowPlayersHelper();
    Routine FadeInPlayerColorsHelper();
};

}  // namespace cs
