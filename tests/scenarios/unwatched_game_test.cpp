// Headless games run unwatched: nobody sees their frames, so work that only shows is left out. What
// the game does must not change with it: the same seed plays the same game watched and unwatched.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/render/RenderModule.h"
#include "players/Player.h"
#include "support/GameWorld.h"

namespace cs::test {
namespace {

/// One arcade game played by the robot finger to its end screen: the score, the clock, the frames
/// and where every player stands, to the hundred-thousandth.
std::string PlayArcade(uint32_t seed, bool watched) {
    GameWorld w(GameType::Arcade, seed, [watched] { RenderModule::Get().watched = watched; });
    if (!w.ok()) return "did not load";
    w.gm()->arcadeGameLength = 45.0f;
    w.playing = true;
    int frames = 0;
    const bool ended = w.RunUntil([&] { return ++frames, w.EndScreenShown(); }, 120.0f);
    return w.In([&] {
        char text[160];
        std::snprintf(text, sizeof text, "ended=%d score=%d-%d clock=%.3f frames=%d", ended, w.court()->LeftScore(),
                      w.court()->RightScore(), w.court()->GameClock(), frames);
        std::string line = text;
        for (const Ref<Player>& p : w.state()->Players) {
            const Vector3 at = p ? p->transform()->position() : Vector3::zero();
            std::snprintf(text, sizeof text, " (%.5f %.5f %.5f)", at.x, at.y, at.z);
            line += text;
        }
        return line;
    });
}

void ExpectTheSameGameWatchedAndUnwatched(uint32_t seed) {
    const std::string watched = PlayArcade(seed, true);
    EXPECT_NE(watched.find("ended=1 "), std::string::npos) << watched;
    EXPECT_EQ(PlayArcade(seed, false), watched) << "seed " << seed;
}

TEST(UnwatchedGames, TheSameSeedPlaysTheSameGameWatchedAndUnwatchedSeed4) { ExpectTheSameGameWatchedAndUnwatched(4); }

TEST(UnwatchedGames, TheSameSeedPlaysTheSameGameWatchedAndUnwatchedSeed9) { ExpectTheSameGameWatchedAndUnwatched(9); }

}  // namespace
}  // namespace cs::test
