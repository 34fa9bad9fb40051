/*
 * Makes a fixed set of flying texts at load and lends them out by kind, so that play reuses
 * objects. A create call takes an idle text, sets its clip, labels, points and flags, and then
 * starts it with Animate. Basket texts hang on the basket's score trigger and are listed in
 * placing_, which the camera event walks to place them again. An inactive object is what marks a
 * text as free. Until Awake has filled the pool, the create calls find nothing and return null.
 */
#include "ui/FlyingTextManager.h"

#include <algorithm>

#include "foundation/CloudPrefs.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/core/LogThrottle.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextMesh.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "presentation/GameCamera.h"
#include "simulation/Basket.h"
#include "ui/FlyingText.h"
#include "ui/NumberText.h"

namespace cs {

CS_REGISTER_COMPONENT(FlyingTextManager)

namespace {
// 28 texts in all. With all four templates set, the order of the rows gives score texts the
// indexes 0 to 9, dunk 10 to 12, coin 13 to 22 and miss 23 to 27.
constexpr struct {
    FlyingTextType type;
    int count;
} kPool[] = {{FlyingTextType::Score, 10}, {FlyingTextType::Dunk, 3}, {FlyingTextType::Coin, 10}, {FlyingTextType::Miss, 5}};

// "Outside Hotspot" has 15 characters, so one is to spare; a longer label goes past the reserved
// room.
constexpr size_t kLabelCharacters = 16;
// Shown for dunks in modes that do not print points. The pick uses the array's own size, so a
// saying can be added here alone, if it fits kLabelCharacters.
constexpr const char* kDunkSayings[] = {"BOOOO YA!!", "SHA BAM!", "BIG DADDY", "ALL-STAR MOVE", "SLAMDUNK!", "KILLER MOVE!", "IMPRESSIVE"};

// A template may leave a label unset; its text is then skipped.
void SetFlyingLabel(const Ref<TextMesh>& label, const std::string& text) {
    if (label) label->SetText(text);
}

/// "1 POINT", "2 POINTS", "1 COIN", ...
std::string Counted(int n, const char* one, const char* many) { return NumberText::N0(n) + (n == 1 ? one : many); }
}  // namespace

void FlyingTextManager::Describe(Fields<FlyingTextManager>& f) {
    f.Add("scoreTextPrefab", &FlyingTextManager::scoreTextPrefab)
        .Add("missTextPrefab", &FlyingTextManager::missTextPrefab)
        .Add("coinTextPrefab", &FlyingTextManager::coinTextPrefab)
        .Add("dunkTextPrefab", &FlyingTextManager::dunkTextPrefab)
        .Add("showRegularClip", &FlyingTextManager::showRegularClip)
        .Add("collectCoinClip", &FlyingTextManager::collectCoinClip)
        .Add("showScoreClip", &FlyingTextManager::showScoreClip);
}

void FlyingTextManager::Awake() {
    // Without a saved value the default 0 keeps the hints off.
    showMissHints = CloudPrefs::GetInt("MissHints", 0) == 1;
    GameObject* root = GameObject::Create("Flying Text Pool");
    // The root outlives scene changes and so do the idle texts under it; a text hanging on a
    // basket can still be destroyed with its scene.
    DontDestroyOnLoad(root);
    flyingTextPoolGO = root;
    // Every text of the pool comes back under the root, in whatever order they are put away.
    int pooled = 0;
    for (const auto& kind : kPool) pooled += kind.count;
    root->transform()->ReserveChildren(pooled);
    for (const auto& kind : kPool)
        for (int k = 0; k < kind.count; ++k)
            if (FlyingText* text = MakeIdle(kind.type)) {
                // Both lists grow together, so index k means the same text in each. A kind without
                // a template adds to neither.
                flyingTextPool.emplace_back(text);
                poolTypes_.push_back(kind.type);
            }
    FlyingText::ReserveHudPanels();
    // Has to follow the loop: before it the pool's size is 0 and nothing would be reserved.
    placing_.reserve(flyingTextPool.size());
    cameraPosed_ = Subscription(GameCamera::posedEvent, [this] { PlaceShownTexts(); });
}

// The basket texts still shown place themselves again; a text put away since leaves the list.
void FlyingTextManager::PlaceShownTexts() {
    for (size_t i = 0; i < placing_.size();) {
        FlyingText* text = placing_[i].get();
        if (!text || !text->keepsClearOfHud || !text->isActiveAndEnabled()) {
            // The last entry fills the gap and i stays, so the moved entry is checked next: [A, B,
            // C] without A becomes [C, B] and C is looked at. Order in the list does not matter.
            placing_[i] = placing_.back();
            placing_.pop_back();
            continue;
        }
        text->CameraPosed();
        ++i;
    }
}

FlyingText* FlyingTextManager::Template(FlyingTextType type) const {
    switch (type) {
        case FlyingTextType::Score: return scoreTextPrefab.get();
        case FlyingTextType::Miss: return missTextPrefab.get();
        case FlyingTextType::Dunk: return dunkTextPrefab.get();
        case FlyingTextType::Coin: return coinTextPrefab.get();
    }
    // Reached only by a value outside the enum; MakeIdle then makes nothing.
    return nullptr;
}

// Serves both the first fill in Awake and the refill of a dead entry in GetText, so a replacement
// is prepared just like the original.
FlyingText* FlyingTextManager::MakeIdle(FlyingTextType type) {
    FlyingText* source = Template(type);
    Transform* root = FlyingTextPoolRoot();
    if (!source || !root) return nullptr;
    FlyingText* text = ::cs::Instantiate(source, root);
    if (!text) return nullptr;
    // GetText matches on this field, so the copy gets its kind here whatever the template holds.
    text->type = type;
    // Room for the longest label a flying text shows ("Outside Hotspot", "ALL-STAR MOVE").
    for (const Ref<TextMesh>& label : {text->text, text->text2})
        if (label) label->ReserveCharacters(kLabelCharacters);
    text->OnDespawned();
    // Being inactive is what GetText reads as idle; left active, the text would never be handed
    // out.
    text->gameObject()->SetActive(false);
    return text;
}

// Scans in pool order and never grows the pool: with ten score texts on show, an eleventh request
// gets null. Dead entries of other kinds met before the match are refilled too.
FlyingText* FlyingTextManager::GetText(FlyingTextType type, const Vector3& position, const Quaternion& rotation) {
    for (size_t k = 0; k < flyingTextPool.size(); ++k) {
        Ref<FlyingText>& entry = flyingTextPool[k];
        FlyingText* text = entry.get();
        if (!text) {
            // Destroyed with a scene while it was out of the pool: a fresh one of its kind takes its place.
            text = k < poolTypes_.size() ? MakeIdle(poolTypes_[k]) : nullptr;
            if (!text) continue;
            // entry refers to the pool slot itself, so the replacement keeps the index that
            // poolTypes_ knows it by.
            entry = text;
        }
        if (text->gameObject()->activeSelf() || text->type != type) continue;
        text->gameObject()->SetActive(true);
        text->OnSpawned();
        // Set after OnSpawned, so the caller's place is the one that stands.
        text->transform()->SetPositionAndRotation(position, rotation);
        return text;
    }
    return nullptr;
}

// Null without a basket, without a score trigger or without an idle text; callers must check
// before they fill in labels.
FlyingText* FlyingTextManager::GetTextAt(FlyingTextType type, Basket* basket) {
    Collider* trigger = basket ? basket->scoreCollider.get() : nullptr;
    if (!trigger) return nullptr;
    FlyingText* text = GetText(type, trigger->transform()->position(), Quaternion::identity());
    if (!text) return nullptr;
    // Parented without keeping the world pose, then zeroed, so the text sits exactly on the
    // trigger and moves with it.
    text->transform()->SetParent(trigger->transform(), false);
    text->transform()->SetLocalPosition(Vector3::zero());
    text->transform()->SetLocalRotation(Quaternion::identity());
    text->keepsClearOfHud = true;
    // A text put away and reused before the next camera event is still listed; a second entry
    // would place it twice per event.
    if (std::find(placing_.begin(), placing_.end(), Ref<FlyingText>(text)) == placing_.end()) placing_.emplace_back(text);
    return text;
}

FlyingText* FlyingTextManager::CreateText(Player* player, int points, int teamNum) {
    FlyingText* text = player ? GetTextAt(FlyingTextType::Score, player->TargetBasket()) : nullptr;
    if (!text) {
        static constexpr LogThrottle kNoText{10};  // a peer's scores can each ask for one
        kNoText.Error("Could not create text");
        return nullptr;
    }
    text->showClip = showScoreClip;
    // One point reads "1 POINT" and two "2 POINTS". Below one, the label is the last shot's saying
    // and the text does not fly.
    if (points >= 1) {
        SetFlyingLabel(text->text, Counted(points, " POINT", " POINTS"));
    } else {
        Controller* controller = Controller::i();
        SetFlyingLabel(text->text, controller ? controller->LastShotSaying() : std::string());
        text->shouldFly = false;
    }
    // The streak shows from six on: a count of 6 gives "6 in a Row!", 5 gives none. player cannot
    // be null here, since a null player leaves text null and has returned above.
    SetFlyingLabel(text->text2, player->shotsInARow > 5 ? std::to_string(player->shotsInARow) + " in a Row!" : std::string());
    text->points = points;
    text->teamNum = teamNum;
    text->Animate();
    return text;
}

// With hints off it returns before asking the pool, so no text is taken.
FlyingText* FlyingTextManager::CreateMissText(Player* player, const std::string& missText) {
    if (!showMissHints || !player) return nullptr;
    FlyingText* text = GetTextAt(FlyingTextType::Miss, player->TargetBasket());
    if (!text) return nullptr;
    text->showClip = nullptr;
    SetFlyingLabel(text->text, missText);
    SetFlyingLabel(text->text2, "");
    text->shouldFly = false;
    text->berpOut = false;
    text->points = 0;
    text->Animate();
    return text;
}

FlyingText* FlyingTextManager::CreateCoinText(const Vector3& pos, int coins) {
    // Placed by world position, with no basket as parent and no entry in placing_, so the camera
    // event does not move it.
    FlyingText* text = GetText(FlyingTextType::Coin, pos, Quaternion::identity());
    if (!text) return nullptr;
    text->showClip = collectCoinClip;
    SetFlyingLabel(text->text, Counted(coins, " COIN", " COINS"));
    text->shouldFly = false;
    text->points = 0;
    text->Animate();
    return text;
}

FlyingText* FlyingTextManager::CreateDunkText(Basket* basket, int points, int teamNum) {
    FlyingText* text = GetTextAt(FlyingTextType::Dunk, basket);
    if (!text) return nullptr;
    const GameType type = GameState::i()->GameType;
    text->showClip = type == GameType::Hotspots ? showRegularClip : nullptr;
    // These three modes print the points of the dunk; the others get a random saying.
    if (GameState::HotspotsGame() || GameState::AroundTheWorldGame() || GameState::ShootoutGame())
        SetFlyingLabel(text->text, NumberText::N0(points) + " POINTS");
    else
        SetFlyingLabel(text->text, kDunkSayings[Random::Range(0, static_cast<int>(std::size(kDunkSayings)))]);
    text->points = points;
    text->teamNum = teamNum;
    text->Animate();
    return text;
}

// Works from the next miss on; a hint already showing is left alone. Awake compares the saved
// value with 1, so the two must agree.
void FlyingTextManager::SetMissHints(bool v) {
    showMissHints = v;
    CloudPrefs::SetInt("MissHints", v ? 1 : 0);
}

}  // namespace cs
