#pragma once
// A player's action state, turned into parameters and layer weights of its animation controller,
// with the fall-back to Idle once an action has played out and the hand and gaze placement.
#include <string>
#include <vector>

#include "foundation/Script.h"
#include "platform/anim/Animator.h"

namespace cs {

class Player;

class PlayerAnimator : public Script {
    CS_COMPONENT(PlayerAnimator, Script)
public:
    enum class State : int {
        Idle = 0,
        JumpBalling = 1,
        Dunking = 2,
        AlleyOoping = 3,
        Blocking = 4,
        Stealing = 5,
        Passing = 6,
        Catching = 7,
        Grabbing = 8,
        Shooting = 9,
        Landing = 10,
        BlockLanding = 11,
        Hanging = 12,
        Taunting = 13,
        Stunned = 14,
    };
    static const char* StateName(State s);

    static void Describe(Fields<PlayerAnimator>& f);

    State state = State::Idle;
    /// The model's controller (content).
    Ref<Animator> animator;
    Ref<Player> player;
    float lookSmoother = 3.0f;
    float lookWeight = 0.0f;
    float timeInCurrentState = 0.0f;
    float speed = 1.0f;
    int idle = 0;
    int face = 0;
    bool taunting = false;

    void Awake() override;
    void Start() override;
    void OnAnimatorIK(int layer) override;

    void SetState(State st);
    /// Once a frame, called by the owning player before it reads controls and moves.
    void Step();
    void SetIdle(int id);
    void SetFace(int id);
    void Taunt(int tauntNum);
    void DunkSlap();
    void FinishedDunking();
    void DropBall();
    void ShootRelease() { DropBall(); }
    bool PlayingOneShotAnimation() const { return IsOneShot(state); }
    static bool IsOneShot(State s) { return s != State::Idle && s != State::Catching && s != State::Taunting; }
    float AnimationTime(int layer) const;
    bool IsDunkName(const AnimatorStateInfo& info) const;
    /// Blends a layer's weight over length seconds of game time.
    Routine FadeLayerWeight(int layerNum, float start, float end, float length);

    float Speed() const { return speed; }
    void SetSpeed(float s) { speed = s; }
    int Idle() const { return idle; }
    int Face() const { return face; }
    bool Taunting() const { return taunting; }
    State GetState() const { return state; }

private:
    void ApplyState(State st);
    void StartFade(int layer, float start, float end, float length);
    void ClearTriggers(const AnimatorStateInfo& base, const AnimatorStateInfo& arms, const AnimatorStateInfo& blink);
    void FallBackToIdle(const AnimatorStateInfo& base, const AnimatorStateInfo& arms);
    bool IsScoreTaunt(const AnimatorStateInfo& arms) const;
    void SetBool(int id, bool v);
    void SetFloat(int id, float v);
    void SetInt(int id, int v);
    void SetLayerWeight(int layer, float w);

    // State paths and parameters, hashed once.
    struct Paths {
        int idle, move, shoot, block, steal, landing, blockLanding, stunned, jumpBall;
        int pass, blockSlap, catchState, grab, taunt1, taunt2, taunt3, blinking;
        int dunkHang, dunkHang0, dunkBlendTree;
    } paths_{};
    std::vector<int> dunkStates_;
};

}  // namespace cs
