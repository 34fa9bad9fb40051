// Scripted alert answers, and which addresses open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/ScriptedAlerts.h"

namespace cs::test {
namespace {

// Checks that dialogs are answered from a script or by an explicit press, and that only
// well-formed http and https addresses reach the opener. Show only queues a dialog; a later Poll
// delivers the scripted answers, through the shared event and the dialog's own callback. The
// address test runs one table through both the check and the opener, so the two can't disagree.
TEST(ScriptedAlerts, AnswersScriptedButtonsInOrderOnTheNextPoll) {
    LogCapture log;
    ScriptedAlerts alerts;
    alerts.answers = {"Leave", "Nope"};
    std::vector<std::string> pressed, callbacks;
    Subscription s(alerts.buttonPressedEvent, [&](const std::string& b) { pressed.push_back(b); });
    alerts.Show("Quit?", "Leave the match?", {"Stay", "Leave"}, [&](const std::string& b) { callbacks.push_back(b); });
    alerts.Show("Timeout", "Connection timed out", {"Okay"});  // "Nope" is no button: the first one
    alerts.Show("Info", "No buttons", {});                      // script used up: the first, "OK"
    // Nothing may fire inside Show itself: all three dialogs stay open until Poll.
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(alerts.openCount(), 3);
    alerts.Poll(0.0);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Leave", "Okay", "OK"}));
    // The event reports all three presses, but only the first dialog was given a callback.
    EXPECT_EQ(callbacks, std::vector<std::string>{"Leave"});
    EXPECT_EQ(alerts.openCount(), 0);
    EXPECT_EQ(alerts.shown[1].title, "Timeout");
    EXPECT_TRUE(log.Contains("Nope is not a button"));
}

TEST(ScriptedAlerts, WithoutAutoAnswerADialogWaitsForItsPress) {
    LogCapture log;
    ScriptedAlerts alerts;
    alerts.autoAnswer = false;
    std::string got;
    alerts.Show("Opponent Left", "Your opponent has left the match", {"Okay"}, [&](const std::string& b) { got = b; });
    alerts.Poll(0.0);
    EXPECT_EQ(alerts.openCount(), 1);
    // A label the dialog doesn't offer is refused and leaves it open, so the press of "Okay" below
    // still finds it.
    EXPECT_FALSE(alerts.Press("Cancel"));
    EXPECT_TRUE(alerts.Press("Okay"));
    alerts.Poll(0.1);
    EXPECT_EQ(got, "Okay");
}

// The scheme matches in any letter case, a host must follow it, and a space or line break anywhere
// refuses the address, even a leading space before an otherwise good one.
TEST(UrlOpener, OnlyHttpAndHttpsAddressesOpen) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://store.example.com/details?id=com.example.game", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"", false},
        {" https://example.com", false},
    };
    LogCapture log;
    RecordingUrlOpener opener;
    int refused = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
        EXPECT_EQ(opener.OpenURL(c.url), c.allowed) << c.url;
        refused += !c.allowed;
    }
    EXPECT_EQ(opener.opened.size(), std::size(cases) - refused);
    // With 3 of the 14 rows allowed, this expects 11 lines: one for each refused OpenURL, and none
    // from IsAllowed.
    EXPECT_EQ(log.CountContaining("Refused to open URL: "), refused);
    // The line break is logged as "?", which keeps the message on one line.
    EXPECT_TRUE(log.Contains("Refused to open URL: https://example.com/?--flag"));
}

}  // namespace
}  // namespace cs::test
