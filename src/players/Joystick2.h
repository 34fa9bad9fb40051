#pragma once
// An alternative control for the main player, a ring under the right thumb: a short flick passes
// or steals sideways, shoots or blocks upward and dunks downward; lifting the finger releases a
// jump shot judged by how long the finger was held. Nothing shows it in the game.
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/render/Camera.h"

namespace cs {

class Joystick2 : public SingletonScript<Joystick2> {
    CS_COMPONENT(Joystick2, SingletonScript<Joystick2>)
public:
    enum class SwipeDirection : int { Left = 0, Right = 1, Down = 2, Up = 3 };
    struct Finger {
        int fingerId = 0;
        Vector3 startPos, position;
        float timer = 0.0f;
        bool hitFiringDistance = false;
    };
    static void Describe(Fields<Joystick2>& f);

    float maxRadius = 0.1f;
    Ref<Transform> stick, background;
    std::vector<Ref<Transform>> ringPieces;
    Vector3 startPos, startLocalPos;
    Ref<Camera> uiCamera;
    bool visible = false;
    std::vector<Finger> fingers;
    int engagedFingerID = -1;
    float timeBetweenHitAndRelease = 0.0f;

    void Start() override;
    void Update() override;
    void Show();
    void Hide();
    void FingerDown(Finger& f);
    void FingerMoved(Finger& f);
    void FingerUp(Finger& f);

private:
    Vector3 WorldPoint(const Vector3& screen, float z) const;
    void Act(SwipeDirection dir);
    Routine FadeOutRing(int except);
    Routine FinishHelper(int dir);
};

}  // namespace cs
