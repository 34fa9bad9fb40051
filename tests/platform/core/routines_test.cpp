/*
 * Runs coroutines hosted by components and checks when each one starts, wakes and ends. A routine
 * runs up to its first wait inside StartRoutine, and world.Step then resumes it at the moment its
 * awaitable names. Routines leave their trace in the host's list of steps, whose order and frame
 * numbers the tests compare. Stopping by name, disabling the host or destroying it ends a routine
 * early. The last tests look at the pool that supplies coroutine frames and are skipped where
 * pooling is off.
 */
#include <gtest/gtest.h>

#include "platform/content/Register.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

class Host : public Behaviour {
    CS_COMPONENT(Host, Behaviour)
public:
    std::vector<std::string> steps;
};

class Routines : public ::testing::Test {
protected:
    Host* MakeHost(const char* name = "Host") { return GameObject::Create(name)->AddComponent<Host>(); }
    TestWorld world;
};

// Notes one step a frame for n frames and then a closing one, so n = 2 leaves a0, a1, adone after
// two further frames. With n = 0 it reaches no wait at all and finishes inside the call that
// starts it.
Routine Steps(Host* h, std::string tag, int n) {
    for (int i = 0; i < n; ++i) {
        h->steps.push_back(tag + std::to_string(i));
        co_await NextFrame();
    }
    h->steps.push_back(tag + "done");
}

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
    Host* h = MakeHost();
    RoutineHandle r = h->StartRoutine("Steps", Steps(h, "a", 2));
    EXPECT_EQ(h->steps, (std::vector<std::string>{"a0"}));
    EXPECT_FALSE(r.done());
    world.Step();
    world.Step();
    EXPECT_EQ(h->steps, (std::vector<std::string>{"a0", "a1", "adone"}));
    EXPECT_TRUE(r.done());
}

Routine WaitSeconds(Host* h, float s) {
    co_await WaitForSeconds(s);
    h->steps.push_back("woke@" + std::to_string(Time::frameCount));
}

TEST_F(Routines, WaitsTable) {
    struct Case {
        float seconds;
        // At 1/60 s a frame, 0.05 s is 3 frames and 0.5 s is 30. A wait of zero still gives up the
        // current frame and wakes in frame 1.
        int wakeFrame;
    } cases[] = {{0.0f, 1}, {0.05f, 3}, {0.5f, 30}};
    for (const Case& c : cases) {
        // A fresh world for each case starts the frame count over. It is the current world while
        // it lives, so MakeHost creates the host there and not in the fixture's world.
        TestWorld w;
        Host* h = MakeHost();
        h->StartRoutine(WaitSeconds(h, c.seconds));
        w.Step(40);
        ASSERT_EQ(h->steps.size(), 1u) << c.seconds;
        EXPECT_EQ(h->steps[0], "woke@" + std::to_string(c.wakeFrame)) << c.seconds;
    }
}

Routine WaitReal(Host* h) {
    co_await WaitForSecondsRealtime(0.5f);
    h->steps.push_back("real");
}

TEST_F(Routines, RealSecondsIgnoreTheTimeScale) {
    Host* h = MakeHost();
    Time::timeScale = 0.001f;
    h->StartRoutine(WaitReal(h));
    // 29 frames are about 0.483 s of real time, still short of 0.5 s. In scaled time the same wait
    // would need some 30,000 frames.
    world.Step(29);
    EXPECT_TRUE(h->steps.empty());
    world.Step(2);
    EXPECT_EQ(h->steps, (std::vector<std::string>{"real"}));
}

TEST_F(Routines, StopByNameStopsEveryInstanceOnlyOnThatHost) {
    Host* a = MakeHost("A");
    Host* b = MakeHost("B");
    a->StartRoutine("Steps", Steps(a, "x", 5));
    a->StartRoutine("Steps", Steps(a, "y", 5));
    a->StartRoutine("Other", Steps(a, "z", 5));
    b->StartRoutine("Steps", Steps(b, "w", 5));
    EXPECT_EQ(a->RunningRoutineCount("Steps"), 2);
    a->StopRoutine("Steps");
    EXPECT_EQ(a->RunningRoutineCount("Steps"), 0);
    EXPECT_EQ(a->RunningRoutineCount("Other"), 1);
    EXPECT_EQ(b->RunningRoutineCount("Steps"), 1);
    world.Step();
    // The first steps ran inside StartRoutine, before the stop. After it, a step adds z1 alone, as
    // x and y share the stopped name.
    EXPECT_EQ(a->steps, (std::vector<std::string>{"x0", "y0", "z0", "z1"}));
}

Routine Awaiter(Host* h, RoutineHandle other) {
    co_await other;
    h->steps.push_back("resumed");
}

TEST_F(Routines, WaiterResumesWhenTheAwaitedRoutinesHostIsDestroyed) {
    Host* worker = MakeHost("Worker");
    Host* waiter = MakeHost("Waiter");
    // A thousand steps cannot run out in the five frames stepped here, so the waiter can resume
    // only because the worker's host goes away.
    RoutineHandle forever = worker->StartRoutine(Steps(worker, "w", 1000));
    waiter->StartRoutine(Awaiter(waiter, forever));
    world.Step(3);
    EXPECT_TRUE(waiter->steps.empty());
    Destroy(worker->gameObject());
    world.Step(2);
    EXPECT_TRUE(forever.done());
    EXPECT_EQ(waiter->steps, (std::vector<std::string>{"resumed"}));
}

TEST_F(Routines, AwaitingAFinishedRoutineDoesNotSuspend) {
    Host* h = MakeHost();
    RoutineHandle quick = h->StartRoutine(Steps(h, "q", 0));
    EXPECT_TRUE(quick.done());
    // No world step follows, so "resumed" can be in the list only if awaiting the finished handle
    // carried straight on.
    h->StartRoutine(Awaiter(h, quick));
    EXPECT_EQ(h->steps.back(), "resumed");
}

TEST_F(Routines, DisableEndsRoutinesAndReenableDoesNotRerunStart) {
    Host* h = MakeHost();
    h->StartRoutine("Steps", Steps(h, "s", 10));
    h->SetEnabled(false);
    EXPECT_EQ(h->RunningRoutineCount("Steps"), 0);
    world.Step(2);
    EXPECT_EQ(h->steps, (std::vector<std::string>{"s0"}));
    h->SetEnabled(true);
    h->gameObject()->SetActive(false);
    // Starting on an inactive object still returns a usable handle, one that is already done, so
    // code awaiting it would not hang.
    RoutineHandle none = h->StartRoutine(Steps(h, "t", 1));
    EXPECT_TRUE(none.done());
    EXPECT_TRUE(world.log().Contains("couldn't be started because the game object 'Host' is inactive!"));
}

Routine SelfStopping(Host* h) {
    h->steps.push_back("before");
    // The routine is still executing when it stops itself, so it cannot be ended on the spot: the
    // code up to the next co_await still runs, and nothing after that wait does.
    h->StopRoutine("Self");
    co_await NextFrame();
    h->steps.push_back("never");
}

TEST_F(Routines, ARoutineStoppingItselfEndsAtItsNextWait) {
    Host* h = MakeHost();
    h->StartRoutine("Self", SelfStopping(h));
    world.Step(2);
    EXPECT_EQ(h->steps, (std::vector<std::string>{"before"}));
}

Routine FrameMoments(Host* h) {
    co_await WaitForFixedUpdate();
    h->steps.push_back("fixed@" + std::to_string(Time::frameCount) + (Time::inFixedTimeStep ? "in" : "out"));
    co_await WaitForEndOfFrame();
    h->steps.push_back("end@" + std::to_string(Time::frameCount));
    bool flag = false;
    // Capturing by reference is sound here because flag lives in the coroutine's frame, which
    // lasts across the waits.
    co_await WaitUntil([&] { return Time::frameCount >= 5; });
    h->steps.push_back("until@" + std::to_string(Time::frameCount));
    // Since flag stays false, the wait holds while the frame count is below 7 and ends in frame 7.
    co_await WaitWhile([&] { return !flag && Time::frameCount < 7; });
    h->steps.push_back("while@" + std::to_string(Time::frameCount));
}

TEST_F(Routines, EveryAwaitableResumesAtItsMoment) {
    Host* h = MakeHost();
    world.frameDelta = 0.02f;  // one fixed step a frame
    h->StartRoutine(FrameMoments(h));
    world.Step(8);
    // The fixed step and the end of frame both fall in frame 1, because the second wait begins
    // during that frame and its end is still to come.
    EXPECT_EQ(h->steps, (std::vector<std::string>{"fixed@1in", "end@1", "until@5", "while@7"}));
}

Routine LoadAndWait(Host* h) {
    AsyncOperation op = SceneManager::Get().LoadSceneAsync("Lifecycle", LoadSceneMode::Additive);
    co_await op;
    h->steps.push_back(GameObject::Find("Root") ? "loaded" : "missing");
}

TEST_F(Routines, AnAsyncSceneLoadCanBeAwaited) {
    Host* h = MakeHost();
    h->StartRoutine(LoadAndWait(h));
    // The load has been asked for but not carried out yet, so the routine is suspended on it
    // rather than already past it.
    EXPECT_EQ(GameObject::Find("Root"), nullptr);
    world.Step(2);
    EXPECT_EQ(h->steps, (std::vector<std::string>{"loaded"}));
}

TEST_F(Routines, FramesOfEndedAndStoppedRoutinesAreReusedWithoutNewMemory) {
    if (!RoutineFramePool::pooling()) GTEST_SKIP() << "sanitizer builds take every frame from the heap";
    // One round ends three routines in three ways: "Steps" runs to its end, "Long" is stopped by
    // name, and the half-second wait is cut off when its host is destroyed.
    auto round = [&] {
        Host* h = MakeHost();
        h->StartRoutine("Steps", Steps(h, "a", 1));
        h->StartRoutine("Long", Steps(h, "b", 100));
        h->StartRoutine(WaitSeconds(h, 0.5f));
        world.Step(2);
        h->StopRoutine("Long");
        Destroy(h->gameObject());
        world.Step(40);
    };
    // The first round makes the blocks the pool needs; the twenty after it must manage with those,
    // so the count may not rise.
    round();
    const size_t made = RoutineFramePool::blocksMade();
    for (int i = 0; i < 20; ++i) round();
    EXPECT_EQ(RoutineFramePool::blocksMade(), made);
}

TEST(RoutineFrames, ASizeThatRunsDryTakesItsFramesManyAtOnce) {
    if (!RoutineFramePool::pooling()) GTEST_SKIP() << "sanitizer builds take every frame from the heap";
    // 1000 live frames of 100 bytes (128-byte blocks, 128 to a 16 kB slab) take a few slabs, not 1000 blocks.
    std::vector<void*> live;
    const size_t made = RoutineFramePool::blocksMade();
    for (int i = 0; i < 1000; ++i) live.push_back(RoutineFramePool::Allocate(100));
    // 1000 / 128 is 7 full slabs with 104 frames over, so at most 8 are made, fewer if free blocks
    // were left from before.
    EXPECT_LE(RoutineFramePool::blocksMade() - made, 1000u / 128u + 1u);
    for (void* p : live) RoutineFramePool::Free(p, 100);
}

TEST(RoutineFrames, SizesShareABlockUpToTheGrainAndLargeFramesBypassThePool) {
    if (!RoutineFramePool::pooling()) GTEST_SKIP() << "sanitizer builds take every frame from the heap";
    struct Case {
        // Sizes round up to multiples of 64: 1 and 64 share a block size, 65 needs the next, 193
        // and 200 both take 256, and 4033 and 4096 both take 4096.
        size_t first, second;
        bool shared;
    } cases[] = {{64, 1, true}, {64, 65, false}, {200, 192 + 1, true}, {4096, 4033, true}};
    for (const Case& c : cases) {
        void* a = RoutineFramePool::Allocate(c.first);
        RoutineFramePool::Free(a, c.first);
        void* b = RoutineFramePool::Allocate(c.second);
        // The comparison relies on the pool handing out the block freed last when the next request
        // has the same rounded size.
        EXPECT_EQ(a == b, c.shared) << c.first << " then " << c.second;
        RoutineFramePool::Free(b, c.second);
    }
    const size_t made = RoutineFramePool::blocksMade();
    void* large = RoutineFramePool::Allocate(RoutineFramePool::kLargestPooled + 1);
    RoutineFramePool::Free(large, RoutineFramePool::kLargestPooled + 1);
    // One byte over the largest pooled size is served outside the pool, so its count of blocks
    // does not move.
    EXPECT_EQ(RoutineFramePool::blocksMade(), made);
}

}  // namespace
CS_REGISTER_COMPONENT(Host)
}  // namespace cs::test
