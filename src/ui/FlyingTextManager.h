#pragma once
// Owns a fixed pool of flying texts per kind (10 score, 3 dunk, 10 coin, 5 miss) and makes the texts
// of baskets, dunks, misses and coins from it; holds the player's miss-hints setting ("MissHints").
#include <memory>
#include <string>
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/core/Event.h"
#include "ui/FlyingTextType.h"

namespace cs {

class AudioClip;
class Basket;
class FlyingText;
class Player;

class FlyingTextManager : public SingletonScript<FlyingTextManager> {
    CS_COMPONENT(FlyingTextManager, SingletonScript<FlyingTextManager>)
public:
    static void Describe(Fields<FlyingTextManager>& f);

    Ref<FlyingText> scoreTextPrefab;
    Ref<FlyingText> missTextPrefab;
    Ref<FlyingText> coinTextPrefab;
    Ref<FlyingText> dunkTextPrefab;
    std::shared_ptr<AudioClip> showRegularClip;
    std::shared_ptr<AudioClip> collectCoinClip;
    std::shared_ptr<AudioClip> showScoreClip;

    /// Every pooled text, in the order made.
    std::vector<Ref<FlyingText>> flyingTextPool;
    /// "Flying Text Pool", the kept parent of idle texts.
    Ref<GameObject> flyingTextPoolGO;
    bool showMissHints = false;

    void Awake() override;

    /// A basket's text at the player's target basket; null (and "Could not create text") when none is free.
    FlyingText* CreateText(Player* player, int points, int teamNum);
    /// A miss hint at the player's target basket, only while miss hints are on.
    FlyingText* CreateMissText(Player* player, const std::string& missText);
    FlyingText* CreateCoinText(const Vector3& pos, int coins);
    FlyingText* CreateDunkText(Basket* basket, int points, int teamNum);

    bool ShowMissHints() const { return showMissHints; }
    /// Stores the flag and saves "MissHints" (1 or 0) at once.
    void SetMissHints(bool v);
    Transform* FlyingTextPoolRoot() const { return flyingTextPoolGO ? flyingTextPoolGO->transform() : nullptr; }

private:
    FlyingText* Template(FlyingTextType type) const;
    /// A fresh idle text of the type under the pool root, or null without a template.
    FlyingText* MakeIdle(FlyingTextType type);
    /// The first idle text of the type, activated and spawned; dead entries are replaced on the way.
    FlyingText* GetText(FlyingTextType type, const Vector3& position, const Quaternion& rotation);
    /// GetText placed on the basket's score trigger.
    FlyingText* GetTextAt(FlyingTextType type, Basket* basket);

    /// The kind of each pool entry, so that an entry whose text died is refilled with its own kind.
    std::vector<FlyingTextType> poolTypes_;
    /// The basket texts handed out and maybe still shown, kept with room for the whole pool.
    std::vector<Ref<FlyingText>> placing_;
    /// One listener for the whole pool, made at load: a text shown in play subscribes to nothing.
    Subscription cameraPosed_;
    void PlaceShownTexts();
};

}  // namespace cs
