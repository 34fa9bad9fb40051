/*
 * Dresses a reward object to show what was drawn, then books it to the player. Set stores the
 * number and picks the look by type; the number is an amount for coins and a catalogue id for the
 * other types. Save records the reward at most once per object. Give calls Save first and then
 * pays out coins, so a reward saved earlier is not recorded twice.
 */
#include "menus/ScratchReward.h"

#include <string>

#include "foundation/SwayRotation.h"
#include "foundation/Utilityx.h"
#include "menus/CurrencyManager.h"
#include "platform/content/Assets.h"
#include "platform/content/Register.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "players/CharacterManager.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/AbsoluteSpinner.h"

namespace cs {

CS_REGISTER_COMPONENT(ScratchReward)

namespace {
// Gives null as soon as the child or its renderer is missing, and callers then leave the
// template's look unchanged.
Material* MaterialOf(Transform* root, std::string_view path) {
    Transform* t = root->Find(path);
    Renderer* r = t ? t->gameObject()->GetComponent<Renderer>() : nullptr;
    return r ? r->material() : nullptr;
}
}  // namespace

void ScratchReward::Describe(Fields<ScratchReward>& f) {
    f.Add("rewardType", &ScratchReward::type).Add("number", &ScratchReward::number);
    f.Add("text", &ScratchReward::text).Optional();  // only coin rewards show their amount
}

void ScratchReward::Set(int num) {
    number = num;
    // The default pose comes before the switch, because shoes and balls replace it with their own.
    transform()->SetLocalRotation(Quaternion::Euler(90, 180, 0));
    switch (type) {
        case ScratchRewardType::Coins:
            if (TextMesh* label = text.get()) label->SetText(std::to_string(num));
            break;
        case ScratchRewardType::Dunk: SetDunk(num); break;
        case ScratchRewardType::Team: SetTeam(num); break;
        case ScratchRewardType::Shoes: SetShoes(num); break;
        case ScratchRewardType::Ball: SetBall(num); break;
    }
}

void ScratchReward::SetDunk(int num) {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    const Dunk* dunk = catalogue ? catalogue->DunkForID(num) : nullptr;
    // An unknown id or a dunk without a material keeps the picture the template came with.
    if (!dunk || !dunk->dunkMat) return;
    if (Material* m = MaterialOf(transform(), "Quad")) m->SetMainTexture(dunk->dunkMat->mainTexture());
}

void ScratchReward::SetTeam(int num) {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    const Team* team = catalogue ? catalogue->TeamForID(num) : nullptr;
    if (!team) return;
    if (Material* m = MaterialOf(transform(), "Quad")) {
        m->SetMainTexture(team->logoTex);
        m->SetFloat("_Saturation", 1.0f);
    }
}

void ScratchReward::SetShoes(int num) {
    std::string error;
    // The number becomes the file name, so shoe 12 loads textures/Shoes/12.png. If loading fails,
    // the pose is still applied and the template's texture remains.
    auto texture = Assets::Load<Texture2D>("textures/Shoes/" + std::to_string(num) + ".png", error);
    transform()->SetLocalPosition({-0.1f, 0.45f, -0.8f});
    transform()->SetLocalRotation(Quaternion::Euler(101, 180, 0));
    Transform* shoe = transform()->Find("shoes/Object");
    Renderer* shoeRenderer = shoe ? shoe->gameObject()->GetComponent<Renderer>() : nullptr;
    if (shoeRenderer && texture)
        if (Material* m = shoeRenderer->material()) m->SetMainTexture(texture);
    Transform* other = transform()->Find("shoes/Object1");
    Renderer* otherRenderer = other ? other->gameObject()->GetComponent<Renderer>() : nullptr;
    // Done after the texture step, so the second shoe takes over the finished material and the
    // pair matches.
    if (shoeRenderer && otherRenderer) otherRenderer->SetSharedMaterial(shoeRenderer->sharedMaterial());
    // Each call adds another component, so Set must run only once on a shoe reward.
    gameObject()->AddComponent<SwayRotation>();
}

// Shows a real ball from the manager instead of a picture. If none can be created, the pose from
// Set stays as it is.
void ScratchReward::SetBall(int num) {
    BallManager* balls = OptionalSingleton<BallManager>();
    Ball* ball = balls ? balls->InstantiateBall(num) : nullptr;
    if (!ball) return;
    transform()->SetLocalPosition({0.0f, 0.0f, -0.6f});
    transform()->SetLocalRotation(Quaternion::Euler(180, 180, 180));
    Transform* b = ball->transform();
    // A quarter of the ball's own local scale, so balls of different sizes keep their proportions
    // to each other.
    const Vector3 scale = b->localScale() * 0.25f;
    b->SetParent(transform(), false);
    b->SetLocalPosition({0, 0, 0});
    b->SetLocalScale(scale);
    AbsoluteSpinner* spinner = ball->gameObject()->AddComponent<AbsoluteSpinner>();
    spinner->spinAxis = {0, 1, 0};
    spinner->speed = 20.0f;
    ball->PutOnRack();
    // Set after PutOnRack, so this rotation holds whatever that call did to the ball.
    b->SetLocalRotation(Quaternion::Euler(0, 0, 180));
    ball->StopTrail();
    Utilityx::SetLayer(b, 31);
}

void ScratchReward::Save() {
    // Lets the reward be saved as soon as the card is scratched and Give still call Save later
    // without booking it again.
    if (saved_) return;
    saved_ = true;
    // Lives until the function returns, so the preference writes made by whichever case runs fall
    // within the one batch.
    PlayerPrefs::Batch whole;
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    switch (type) {
        case ScratchRewardType::Coins:
            if (CurrencyManager* coins = OptionalSingleton<CurrencyManager>()) coins->Bank(number);
            return;
        case ScratchRewardType::Dunk:
            if (catalogue) catalogue->UnlockDunk(number);
            return;
        case ScratchRewardType::Team:
            if (catalogue) catalogue->UnlockTeam(number);
            return;
        case ScratchRewardType::Shoes:
            if (catalogue) catalogue->UnlockShoes(number);
            return;
        case ScratchRewardType::Ball:
            if (catalogue) catalogue->UnlockBall(number);
            return;
    }
}

// Calling Save first covers a reward that was not saved earlier. Unlocks are complete after that;
// coins also need the payout, which has no guard of its own, so Give must be called once per
// reward.
void ScratchReward::Give() {
    Save();
    if (type != ScratchRewardType::Coins) return;
    if (CurrencyManager* coins = OptionalSingleton<CurrencyManager>()) coins->PayOut(number);
}

}  // namespace cs
