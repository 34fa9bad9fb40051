#pragma once
// The second player of an online crawl: a copy of the game in a world of its own, joined to the
// crawled one by an in-memory room, that plays as a willing opponent. At its main menu it looks for a
// match (Multiplayer, then Shootout); in a game its robot finger plays; at the result it answers a
// rematch the crawled player asks for, and leaves for its title once that player has gone; its own
// alerts it answers itself. The crawl makes it leave at a moment of its choosing. It steps one frame
// after each of the crawled world's (TestWorld::alongside).
#include <cstdint>
#include <memory>
#include <string>

#include "support/RobotFinger.h"
#include "support/TestWorld.h"

namespace cs {
class Rooms;
}

namespace cs::test {

class CrawlOpponent {
public:
    CrawlOpponent(uint32_t seed, std::unique_ptr<Rooms> room);
    ~CrawlOpponent();
    CrawlOpponent(const CrawlOpponent&) = delete;
    CrawlOpponent& operator=(const CrawlOpponent&) = delete;

    /// Its title on the main menu, past the first launch's pan; false when it did not get there.
    bool Open();
    /// One frame of its play.
    void Frame();
    /// It is in a room with the crawled player, looking for a match with it, or playing one.
    bool InTheMatch();
    /// It quits what it is doing with the crawled player: the game (as its pause screen's or its
    /// result's Quit does), else the room.
    void Leave();
    /// After leaving it waits this long before it looks for a match again.
    static constexpr float kAwaySeconds = 20.0f;

    TestWorld& world() { return *world_; }

private:
    /// Presses the button at path (its release two frames later); false when it is not shown.
    bool Press(const std::string& path);
    void Decide();

    std::unique_ptr<TestWorld> world_;
    std::unique_ptr<RobotFinger> finger_;
    Vector2 pressedAt_;
    int releaseIn_ = 0;
    /// Frames until its next decision, and until it may look for a match again.
    int decideIn_ = 0, awayFor_ = 0;
};

}  // namespace cs::test
