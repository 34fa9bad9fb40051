// Local notifications kept in the preference store, and the local profile's name.
#include <gtest/gtest.h>

#include <string>

#include "DataFolderSandbox.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/LocalSignIn.h"
#include "platform/services/ScriptedSignIn.h"
#include "platform/services/StoredNotifications.h"

namespace cs::test {
namespace {

TEST(StoredNotifications, ScheduledNotificationsAreKeptAcrossARestartUntilDue) {
    DataFolderSandbox sandbox;
    LogCapture log;
    int64_t nowMs = 1'000'000'000'000;
    // Captures nowMs by reference, so moving the time below reaches the notification objects
    // already built.
    auto clock = [&] { return nowMs; };
    {
        StoredNotifications n(clock);
        // Three with request code -1 are all kept, so -1 does not make one replace another. The
        // delay is in seconds: 1440 * 60 is 86400, one day.
        for (int game = 0; game < 3; ++game) n.Schedule(1440 * 60, "Reward", "Come back", "Your reward waits", "", -1);
        n.Schedule(60, "Soon", "", "", "", 7);
    }
    // With the first object gone and the preferences closed, the list below has to come from what
    // was stored.
    PlayerPrefs::Close();
    StoredNotifications n(clock);
    auto list = n.Scheduled();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].title, "Soon");  // soonest first
    // The clock runs in milliseconds but fireTime is in seconds: 1,000,000,000 + 86,400 =
    // 1,000,086,400.
    EXPECT_EQ(list[1].fireTime, nowMs / 1000 + 86400);
    nowMs += 120 * 1000;  // "Soon" came due: nothing pops up, a line says so
    // Reading the list is what drops the due entry and logs it; no timer or poll is involved.
    EXPECT_EQ(n.Scheduled().size(), 3u);
    EXPECT_TRUE(log.Contains("Notification due"));
    n.Schedule(10, "Other", "", "", "", 7);
    // Code 7 now belongs to "Other" alone, so cancelling it leaves the three rewards with code -1
    // untouched.
    n.Cancel(7);
    EXPECT_EQ(n.Scheduled().size(), 3u);
    n.CancelAll();
    EXPECT_TRUE(n.Scheduled().empty());
}

TEST(StoredNotifications, ABrokenStoredListIsDroppedWithALogLine) {
    DataFolderSandbox sandbox;
    LogCapture log;
    // Text that is no JSON, an object where a list belongs, a title of the wrong type, and a good
    // entry followed by a bad one. The last case keeps its good entry, so one bad element does not
    // cost the whole list.
    struct Case {
        const char* stored;
        size_t kept;
    } cases[] = {
        {"not json", 0},
        {"{\"fireTime\": 1}", 0},
        {"[{\"fireTime\": 99999999999, \"title\": 5}]", 0},
        {"[{\"fireTime\": 99999999999, \"title\": \"ok\", \"subtitle\": \"\", \"text\": \"\", \"extraData\": \"\","
         " \"requestCode\": 1}, 7]",
         1},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetString(StoredNotifications::kKey, c.stored);
        // A new object per case reads the stored text afresh. The clock stands at 0, so even
        // fireTime 1 lies ahead and no entry can go missing merely for being due.
        EXPECT_EQ(StoredNotifications([] { return int64_t{0}; }).Scheduled().size(), c.kept) << c.stored;
    }
    // At least one line per case, including the one that keeps an entry.
    EXPECT_GE(log.CountContaining("unreadable"), 4);
}

// The list is written as JSON text of its own making: every text reads back as it was scheduled,
// a byte that is no UTF-8 as U+FFFD, and a list written by anything else is read again.
TEST(StoredNotifications, EveryTextReadsBackAsScheduledAndAListWrittenElsewhereIsReadAgain) {
    DataFolderSandbox sandbox;
    // First the text as scheduled, then as it must read back. Each byte that cannot be decoded
    // becomes its own U+FFFD: the cut \xC3 gives one, the two overlong bytes two, the three
    // surrogate bytes three.
    const std::pair<std::string, std::string> titles[] = {
        {"plain", "plain"}, {"a \"quote\" and a \\", "a \"quote\" and a \\"}, {"tab\tline\n\x01", "tab\tline\n\x01"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\x80"},
        {"cut \xC3", "cut \xEF\xBF\xBD"}, {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}};
    auto clock = [] { return int64_t{1'000'000'000'000}; };
    {
        StoredNotifications n(clock);
        // The same text goes in as title and as extraData, so both fields are checked. All entries
        // share one fire time, so the index comparison below also needs ties to keep the order of
        // scheduling.
        for (const auto& [title, read] : titles) n.Schedule(60, title, "", "", title, -1);
    }
    StoredNotifications n(clock);
    const auto list = n.Scheduled();
    ASSERT_EQ(list.size(), std::size(titles));
    for (size_t k = 0; k < list.size(); ++k) {
        EXPECT_EQ(list[k].title, titles[k].second);
        EXPECT_EQ(list[k].extraData, titles[k].second);
    }
    // Changes the stored text behind the back of n, which must notice this and not answer from the
    // list it already read.
    PlayerPrefs::SetString(StoredNotifications::kKey, "[]");
    EXPECT_TRUE(n.Scheduled().empty()) << "written by something else: read again";
    n.Schedule(60, "After", "", "", "", -1);
    // A fresh object finds only "After", so the earlier entries were not written back from memory.
    EXPECT_EQ(StoredNotifications(clock).Scheduled().size(), 1u);
}

TEST(StoredNotifications, ANegativeDelayIsRefused) {
    DataFolderSandbox sandbox;
    LogCapture log;
    StoredNotifications n;
    n.Schedule(-5, "Past", "", "", "", -1);
    EXPECT_TRUE(n.Scheduled().empty());
}

TEST(LocalSignIn, SignedInAtOnceAndNamedByTheAliasElseTheLoginName) {
    DataFolderSandbox sandbox;
    LocalSignIn s;
    EXPECT_TRUE(s.IsSignedIn());
    // No alias is set yet, so the cleaned login name is used.
    EXPECT_EQ(s.localPlayer().displayName, LocalSignIn::CleanName(LocalSignIn::LoginName()));
    PlayerPrefs::SetString("Alias", "  Dunk\tMaster\x01  ");
    // Blanks at the ends, the tab and the control byte are gone. The same object gives the new
    // name, so the alias is looked up again and not fixed at construction.
    EXPECT_EQ(s.localPlayer().displayName, "DunkMaster");
    EXPECT_EQ(s.localPlayer().id, "local:" + LocalSignIn::LoginName());  // the id stays with the login
    std::string ok;
    Subscription sub(s.authenticationSucceededEvent, [&](const std::string& id) { ok = id; });
    s.Authenticate();
    // Authenticate only asks; the event comes with the next Poll, so a caller is not called back
    // from inside its own call.
    EXPECT_TRUE(ok.empty());
    s.Poll(0.0);
    EXPECT_EQ(ok, s.localPlayer().id);
}

TEST(LocalSignIn, NamesAreCutAtACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 20; ++i) name += "\xC3\xA9";  // 40 bytes of two-byte characters
    std::string clean = LocalSignIn::CleanName(name);
    // The limit falls between two characters here, so the name fills it exactly. This needs
    // kMaxNameBytes to be even and no more than 40.
    EXPECT_EQ(clean.size(), LocalSignIn::kMaxNameBytes);
    // Three single bytes in front put each two-byte character at an odd offset, so the even limit
    // would split one. That character is dropped whole: with a limit of 24, say, 3 + 20 = 23 bytes
    // remain.
    EXPECT_EQ(LocalSignIn::CleanName("abc" + name).size(), LocalSignIn::kMaxNameBytes - 1);
    EXPECT_EQ(LocalSignIn::CleanName("   "), "");
}

TEST(ScriptedSignIn, RefusesOrSucceedsAfterItsDelay) {
    ScriptedSignIn s;
    s.delaySeconds = 1.0;
    int ok = 0, failed = 0;
    Subscription a(s.authenticationSucceededEvent, [&](const std::string&) { ++ok; });
    Subscription b(s.authenticationFailedEvent, [&](const std::string&) { ++failed; });
    EXPECT_FALSE(s.IsSignedIn());
    // Unlike LocalSignIn, this one has no player until a request has succeeded.
    EXPECT_TRUE(s.localPlayer().id.empty());
    s.Authenticate();
    // The delay counts from the first Poll after the request, not from time zero: starting at 10.0
    // it is still open at 10.9 and done at 11.0.
    s.Poll(10.0);
    s.Poll(10.9);
    EXPECT_EQ(ok, 0);
    s.Poll(11.0);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(s.IsSignedIn());
    ScriptedSignIn refusing;
    refusing.refuse = true;
    Subscription c(refusing.authenticationFailedEvent, [&](const std::string&) { ++failed; });
    refusing.Authenticate();
    refusing.Poll(0.0);
    // Both objects share this counter, so 1 means the refusing one failed once and the first never
    // did.
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(refusing.IsSignedIn());
}

}  // namespace
}  // namespace cs::test
