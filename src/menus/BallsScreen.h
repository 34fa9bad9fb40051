#pragma once
// The store's balls tab: a ball made for each of its nine tiles, the selected one spinning and held
// on the stand, the owned indicator or the unlock panel, and the purchase.
#include <vector>

#include "menus/StoreScreen.h"

namespace cs {

class Ball;
class Dialog;
class FloatingBall;
class UIButton;

class BallsScreen : public StoreScreen {
    CS_COMPONENT(BallsScreen, StoreScreen)
public:
    static void Describe(Fields<BallsScreen>& f);
    static void Messages(MessageMap<BallsScreen>& m);

    Ref<Transform> ballsGroupTransform;
    Ref<FloatingBall> selectedBall;
    /// The owned indicator.
    Ref<UIButton> defaultScreen;
    std::vector<Ref<FloatingBall>> ballsList;
    Vector3 startPos;
    /// The balls made for the tiles.
    std::vector<Ref<Ball>> spawnedBalls;
    int visiblePage = -1;

    void Start() override;
    void Show() override;
    void Hide() override;

    void UpdateUI(int page);
    void UpdateButtonsUI();
    /// The tile of the selected ball, or none.
    FloatingBall* CurrentBall() const;
    /// Destroys the tiles' balls.
    void Clear();
    void ItemPressed(UIButton* button);
    void BuyPressed(UIButton* button);
    void BuyDialogEvent(Dialog* dialog);
    void CloseDialogEvent(Dialog* dialog);
    void DefaultPressed(UIButton*) {}

private:
    static void Spin(FloatingBall* tile, bool on);
};

}  // namespace cs
