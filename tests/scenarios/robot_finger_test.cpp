// The robot finger plays the main player from the bot brain's decisions, through the controls: the
// brain sits on the main player with the finger for hands, and nothing it decides happens unless
// the finger presses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "players/Bot.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "support/GameWorld.h"

namespace cs::test {
namespace {

struct Release {
    bool scored;
    std::string saying;
};

/// The main player's jump shots as they come down, with what the controls said at their release.
class MainShots {
public:
    MainShots() {
        score_ = Subscription(CourtManager::scoreEvent, [this](Player* p, Ball*, int, ShotType t) { Add(p, t, true); });
        miss_ = Subscription(CourtManager::missEvent, [this](Player* p, Ball*, int, ShotType t) { Add(p, t, false); });
    }
    std::vector<Release> shots;

private:
    void Add(Player* p, ShotType t, bool scored) {
        Controller* c = Controller::i();
        if (t == ShotType::Jump && p && p == GameState::i()->MainPlayer().get() && c)
            shots.push_back({scored, c->LastShotSaying()});
    }
    Subscription score_, miss_;
};

float Travelled(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    d.y = 0.0f;
    return d.magnitude();
}

TEST(RobotFingerScenario, TheBrainDecidesAndTheFingerPressesEveryDecisionThroughTheControls) {
    GameWorld w(GameType::Arcade, 4);
    ASSERT_TRUE(w.ok());
    w.gm()->arcadeGameLength = 200.0f;
    w.playing = true;
    ASSERT_TRUE(w.RunUntilActive());
    Player* main = w.state()->MainPlayer().get();
    ASSERT_NE(main, nullptr);
    MainShots releases;
    float walked = 0.0f;
    Vector3 last = main->transform()->position();
    for (int s = 0; s < 90; ++s) {
        w.Run(1.0f);
        walked += Travelled(last, main->transform()->position());
        last = main->transform()->position();
    }
    Bot* brain = main->GetComponent<Bot>();
    ASSERT_NE(brain, nullptr) << "the brain sits on the main player";
    EXPECT_EQ(brain->hands, &w.finger);
    EXPECT_TRUE(main->GetPlayerAgent()->steeredByHand);
    EXPECT_FALSE(main->computerControlled) << "the controls drive it";
    EXPECT_FLOAT_EQ(main->BaseSpeed(), CharacterManager::i()->speedRange.Lerp(main->speedAbility))
        << "it runs at its own speed, not a bot's";
    EXPECT_GT(walked, 100.0f);
    ASSERT_FALSE(releases.shots.empty()) << "the brain's shots are taken";
    // A shot the brain meant to go in is let go at the perfect moment, one it meant to miss early.
    for (const Release& r : releases.shots) EXPECT_EQ(r.saying == "Perfect!", r.scored) << r.saying;
}

TEST(RobotFingerScenario, WithTheFingerOffTheScreenTheBrainsDecisionsMoveNothing) {
    GameWorld w(GameType::Arcade, 7);
    ASSERT_TRUE(w.ok());
    w.gm()->arcadeGameLength = 200.0f;
    w.playing = true;
    ASSERT_TRUE(w.RunUntilActive());
    w.Run(5.0f);
    Player* main = w.state()->MainPlayer().get();
    Bot* brain = main->GetComponent<Bot>();
    ASSERT_NE(brain, nullptr);
    const auto inPlay = [&] { return !w.court()->HandingOver() && brain->IsThinking(); };
    ASSERT_TRUE(w.RunUntil(inPlay, 20.0f));
    w.playing = false;
    w.Run(0.5f);  // the glide after the stick is let go
    // Frames of free play only: a hand-over walks everybody to their spots, the main player too.
    int decided = 0, still = 0, counted = 0;
    for (int frames = 0; counted < 180 && frames < 1200; ++frames) {
        const Vector3 before = main->transform()->position();
        w.Step();
        if (w.court()->HandingOver() || main->GetPlayerAgent()->Locked()) continue;
        ++counted;
        decided += main->GetPlayerAgent()->HandSteering();
        still += Travelled(before, main->transform()->position()) < 1e-3f;
    }
    ASSERT_EQ(counted, 180);
    EXPECT_GT(decided, 0) << "the brain keeps deciding where to go";
    EXPECT_GT(still, 150) << "but the player stands without the finger";
}

}  // namespace
}  // namespace cs::test
