/*
 * Turns a player's action state into controller parameters and layer weights, then watches what
 * the controller plays to lower the flags it raised and bring the state back to Idle. SetState
 * records the state and ApplyState raises its flags. Step reads the current state of the base,
 * arms and blink layers, lowers the flags whose animation has begun, and then lets FallBackToIdle
 * judge whether the action has played out. States are compared by hashed path, so Awake has to run
 * before the first Step. Without an animator the parameter setters do nothing, while SetState
 * still records the state.
 */
#include "players/PlayerAnimator.h"

#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "players/Bot.h"
#include "players/CharacterManager.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(PlayerAnimator)

namespace {

// Controller parameters, hashed once.
struct Params {
    int speed = Animator::StringToHash("Speed");
    int direction = Animator::StringToHash("Direction");
    int jump = Animator::StringToHash("Jump");
    int hasBall = Animator::StringToHash("Has Ball");
    int isShooting = Animator::StringToHash("Is Shooting");
    int isDunking = Animator::StringToHash("Is Dunking");
    int isBlocking = Animator::StringToHash("Is Blocking");
    int isBlockingSlap = Animator::StringToHash("Is Blocking Slap");
    int isStealing = Animator::StringToHash("Is Stealing");
    int isPassing = Animator::StringToHash("Is Passing");
    int isCatching = Animator::StringToHash("Is Catching");
    int isGrabbing = Animator::StringToHash("Is Grabbing");
    int isJumpBalling = Animator::StringToHash("Is Jump Balling");
    int isStunned = Animator::StringToHash("Is Stunned");
    int isBlinking = Animator::StringToHash("Is Blinking");
    int idle = Animator::StringToHash("Idle");
    int face = Animator::StringToHash("Face");
    int taunt = Animator::StringToHash("Taunt");
    int landHang = Animator::StringToHash("LandHang");
    int rhWeight = Animator::StringToHash("RHWeight");
    int holdingBall = Animator::StringToHash("Holding Ball");
};
// Built on the first call rather than at program start, and shared by all animators.
const Params& P() {
    static const Params params;
    return params;
}

// These indices follow the controller's layer order. A model with fewer layers is tolerated,
// because weights and state reads are checked against layerCount.
constexpr int kBaseLayer = 0;
constexpr int kBallLayer = 1;
constexpr int kArmsLayer = 2;
constexpr int kBlinkLayer = 4;

}  // namespace

// The names stand in the order of the enum, and the bound 15 is their count: 14 gives "Stunned",
// 15 gives "Unknown". A new state needs changes in all three places.
const char* PlayerAnimator::StateName(State s) {
    static const char* names[] = {"Idle",     "JumpBalling", "Dunking",  "AlleyOoping",  "Blocking",
                                  "Stealing", "Passing",     "Catching", "Grabbing",     "Shooting",
                                  "Landing",  "BlockLanding", "Hanging", "Taunting",     "Stunned"};
    const int i = static_cast<int>(s);
    return i >= 0 && i < 15 ? names[i] : "Unknown";
}

void PlayerAnimator::Describe(Fields<PlayerAnimator>& f) {
    f.Add("animator", &PlayerAnimator::animator).Add("lookSmoother", &PlayerAnimator::lookSmoother);
}

void PlayerAnimator::Awake() {
    auto h = [](const char* path) { return Animator::StringToHash(path); };
    // Filled by position, so the order here must match the fields of Paths. They are all ints, and
    // a swapped pair would compile and only show as flags clearing in the wrong animation.
    paths_ = {h("Base Layer.Idle"),        h("Base Layer.Move Blend Tree"), h("Base Layer.Shoot"),
              h("Base Layer.Block"),       h("Base Layer.Steal"),           h("Base Layer.Landing"),
              h("Base Layer.Block Landing"), h("Base Layer.Stunned"),       h("Base Layer.Jump Ball"),
              h("Arms Layer.Pass"),        h("Arms Layer.Block Slap"),      h("Arms Layer.Catch"),
              h("Arms Layer.Grab"),        h("Score Taunts.1"),             h("Score Taunts.2"),
              h("Score Taunts.3"),         h("Blink.Blinking"),             h("Dunks.Dunk Hang"),
              h("Dunks.Dunk Hang 0"),      h("Dunks.Dunk Blend Tree")};
    // Emptied first so that a second run doesn't list the dunks twice. Without a CharacterManager
    // the list stays empty and only the dunk blend tree is recognised as a dunk.
    dunkStates_.clear();
    if (CharacterManager* cm = CharacterManager::i())
        for (const Dunk& d : cm->dunks) dunkStates_.push_back(h(("Dunks." + d.name).c_str()));
    // An animator assigned by content wins; the one on this object is only the fallback.
    if (!animator) animator = GetComponent<Animator>();
    SetFloat(P().speed, 0.0f);
}

void PlayerAnimator::Start() {
    player = GetComponentUpwards<Player>();
    // Starts at layer 1, as the base layer plays at full weight anyway.
    if (Animator* a = animator.get())
        for (int layer = 1; layer < a->layerCount(); ++layer) a->SetLayerWeight(layer, 1.0f);
}

void PlayerAnimator::SetBool(int id, bool v) {
    if (Animator* a = animator.get()) a->SetBool(id, v);
}
void PlayerAnimator::SetFloat(int id, float v) {
    if (Animator* a = animator.get()) a->SetFloat(id, v);
}
void PlayerAnimator::SetInt(int id, int v) {
    if (Animator* a = animator.get()) a->SetInteger(id, v);
}
void PlayerAnimator::SetLayerWeight(int layer, float w) {
    if (Animator* a = animator.get(); a && layer < a->layerCount()) a->SetLayerWeight(layer, w);
}

// While blocking, only BlockLanding is accepted; Idle and even a second Blocking are refused, and
// a refused call leaves the timer and flags alone. A block therefore ends as Blocking,
// BlockLanding, Idle.
void PlayerAnimator::SetState(State st) {
    if (state == State::Blocking && st != State::BlockLanding) {
        Log::Info(std::string("can't set state to ") + StateName(st) + ", blocking");
        return;
    }
    state = st;
    timeInCurrentState = 0.0f;
    ApplyState(st);
}

void PlayerAnimator::ApplyState(State st) {
    const Params& p = P();
    switch (st) {
    case State::Idle:
        SetFloat(p.direction, 0.0f);
        SetFloat(p.speed, 0.0f);
        // "Has Ball" is not in the list, so a player who falls back to Idle after a catch still
        // holds the ball in the animation.
        for (int id : {p.jump, p.isShooting, p.isBlocking, p.isStealing, p.isGrabbing, p.isCatching, p.isPassing})
            SetBool(id, false);
        break;
    case State::JumpBalling: SetBool(p.isJumpBalling, true); break;
    case State::Dunking:
    case State::AlleyOoping:
        // A dunk raises the shooting flag as well. ClearTriggers lowers that one when the dunk
        // starts, while "Is Dunking" stays up until FinishedDunking or a normal shot.
        SetBool(p.isShooting, true);
        SetBool(p.isDunking, true);
        SetBool(p.hasBall, false);
        SetLayerWeight(kBallLayer, 0.0f);
        break;
    case State::Blocking:
        SetBool(p.isBlocking, true);
        SetBool(p.isBlockingSlap, false);
        SetLayerWeight(kArmsLayer, 0.0f);
        break;
    case State::Stealing: SetBool(p.isStealing, true); break;
    case State::Passing:
        SetBool(p.isPassing, true);
        SetLayerWeight(kArmsLayer, 1.0f);
        break;
    case State::Grabbing: SetBool(p.isGrabbing, true); [[fallthrough]];
    case State::Catching:
        // A grab otherwise sets up as a catch, except that "Is Catching" goes false: the arms layer's
        // any-state move to "Catch" is listed before the one to "Grab" and the flag clears only in
        // "Catch", so with both set the grab would never play.
        SetBool(p.isCatching, st == State::Catching);
        SetBool(p.hasBall, true);
        SetLayerWeight(kArmsLayer, 1.0f);
        // Brings the ball layer in gradually: 0.05 s into the 0.2 s its weight is 0.25.
        StartFade(kBallLayer, 0.0f, 1.0f, 0.2f);
        break;
    case State::Shooting:
        SetBool(p.hasBall, true);
        SetBool(p.isShooting, true);
        SetBool(p.isDunking, false);
        if (Animator* a = animator.get(); a && a->layerCount() > kArmsLayer)
            a->CrossFade(P().holdingBall, 0.1f, kArmsLayer);
        // Ends a fade still running, such as the one a catch began, so that two routines don't
        // write the ball layer's weight in turn.
        StopRoutine("FadeLayerWeight");
        SetLayerWeight(kArmsLayer, 1.0f);
        StartFade(kBallLayer, 1.0f, 0.0f, 0.05f);
        break;
    case State::Hanging: SetInt(p.landHang, 0); break;
    case State::Stunned: SetBool(p.isStunned, true); break;
    // These raise no parameter; only the recorded state and its timer change.
    case State::Landing:
    case State::BlockLanding:
    case State::Taunting: break;
    }
}

void PlayerAnimator::StartFade(int layer, float start, float end, float length) {
    StartRoutine("FadeLayerWeight", FadeLayerWeight(layer, start, end, length));
}

// Leaves the loop before dividing once the time is up, so a length of 0 goes straight to the end
// weight after one frame. The last line sets that weight exactly, since the frames rarely land on
// the full length.
Routine PlayerAnimator::FadeLayerWeight(int layerNum, float start, float end, float length) {
    SetLayerWeight(layerNum, start);
    float elapsed = 0.0f;
    for (;;) {
        co_await NextFrame{};
        elapsed += Time::deltaTime;
        if (elapsed >= length) break;
        SetLayerWeight(layerNum, Mathf::Lerp(start, end, elapsed / length));
    }
    SetLayerWeight(layerNum, end);
}

void PlayerAnimator::Step() {
    Animator* a = animator.get();
    if (!a) return;
    a->SetSpeed(speed);
    const Player* owner = player.get();
    const bool mirrored = owner && owner->MirroredFromPeer();
    // Zeroed before the frame's movement, so a player who then stands still shows no leftover
    // speed. A mirrored player keeps the values it last had.
    if (!mirrored) {
        SetFloat(P().speed, 0.0f);
        SetFloat(P().direction, 0.0f);
    }
    const AnimatorStateInfo base = a->GetCurrentAnimatorStateInfo(kBaseLayer);
    // A default info stands in for a layer the model lacks, so the animator isn't asked for an
    // index out of range.
    const AnimatorStateInfo arms = a->layerCount() > kArmsLayer ? a->GetCurrentAnimatorStateInfo(kArmsLayer) : AnimatorStateInfo{};
    const AnimatorStateInfo blink = a->layerCount() > kBlinkLayer ? a->GetCurrentAnimatorStateInfo(kBlinkLayer) : AnimatorStateInfo{};

    // The request is withdrawn once the taunt plays, so that it doesn't start again afterwards.
    if (IsScoreTaunt(arms)) SetInt(P().taunt, 0);
    ClearTriggers(base, arms, blink);
    if (taunting && !IsScoreTaunt(arms)) taunting = false;
    FallBackToIdle(base, arms);
    // Idle variants outside 0 to 3 last for one stay only: with idle at 5, the next transition
    // into Idle resets it to 0, while 2 is kept.
    if (a->IsInTransition(kBaseLayer) && a->GetNextAnimatorStateInfo(kBaseLayer).fullPathHash == paths_.idle &&
        (idle > 3 || idle < 0))
        SetIdle(0);
    timeInCurrentState += Time::deltaTime;
}

bool PlayerAnimator::IsScoreTaunt(const AnimatorStateInfo& arms) const {
    const int h = arms.fullPathHash;
    return h == paths_.taunt1 || h == paths_.taunt2 || h == paths_.taunt3;
}

// A flag is lowered only when its animation is the current state, not when it is raised. The
// request thus survives until the controller takes it, and can't trigger a second play.
void PlayerAnimator::ClearTriggers(const AnimatorStateInfo& base, const AnimatorStateInfo& arms,
                                   const AnimatorStateInfo& blink) {
    const Params& p = P();
    const int b = base.fullPathHash;
    const int r = arms.fullPathHash;
    if (b == paths_.shoot || IsDunkName(base)) SetBool(p.isShooting, false);
    if (b == paths_.steal) SetBool(p.isStealing, false);
    if (b == paths_.block) SetBool(p.isBlocking, false);
    if (b == paths_.jumpBall) SetBool(p.isJumpBalling, false);
    if (b == paths_.stunned) SetBool(p.isStunned, false);
    if (r == paths_.blockSlap) SetBool(p.isBlockingSlap, false);
    if (r == paths_.pass) SetBool(p.isPassing, false);
    if (r == paths_.catchState) SetBool(p.isCatching, false);
    if (r == paths_.grab) SetBool(p.isGrabbing, false);
    if (blink.fullPathHash == paths_.blinking) SetBool(p.isBlinking, false);
}

// Ends an action once the base layer rests in idle or move. SetState zeroes the timer and Step
// advances it after this check, so the first Step after a new state sees 0 and can't cancel an
// action the controller hasn't begun. Shooting, dunking, jump balls and blocks are not ended here.
// The animator is used unchecked, relying on Step's test.
void PlayerAnimator::FallBackToIdle(const AnimatorStateInfo& base, const AnimatorStateInfo& arms) {
    const bool baseIdle = base.fullPathHash == paths_.idle || base.fullPathHash == paths_.move;
    if (!baseIdle || animator->IsInTransition(kBaseLayer) || state == State::Idle || timeInCurrentState <= 0.01f)
        return;
    switch (state) {
    case State::Stealing:
    case State::Hanging:
    case State::Landing:
    case State::BlockLanding:
    case State::Stunned: SetState(State::Idle); break;
    default: break;
    }
    // Catch, grab and pass play on the arms layer while the base layer may idle throughout, so
    // these also wait until the arms have left their state.
    if (state == State::Catching && arms.fullPathHash != paths_.catchState) SetState(State::Idle);
    if (state == State::Grabbing && arms.fullPathHash != paths_.grab) SetState(State::Idle);
    if (state == State::Passing && arms.fullPathHash != paths_.pass) SetState(State::Idle);
}

void PlayerAnimator::SetIdle(int id) {
    idle = id;
    SetInt(P().idle, id);
}

void PlayerAnimator::SetFace(int id) {
    face = id;
    SetInt(P().face, id);
}

void PlayerAnimator::Taunt(int tauntNum) {
    SetInt(P().taunt, tauntNum == -1 ? 1 : tauntNum);
    taunting = true;
}

// Blocking sets the arms layer's weight to 0, so it has to be raised again or the slap would not
// show.
void PlayerAnimator::DunkSlap() {
    SetBool(P().isBlockingSlap, true);
    SetLayerWeight(kArmsLayer, 1.0f);
}

void PlayerAnimator::FinishedDunking() { SetBool(P().isDunking, false); }

void PlayerAnimator::DropBall() { SetBool(P().hasBall, false); }

// The whole part of the result counts finished loops and the fraction is the place within the
// current one. A missing animator or layer gives 0.
float PlayerAnimator::AnimationTime(int layer) const {
    const Animator* a = animator.get();
    if (!a || layer >= a->layerCount()) return 0.0f;
    return a->GetCurrentAnimatorStateInfo(layer).normalizedTime;
}

// The two hang states are not counted as dunks.
bool PlayerAnimator::IsDunkName(const AnimatorStateInfo& info) const {
    if (info.fullPathHash == paths_.dunkBlendTree) return true;
    for (int h : dunkStates_)
        if (info.fullPathHash == h) return true;
    return false;
}

void PlayerAnimator::OnAnimatorIK(int) {
    Animator* a = animator.get();
    Player* owner = player.get();
    if (!a || !owner) return;
    // Uses the weight eased on the previous call; the new one is worked out below.
    a->SetLookAtWeight(lookWeight);
    owner->PlaceAnimatorIK(*a, state, P().rhWeight);
    // A bot's gaze at the player it watches comes after the player's own.
    if (Bot* bot = owner->GetComponent<Bot>()) bot->AnimatorIK();
    const float dt = Time::deltaTime;
    const bool looking = state == State::Shooting || state == State::Landing;
    // Closes a share of the remaining gap each call. With lookSmoother at 3 and 60 calls a second
    // that share is 5%, so the weight goes 0, 0.05, 0.0975 and the gaze turns without a snap.
    lookWeight = Mathf::Lerp(lookWeight, looking ? 1.0f : 0.0f, dt * lookSmoother);
}

}  // namespace cs
