// Players the game hides by deactivating them and shows again: the routines meant to run for their
// whole life or while enabled (faces, bot taunts, the store stand's taunts) are at work once more.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/PrefsSandbox.h"
#include "menus/StoreManager.h"
#include "menus/StorePlayer.h"
#include "modes/GameState.h"
#include "platform/anim/Animator.h"
#include "players/Bot.h"
#include "players/Player.h"
#include "players/PlayerFace.h"
#include "support/GameWorld.h"
#include "support/TitlePan.h"
#include "support/UiClick.h"

namespace cs::test {
namespace {

/// The shipped title scene with its own preference store.
struct TitleWorld : PrefsSandbox, TestWorld {
    // Base order matters: PrefsSandbox is constructed before TestWorld and destroyed after it, so
    // the sandbox is in place for the world's whole life.
    TitleWorld() : TestWorld(ContentDir()) {}
};

// A failed ASSERT here leaves only this helper, not its caller, so callers that must stop have to
// check for a fatal failure themselves.
void Click(TestWorld& world, const std::string& path, float then) {
    ASSERT_TRUE(ClickUi(world, path)) << path;
    world.StepSeconds(then);
}

// Reads the current world's GameState, so it has to run through that world's In. Empty player
// slots are skipped.
std::vector<GameObject*> MatchPlayers() {
    std::vector<GameObject*> out;
    for (const Ref<Player>& p : GameState::i()->Players)
        if (p) out.push_back(p->gameObject());
    return out;
}

std::vector<GameObject*> StandPlayers() {
    StoreManager* store = StoreManager::i();
    return {store->CustomizePlayer()->gameObject(), store->CustomizePlayerTeammate()->gameObject()};
}

struct Row {
    const char* what;
    /// Brings a world to the moment the hidden objects show again (shared: its deleter knows the world's type).
    std::function<std::shared_ptr<TestWorld>()> reach;
    // Run inside the reached world, once reach has returned.
    std::function<std::vector<GameObject*>()> hosts;
};

// Uses EXPECT because ASSERT needs a void function: after a failure the world is still returned,
// and the test goes on with it.
std::shared_ptr<TestWorld> TeamMatchUnderway(bool retried) {
    auto w = std::make_shared<GameWorld>(GameType::Arcade);
    EXPECT_TRUE(w->ok());
    EXPECT_TRUE(w->RunUntilActive(30.0f)) << "the first game's versus start";
    // The retry goes through the real pause screen, so the players pass through a second versus
    // start before they are looked at.
    if (retried) {
        w->Run(1.0f);
        Click(*w, "HUD/Header Anchor/Header/Pause Button", 0.5f);
        Click(*w, "Pause/Retry", 0.5f);
        EXPECT_TRUE(w->RunUntilActive(30.0f)) << "the retry's versus start";
    }
    return w;
}

std::shared_ptr<TestWorld> StoreVisited(const std::vector<std::string>& steps) {
    auto w = std::make_shared<TitleWorld>();
    EXPECT_TRUE(OpenTitleScene(*w));
    // Each click gets 1.5 s to take effect before the next, so three steps take 4.5 s. A failed
    // click does not end the loop.
    for (const std::string& step : steps) Click(*w, step, 1.5f);
    return w;
}

const std::string kStore = "3D Menus/Main/Store", kBack = "Back Button",
                  kPreviousTab = "Menus/Store/Header/Previous Category", kNextTab = "Menus/Store/Header/Next Category";

TEST(HiddenAndShown, EveryLifelongRoutineOfAnObjectTheGameHidesRunsAgainOnceItShows) {
    const Row rows[] = {
        {"a team match's players after the versus start", [] { return TeamMatchUnderway(false); }, MatchPlayers},
        {"a team match's players after a retry from the pause", [] { return TeamMatchUnderway(true); }, MatchPlayers},
        {"the store's stand on a second visit", [] { return StoreVisited({kStore, kBack, kStore}); }, StandPlayers},
        {"the store's stand back from the dunks category",
         [] { return StoreVisited({kStore, kPreviousTab, kNextTab}); }, StandPlayers},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::shared_ptr<TestWorld> world = row.reach();
        // Catches a failed click inside reach, which only left Click. It ends the whole test, so
        // later rows do not run.
        if (::testing::Test::HasFatalFailure()) return;
        const std::vector<GameObject*> hosts = world->In(row.hosts);
        ASSERT_FALSE(hosts.empty());
        // The taunts wait 6 to 60 s between goes: their routines run, one each.
        int taunters = 0;
        world->In([&] {
            for (GameObject* host : hosts) {
                // Leaves only the lambda, so the checks after it still run.
                ASSERT_TRUE(host->activeInHierarchy()) << host->name();
                if (Bot* bot = host->GetComponent<Bot>(); bot && bot->enabled()) {
                    // Exactly one: 0 means the routine did not come back after the object was
                    // hidden, 2 that it was started twice.
                    EXPECT_EQ(bot->RunningRoutineCount("TauntHelper"), 1) << host->name() << ": the bot's taunts";
                    ++taunters;
                }
                if (StorePlayer* stand = host->GetComponent<StorePlayer>()) {
                    EXPECT_EQ(stand->RunningRoutineCount("TauntHelper"), 1) << host->name() << ": the stand's taunts";
                    ++taunters;
                }
            }
        });
        // Without this, hosts with neither an enabled Bot nor a StorePlayer would pass unchecked.
        EXPECT_GT(taunters, 0);
        // Every face blinks and takes its resting face and a spell within 12 s.
        struct Seen {
            std::set<int> faces;
            // Counts sampled frames with the eyes shut, not separate blinks: one blink lasting
            // five frames adds 5.
            int blinks = 0;
        };
        std::vector<Seen> seen(hosts.size());
        // Samples after every frame, so a face held for a single frame is still recorded. At a
        // frameDelta of 0.02 s that is about 600 samples per host.
        for (float t = 0.0f; t < 12.0f; t += world->frameDelta) {
            world->Step();
            world->In([&] {
                for (size_t k = 0; k < hosts.size(); ++k) {
                    // Every host needs a Player with an animator, the store's stand included, as
                    // neither is checked for null.
                    Animator* animator = hosts[k]->GetComponent<Player>()->animator.get();
                    seen[k].faces.insert(animator->GetInteger("Face"));
                    seen[k].blinks += animator->GetBool("Is Blinking");
                }
            });
        }
        for (size_t k = 0; k < hosts.size(); ++k) {
            const std::string name = world->In([&] { return hosts[k]->name(); });
            EXPECT_NE(world->In([&] { return hosts[k]->GetComponentInChildren<PlayerFace>(); }), nullptr) << name;
            EXPECT_GT(seen[k].blinks, 0) << name << " never blinks";
            EXPECT_TRUE(seen[k].faces.count(4)) << name << ": no resting face";
            // Either spell is enough, since one may not turn up within the window.
            EXPECT_TRUE(seen[k].faces.count(5) || seen[k].faces.count(1)) << name << ": no tired or angry spell";
        }
    }
}

}  // namespace
}  // namespace cs::test
