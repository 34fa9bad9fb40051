// Two worlds stepped alternately, as the online tests run them: all of a world's state that
// game code reaches through a static facade stays with that world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/content/Register.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

/// A scene singleton that hears the shots of its world through a static event.
class WorldBoard : public SingletonScript<WorldBoard> {
    CS_COMPONENT(WorldBoard, SingletonScript<WorldBoard>)
public:
    static inline Event<int> shotEvent;
    std::vector<int> heard;
    void OnEnable() override {
        SingletonScript<WorldBoard>::OnEnable();
        shot_ = Subscription(shotEvent, [this](int n) { heard.push_back(n); });
    }
    void OnDisable() override {
        shot_.Reset();
        SingletonScript<WorldBoard>::OnDisable();
    }

private:
    Subscription shot_;
};
CS_REGISTER_COMPONENT(WorldBoard)

/// Each frame: notes what its world shows, then shoots a random number through the board's event.
class WorldShooter : public Behaviour {
    CS_COMPONENT(WorldShooter, Behaviour)
public:
    struct Frame {
        std::string board;
        float deltaTime;
        int touches;
        bool keyW;
        int shot;
    };
    std::vector<Frame> frames;
    void Update() override {
        WorldBoard* board = WorldBoard::i();
        const int shot = Random::Range(0, 1000);
        frames.push_back({board ? board->gameObject()->name() : "none", Time::deltaTime, Input::touchCount(),
                          Input::GetKey(KeyCode::W), shot});
        WorldBoard::shotEvent.Raise(shot);
    }
};
CS_REGISTER_COMPONENT(WorldShooter)

template <class T>
T* Only(TestWorld& w, const char* path) {
    GameObject* o = w.Find(path);
    return o ? w.In([o] { return o->GetComponent<T>(); }) : nullptr;
}

TEST(TwoWorlds, SteppedAlternatelyKeepTheirClocksInputsGeneratorsSingletonsAndEvents) {
    TestWorld home(FixturesDir(), 11);
    ASSERT_TRUE(home.Load("WorldHome"));
    home.In([] { Time::timeScale = 0.5f; });
    home.Step(2);
    TestWorld away(FixturesDir(), 11);  // made and loaded while home is mid-run
    ASSERT_TRUE(away.Load("WorldAway"));
    away.In([] { Time::timeScale = 2.0f; });
    home.TouchDown(2, {50, 60});
    away.Key(KeyCode::W, true);
    for (int i = 0; i < 6; ++i) {
        away.Step();
        home.Step();
    }

    auto* homeShooter = Only<WorldShooter>(home, "Shooter");
    auto* awayShooter = Only<WorldShooter>(away, "Shooter");
    auto* homeBoard = Only<WorldBoard>(home, "Home Board");
    auto* awayBoard = Only<WorldBoard>(away, "Away Board");
    ASSERT_TRUE(homeShooter && awayShooter && homeBoard && awayBoard);
    ASSERT_EQ(homeShooter->frames.size(), 8u);
    ASSERT_EQ(awayShooter->frames.size(), 6u);
    for (const auto& f : homeShooter->frames) EXPECT_EQ(f.board, "Home Board");
    for (const auto& f : awayShooter->frames) EXPECT_EQ(f.board, "Away Board");
    const auto& lastHome = homeShooter->frames.back();
    const auto& lastAway = awayShooter->frames.back();
    EXPECT_FLOAT_EQ(lastHome.deltaTime, 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(lastAway.deltaTime, 2.0f / 60.0f);
    EXPECT_EQ(lastHome.touches, 1);
    EXPECT_FALSE(lastHome.keyW);
    EXPECT_EQ(lastAway.touches, 1) << "the W key's joystick finger, in its own world only";
    EXPECT_TRUE(lastAway.keyW);

    // Each board heard exactly its own world's shots, and one seed gave both worlds one stream.
    std::vector<int> homeShots, awayShots;
    for (const auto& f : homeShooter->frames) homeShots.push_back(f.shot);
    for (const auto& f : awayShooter->frames) awayShots.push_back(f.shot);
    EXPECT_EQ(homeBoard->heard, homeShots);
    EXPECT_EQ(awayBoard->heard, awayShots);
    EXPECT_TRUE(std::equal(awayShots.begin(), awayShots.end(), homeShots.begin()));

    // A singleton cache refreshed by one world's load is never the other's.
    ASSERT_TRUE(away.Load("WorldHome"));
    EXPECT_EQ(home.In([] { return WorldBoard::instance.get(); }), homeBoard);
    away.Step();
    home.Step();
    EXPECT_EQ(homeShooter->frames.back().board, "Home Board");
    EXPECT_EQ(home.In([] { return WorldBoard::shotEvent.ListenerCount(); }), 1u);
    EXPECT_EQ(away.In([] { return WorldBoard::shotEvent.ListenerCount(); }), 1u);
}

}  // namespace
}  // namespace cs::test
