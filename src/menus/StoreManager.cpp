/*
 * Keeps the store's stand: the viewed player, a teammate behind him and a ball that follows the
 * viewed one. customizePlayers holds the pair in fixed slots, while customizePlayer and
 * customizePlayerTeammate say who has which role; SwitchCharacters swaps the roles without
 * building anyone anew. Any item can be viewed, but characters and balls become the saved
 * selection only when unlocked, and RevertVisibleItems goes back to the selected character and his
 * own shoes. customizeShoes remembers the shoes last shown, so that the same pair is not applied
 * again.
 */
#include "menus/StoreManager.h"

#include "menus/AttributeScreen.h"
#include "menus/Playerboard.h"
#include "menus/StorePlayer.h"
#include "menus/TitleBall.h"
#include "menus/TitlePlayer.h"
#include "platform/content/Register.h"
#include "menus/FloatingTeam.h"
#include "menus/StoreScreen.h"
#include "ui/UIToggleButton.h"
#include "platform/render/Renderer.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"
#include "ui/UIButton.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "players/PlayerAnimator.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Court.h"
#include "simulation/OptionalSingleton.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/NumberText.h"
#include "ui/Spinnable.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(StoreManager)

namespace {
// Added to the viewed player's position in world axes: with him at (5, 0, 1), the teammate stands
// at (6.2, 0, 3).
constexpr Vector3 kTeammateOffset{1.2f, 0.0f, 2.0f};

Color StoreGrey(float v) { return {v, v, v, 1.0f}; }

/// Shades a stand player's kit as one: his body and shoes materials (`Player::SetColor`) and every
/// other piece of his figure drawn in a copy of either (the shorts, the shoes on his feet).
void TintKit(Player* p, const Color& c) {
    if (!p) return;
    p->SetColor(c);
    const Material* body = p->bodyMat.get();
    const Material* shoes = p->shoesMat.get();
    // Matches by name, since a copy is a different object: a material "Kit" matches the player's
    // own "Kit" or "Kit (Instance)". The player's own two materials are left out, having been
    // coloured by SetColor above.
    const auto isKit = [&](const Material* m) {
        for (const Material* own : {body, shoes})
            if (own && m && m != own && (m->name == own->name || m->name + " (Instance)" == own->name)) return true;
        return false;
    };
    for (Renderer* r : p->gameObject()->GetComponentsInChildren<Renderer>(true)) {
        bool kit = false;
        // This first look uses sharedMaterials, so materials() is asked only of renderers that
        // hold a piece of the kit.
        for (const auto& m : r->sharedMaterials()) kit = kit || isKit(m.get());
        if (!kit) continue;
        // A renderer may mix kit with other materials, so each is tested again and the others keep
        // their colour.
        for (const auto& m : r->materials())
            if (isKit(m.get())) m->SetColor(c);
    }
}

void UpdateStars() {
    if (AttributeScreen* attributes = ::cs::FindObjectOfType<AttributeScreen>()) attributes->UpdateStars();
}
}  // namespace

void StoreManager::Describe(Fields<StoreManager>& f) {
    f.Add("lockMat", &StoreManager::lockMat).Add("goldLockMat", &StoreManager::goldLockMat);
}

void StoreManager::Messages(MessageMap<StoreManager>& m) {
    m.On<&StoreManager::CloseDialogEvent>("CloseDialogEvent");
}

Player* StoreManager::CustomizePlayer() const { return customizePlayer.get(); }
Player* StoreManager::CustomizePlayerTeammate() const { return customizePlayerTeammate.get(); }
Ball* StoreManager::CustomizeBasketball() const { return customizeBasketball.get(); }

void StoreManager::Start() {
    // Passing false builds the pair without showing it; the players stay inactive until they are
    // made visible.
    if (CharacterManager* catalogue = OptionalSingleton<CharacterManager>())
        ViewCharacter(catalogue->SelectedCharacterID(), false);
}

// Stand players stay out of play: player numbers 1000 and 1001, no tag, no navigation.
Player* StoreManager::MakeStandPlayer(int characterID, int playerNum, const char* suffix) {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    // Null when there is no catalogue or it makes no player, and callers must allow for that.
    Player* p = catalogue ? catalogue->InstantiatePlayer(characterID) : nullptr;
    if (!p) return nullptr;
    GameObject* go = p->gameObject();
    go->AddComponent<StorePlayer>();
    // Handed back inactive. ShowPlayersHelper or SetCharacterVisibility switches it on.
    go->SetActive(false);
    p->playerNum = playerNum;
    if (PlayerAgent* agent = p->GetPlayerAgent()) agent->SetEnabled(false);
    go->SetName(go->name() + suffix);
    go->SetTag("Untagged");
    if (PlayerAnimator* animator = p->playerAnimator.get()) animator->SetIdle(0);
    return p;
}

// Takes the viewed player's position and not the teammate's own. The teammate is turned half round
// about the vertical axis.
void StoreManager::PlaceTeammate(const Vector3& position) {
    Player* mate = customizePlayerTeammate.get();
    if (!mate) return;
    mate->transform()->SetPosition(position + kTeammateOffset);
    mate->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
}

// Rebuilds the pair only when the stand is empty or another character is asked for. For the
// character already there, it just puts his own shoes back and refreshes colours and stars.
void StoreManager::ViewCharacter(int characterID, bool visible) {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    if (!catalogue) return;
    Vector3 position;
    Quaternion rotation;
    bool rebuild = true;
    if (Player* current = customizePlayer.get()) {
        // Read before the old player is destroyed, so the new one takes over his place and his
        // turn.
        position = current->transform()->position();
        rotation = current->transform()->rotation();
        rebuild = current->id != characterID;
        if (rebuild) Destroy(current->gameObject());
    } else if (Court* court = Court::current()) {
        // With nobody on the stand yet, the court's marker gives the place.
        if (Transform* spot = court->Location("Customize Transform")) {
            position = spot->position();
            rotation = spot->rotation();
        }
    }
    if (rebuild) {
        // The teammate belongs to the character being replaced, so both go together.
        if (Player* mate = customizePlayerTeammate.get()) Destroy(mate->gameObject());
        // A locked character can be viewed but is not saved as the selection.
        if (catalogue->PlayerUnlocked(characterID)) catalogue->SetSelectedCharacterID(characterID);
        Player* p = MakeStandPlayer(characterID, 1000, " Customizable Player");
        customizePlayers[0] = p;
        customizePlayer = p;
        // No shoes have been shown on the new player yet. Without this reset, ViewShoes would skip
        // him whenever his shoes had the same id as those of the player before.
        customizeShoes = -1;
        if (p) {
            p->transform()->SetPosition(position);
            p->transform()->SetRotation(rotation);
            // Needs customizePlayer to be set already, because HoldBall reads it.
            HoldBall();
            p->gameObject()->AddComponent<Spinnable>();
        }
        ViewShoes(catalogue->ShoesOnCharacter(characterID).id);
        Player* mate = MakeStandPlayer(catalogue->OtherCharForID(characterID), 1001, " Customizable Teammate");
        customizePlayers[1] = mate;
        customizePlayerTeammate = mate;
        PlaceTeammate(position);
    } else {
        ViewShoes(catalogue->ShoesOnCharacter(characterID).id);
    }
    // Runs after both players are in place, since it shades the two of them.
    UpdatePlayerColors();
    UpdateStars();
    // With false, the players' active state is left alone: new ones stay inactive, and one already
    // showing stays so.
    if (visible) StartRoutine("ShowPlayersHelper", ShowPlayersHelper());
}

// Players are never being fitted with shoes here, so both show at once.
Routine StoreManager::ShowPlayersHelper() {
    if (Player* p = customizePlayer.get()) p->gameObject()->SetActive(true);
    if (Player* mate = customizePlayerTeammate.get()) mate->gameObject()->SetActive(true);
    co_return;
}

// Does nothing until both ball and player exist. ViewCharacter and ViewBall both call it, so
// whichever comes second joins the two.
void StoreManager::HoldBall() {
    Ball* ball = customizeBasketball.get();
    Player* p = customizePlayer.get();
    if (!ball || !p) return;
    ball->Follow(p);
    StartRoutine("SetPlayerIdle", SetPlayerIdle());
}

// Sets the pose at once and again on the next frame. The player is looked up on each pass, because
// he may have been replaced in between.
Routine StoreManager::SetPlayerIdle() {
    for (int pass = 0; pass < 2; ++pass) {
        if (Player* p = customizePlayer.get())
            if (PlayerAnimator* animator = p->playerAnimator.get()) {
                animator->SetIdle(1);
                if (Animator* a = animator->GetComponent<Animator>()) a->SetBool("Has Ball", true);
            }
        if (pass == 0) co_await NextFrame{};
    }
}

// Swaps the roles of the two players, and the new viewed one takes over the other's exact place
// and turn. Needs both to exist.
void StoreManager::SwitchCharacters() {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    Player* viewed = customizePlayer.get();
    Player* mate = customizePlayerTeammate.get();
    if (!catalogue || !viewed || !mate) return;
    const Vector3 position = viewed->transform()->position();
    const Quaternion rotation = viewed->transform()->rotation();
    // ViewShoes works on customizePlayer, so shoes that were only being tried on must be put back
    // before the roles change.
    if (catalogue->ShoesOnCharacter(viewed->id).id != customizeShoes) ViewShoes(catalogue->ShoesOnCharacter(viewed->id).id);

    // Player numbers tell the slots apart: if 1000 is viewed and 1001 is the teammate, slot 1
    // becomes the viewed player and slot 0 the teammate.
    const bool firstIsViewed = viewed->PlayerNum() < mate->PlayerNum();
    customizePlayer = customizePlayers[firstIsViewed ? 1 : 0];
    customizePlayerTeammate = customizePlayers[firstIsViewed ? 0 : 1];
    Player* now = customizePlayer.get();
    Player* other = customizePlayerTeammate.get();
    if (catalogue->PlayerUnlocked(now->id)) catalogue->SetSelectedCharacterID(now->id);
    // Called after the swap, so the ball follows the new viewed player.
    HoldBall();
    if (TitlePlayer* posed = now->GetComponent<TitlePlayer>()) Destroy(posed);
    // Only the viewed player can be spun, so the component leaves one player and is added to the
    // other.
    if (Spinnable* spin = other->GetComponent<Spinnable>()) Destroy(spin);
    now->gameObject()->AddComponent<Spinnable>();
    now->transform()->SetPosition(position);
    now->transform()->SetRotation(rotation);
    PlaceTeammate(position);
    UpdatePlayerColors();
    UpdateStars();
    // customizeShoes still holds the id from the player who has just stepped back, so a different
    // id here means the new one's shoes have to be shown.
    if (catalogue->ShoesOnCharacter(now->id).id != customizeShoes) ViewShoes(catalogue->ShoesOnCharacter(now->id).id);
    if (Playerboard* board = ::cs::FindObjectOfType<Playerboard>()) board->UpdateUI();
}

// Acts on the viewed player only, so customizePlayer must be set first. Repeating an id skips the
// texture call but still refreshes the stars.
void StoreManager::ViewShoes(int shoesID) {
    if (shoesID != customizeShoes) {
        if (CharacterManager* catalogue = OptionalSingleton<CharacterManager>())
            catalogue->GetShoesTexture(customizePlayer.get(), nullptr, shoesID);
        customizeShoes = shoesID;
    }
    UpdateStars();
}

void StoreManager::ViewBall(int ballID) {
    // The old ball goes and the reference is cleared before a new one is made, so if none can be
    // made the stand has no ball.
    if (Ball* old = customizeBasketball.get()) Destroy(old->gameObject());
    customizeBasketball = nullptr;
    BallManager* balls = OptionalSingleton<BallManager>();
    Ball* ball = balls ? balls->InstantiateBall(ballID) : nullptr;
    if (ball) {
        // A kinematic body is not moved by gravity or collisions, and the Ball component is
        // disabled too, so this ball is only for show.
        if (Rigidbody* body = ball->rigidbody()) body->SetKinematic(true);
        ball->SetEnabled(false);
        ball->gameObject()->AddComponent<TitleBall>();
        ball->gameObject()->SetName(ball->gameObject()->name() + " Customizable Ball");
        customizeBasketball = ball;
    }
    if (customizePlayer) {
        HoldBall();
        if (TitleBall* held = ball ? ball->GetComponent<TitleBall>() : nullptr) held->DelayVisibilty();
    } else
        Log::Info("customize player is null");
    // As with characters, a locked ball is shown but not saved as the selection.
    if (CharacterManager* catalogue = OptionalSingleton<CharacterManager>())
        if (catalogue->BallUnlocked(ballID)) catalogue->SetSelectedBallID(ballID);
    UpdateStars();
}

// Drops what was only being viewed. A locked character never became the selection, so he differs
// from the selected one and is replaced.
void StoreManager::RevertVisibleItems() {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    if (!catalogue) return;
    Player* viewed = customizePlayer.get();
    if (!viewed || viewed->id != catalogue->SelectedCharacterID()) ViewCharacter(catalogue->SelectedCharacterID(), true);
    // Looked up again because ViewCharacter may have put another player on the stand.
    if (Player* p = customizePlayer.get()) {
        const int shoes = catalogue->ShoesOnCharacter(p->id).id;
        if (shoes != customizeShoes) ViewShoes(shoes);
    }
}

void StoreManager::UpdatePlayerColors() {
    // A fade still running would paint over these shades on its next frame.
    StopRoutine("FadeInPlayerColorsHelper");
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    Player* viewed = customizePlayer.get();
    if (!catalogue || !viewed) return;
    const Team* team = catalogue->TeamForCharID(viewed->id);
    // A character without a team counts as locked, which gives both players the same dark grey.
    const bool unlocked = team && catalogue->TeamUnlocked(team->id);
    TintKit(viewed, StoreGrey(unlocked ? 0.75f : 0.15f));
    TintKit(customizePlayerTeammate.get(), StoreGrey(unlocked ? 0.42f : 0.15f));
}

void StoreManager::FadeInPlayerColors() { StartRoutine("FadeInPlayerColorsHelper", FadeInPlayerColorsHelper()); }

// Brightens both players from the locked grey over 1.5 seconds. At 0.75 s, t is 0.5 and the viewed
// player's grey is 0.45, halfway from 0.15 to 0.75.
Routine StoreManager::FadeInPlayerColorsHelper() {
    for (float elapsed = 0.0f; elapsed < 1.5f; elapsed += Time::deltaTime) {
        const float t = elapsed / 1.5f;
        TintKit(customizePlayer.get(), Color::Lerp(StoreGrey(0.15f), StoreGrey(0.75f), t));
        TintKit(customizePlayerTeammate.get(), Color::Lerp(StoreGrey(0.15f), StoreGrey(0.6f), t));
        co_await NextFrame{};
    }
}

void StoreManager::SetCharacterVisibility(bool visible) {
    // Goes through the fixed slots, so both players are covered whichever of them is viewed.
    for (const Ref<Player>& p : customizePlayers)
        if (p) p->gameObject()->SetActive(visible);
}

void StoreManager::SetBasketballVisibility(bool visible) {
    if (Ball* ball = customizeBasketball.get()) ball->gameObject()->SetActive(visible);
}

// The text for characters leaves out the amount. An unknown kind gives an empty text, on which
// ShowNotEnoughGasCapsDialog opens no dialog.
std::string StoreManager::NotEnoughCoinsText(const std::string& objectKind, int amount) {
    if (objectKind == "characters") return "Sorry, you don't have enough coins for this team!";
    const std::string coins = "Sorry, you don't have the " + NumberText::N0(amount);
    if (objectKind == "shoes") return coins + " Coins for these shoes!";
    if (objectKind == "balls") return coins + " Coins for this ball!";
    if (objectKind == "dunks") return coins + " Coins for this dunk!";
    return {};
}

void StoreManager::ShowNotEnoughGasCapsDialog(const std::string& objectKind, int amount) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->showDialogSliding.Play();
    const std::string body = NotEnoughCoinsText(objectKind, amount);
    if (body.empty()) return;
    DialogManager* dialogs = OptionalSingleton<DialogManager>();
    Dialog* dialog = dialogs ? dialogs->ShowOneButtonDialog("Not Enough Coins", body, "Okay") : nullptr;
    // The button sends this name back to this object, so it must match the one registered in
    // Messages.
    if (dialog) dialog->SetEvent("Button 1", gameObject(), "CloseDialogEvent");
}

void StoreManager::CloseDialogEvent(Dialog* dialog) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    if (dialog) dialog->Close();
}

}  // namespace cs
