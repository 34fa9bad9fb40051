#include "players/PlayerFace.h"

#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSettings.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(PlayerFace)

void PlayerFace::Describe(Fields<PlayerFace>& f) { f.Add("player", &PlayerFace::player); }

void PlayerFace::SetFace(int face) {
    if (Player* p = player.get())
        if (PlayerAnimator* pa = p->playerAnimator.get()) pa->SetFace(face);
}

namespace {
/// Runs draw on the face's stream with the game's generator put aside meanwhile.
template <class F>
auto OnStream(Random::State& stream, F draw) {
    const Random::State game = Random::GetState();
    Random::SetState(stream);
    const auto v = draw();
    stream = Random::GetState();
    Random::SetState(game);
    return v;
}
}  // namespace

float PlayerFace::Draw(float a, float b) { return OnStream(stream, [&] { return Random::Range(a, b); }); }
int PlayerFace::Draw(int a, int b) { return OnStream(stream, [&] { return Random::Range(a, b); }); }

void PlayerFace::Start() {
    started_ = true;
    // A stream of its own per player, the same on every run.
    if (Player* p = player.get()) stream.s[0] ^= static_cast<uint32_t>(p->id) * 2654435761u;
    Begin();
}

// A deactivation ended the routines (a versus start hides the players, the store its stand): the
// face comes alive again with its object.
void PlayerFace::OnEnable() {
    if (started_) Begin();
}

void PlayerFace::Begin() {
    if (QualitySettings::GetQualityLevel() <= 1) return;
    SetFace(0);
    StartRoutine("IdleHelper", IdleHelper());
    StartRoutine("BlinkHelper", BlinkHelper());
}

void PlayerFace::BeAngry() {
    StopAllRoutines();
    StartRoutine("BeAngryHelper", BeAngryHelper());
}

Routine PlayerFace::IdleHelper() {
    co_await WaitForSeconds(1.0f);
    SetFace(4);
    co_await WaitForSeconds(2.0f);
    for (;;) {
        if (Draw(0, 100) < 80)
            co_await StartRoutine("TiredHelper", TiredHelper());
        else
            co_await StartRoutine("AngryHelper", AngryHelper());
        co_await WaitForSeconds(Draw(1.0f, 4.0f));
    }
}

Routine PlayerFace::TiredHelper() {
    SetFace(5);
    co_await WaitForSeconds(Draw(1.0f, 2.0f));
    SetFace(4);
}

Routine PlayerFace::AngryHelper() {
    SetFace(1);
    co_await WaitForSeconds(Draw(1.0f, 3.0f));
    SetFace(4);
}

Routine PlayerFace::BlinkHelper() {
    for (;;) {
        co_await WaitForSeconds(Draw(2.0f, 10.0f));
        if (Player* p = player.get())
            if (Animator* a = p->animator.get()) a->SetBool("Is Blinking", true);
    }
}

Routine PlayerFace::BeAngryHelper() {
    SetFace(1);
    co_await WaitForSeconds(Draw(1.0f, 3.0f));
    SetFace(0);
    StartRoutine("IdleHelper", IdleHelper());
    StartRoutine("BlinkHelper", BlinkHelper());
}

}  // namespace cs
