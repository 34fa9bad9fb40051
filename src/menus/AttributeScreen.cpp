/*
 * Turns ability numbers into rows of star materials. Awake gathers each row's star objects into
 * starsDict, and UpdateStars later reads the viewed player, shoes and ball, converts abilities to
 * half-star steps and lets StarMaterial choose each star's look. Showing or hiding the rows is
 * separate: Show and InfoPressed both go through ApplyRows, which follows showingAttributes. The
 * store and catalogue are looked up on each use and may be absent.
 */
#include "menus/AttributeScreen.h"

#include <algorithm>
#include <cmath>

#include "foundation/CloudPrefs.h"
#include "foundation/Utilityx.h"
#include "menus/StoreManager.h"
#include "platform/content/Register.h"
#include "menus/FloatingTeam.h"
#include "menus/StoreScreen.h"
#include "ui/UIToggleButton.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/OptionalSingleton.h"
#include "ui/SceneInstance.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(AttributeScreen)

void AttributeScreen::Describe(Fields<AttributeScreen>& f) {
    f.Add("starMaterial", &AttributeScreen::starMaterial)
        .Add("halfStarMaterial", &AttributeScreen::halfStarMaterial)
        .Add("noStarMaterial", &AttributeScreen::noStarMaterial)
        .Add("blueStarMat", &AttributeScreen::blueStarMat)
        .Add("blueHalfStarMat", &AttributeScreen::blueHalfStarMat)
        .Add("completedBlueStarMat", &AttributeScreen::completedBlueStarMat)
        .Add("greenStarMat", &AttributeScreen::greenStarMat).Optional()  // nothing reads it
        .Add("greenHalfStarMat", &AttributeScreen::greenHalfStarMat).Optional()  // nothing reads it
        .Add("attributeTransforms", &AttributeScreen::attributeTransforms)
        .Add("nameText", &AttributeScreen::nameText);
}

void AttributeScreen::Messages(MessageMap<AttributeScreen>& m) { m.On<&AttributeScreen::InfoPressed>("InfoPressed"); }

AttributeScreen* AttributeScreen::i() { return SceneInstance<AttributeScreen>::Get(); }
void AttributeScreen::OnEnable() { SceneInstance<AttributeScreen>::Set(this); }
void AttributeScreen::OnDisable() { SceneInstance<AttributeScreen>::Clear(this); }

void AttributeScreen::Awake() {
    // With nothing saved the default of 1 applies, so the rows start out shown.
    showingAttributes = CloudPrefs::GetInt("ShowingAttributes", 1) == 1;
    for (size_t k = 0; k < attributeTransforms.size(); ++k) {
        std::vector<Transform*> stars = Utilityx::FindTransformsContaining(attributeTransforms[k].get(), "star");
        // The position in this order becomes the star number d in UpdateStars. Names compare as
        // plain text, so "star10" would come before "star2"; numbering needs equal digit counts.
        std::sort(stars.begin(), stars.end(), [](Transform* a, Transform* b) {
            return a->gameObject()->name() < b->gameObject()->name();
        });
        stars.erase(std::unique(stars.begin(), stars.end()), stars.end());  // the row itself may be listed twice
        std::vector<Ref<Transform>>& row = starsDict[static_cast<int>(k)];
        for (Transform* t : stars) row.push_back(t);
    }
    UIScreen::Awake();
}

void AttributeScreen::ApplyRows() {
    for (const Ref<Transform>& row : attributeTransforms)
        if (Transform* t = row.get()) Utilityx::SetVisibility(t, showingAttributes);
    Vector3 p = transform()->localPosition();
    // The screen's own height changes along with the rows, so both are set together here and not
    // in the callers.
    p.y = showingAttributes ? 0.75f : 0.1f;
    transform()->SetLocalPosition(p);
}

void AttributeScreen::Show() {
    if (visible) return;
    UIScreen::Show();
    ApplyRows();
}

void AttributeScreen::Hide() { UIScreen::Hide(); }

void AttributeScreen::InfoPressed(UIButton*) {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->storeShowInfo.Play();
    showingAttributes = !showingAttributes;
    ApplyRows();
}

const BallItem* AttributeScreen::CurrentBall() const {
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    if (!catalogue) return nullptr;
    StoreManager* store = OptionalSingleton<StoreManager>();
    Ball* standBall = store ? store->CustomizeBasketball() : nullptr;
    // The ball on the stand wins because it is the one being viewed; the saved selection serves
    // when there is no store or the stand is empty.
    return catalogue->BallForID(standBall ? standBall->id : catalogue->SelectedBallID());
}

const std::shared_ptr<Material>& AttributeScreen::StarMaterial(double b, double c, int d) const {
    if (b >= d) return starMaterial;
    if (c >= d) return d - b <= 0.5 ? completedBlueStarMat : blueStarMat;
    if (c >= d - 0.5) return b >= d - 0.5 ? halfStarMaterial : blueHalfStarMat;
    return noStarMaterial;
}

void AttributeScreen::UpdateStars() {
    StoreManager* store = OptionalSingleton<StoreManager>();
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    Player* p = store ? store->CustomizePlayer() : nullptr;
    if (!p || !catalogue) return;
    // Index k means the same ability in this array, both bonus arrays and attributeTransforms, so
    // a change of order must be made in all of them.
    const float base[5] = {p->shooting2PtAbility, p->shooting3PtAbility, p->dunkAbility, p->stealAbility, p->speedAbility};
    const Shoes shoes = catalogue->ShoesForID(store->CustomizeShoes());
    const BallItem* ball = CurrentBall();
    // Shoes raise only the last three abilities and the ball only the two shooting ones, so no row
    // gets both bonuses.
    const float shoesBonus[5] = {0, 0, shoes.dunkAbility, shoes.stealAbility, shoes.speedAbility};
    const float ballBonus[5] = {ball ? ball->shooting2PtAbility : 0.0f, ball ? ball->shooting3PtAbility : 0.0f, 0, 0, 0};
    if (TextMesh* name = nameText.get()) name->SetText(p->playerName);
    // An ability of 0.73 becomes 7.3, rounds to 7 and gives 3.5 stars; 1.0 gives 5. The results
    // are exact multiples of 0.5, which lets StarMaterial compare them without a tolerance.
    auto halfSteps = [](float v) { return std::round(static_cast<double>(v) * 10.0) * 0.5; };
    for (auto& [k, stars] : starsDict) {
        // Rows beyond the five abilities have no values in the arrays above and keep their
        // materials.
        if (k < 0 || k >= 5) continue;
        const double b = halfSteps(base[k]);
        // Each part is rounded before adding: base 0.64 and bonus 0.14 give 3 + 0.5 = 3.5, while
        // rounding their sum would give 4.
        const double c = b + halfSteps(shoesBonus[k]) + halfSteps(ballBonus[k]);
        for (size_t d = 0; d < stars.size(); ++d) {
            Renderer* r = stars[d] ? stars[d]->gameObject()->GetComponent<Renderer>() : nullptr;
            if (r) r->SetSharedMaterial(StarMaterial(b, c, static_cast<int>(d)));
        }
    }
}

}  // namespace cs
