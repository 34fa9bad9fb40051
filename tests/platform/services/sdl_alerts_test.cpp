// The desktop's message boxes where none can open (no display): every alert is still answered, on
// the main thread at a poll, with its first button, and the failure is logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/SdlAlerts.h"

namespace cs::test {
namespace {

/// Hides the display for the test's life, so no box can open and block it.
class NoDisplay {
public:
    NoDisplay() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
            unsetenv(name);
        }
    }
    ~NoDisplay() {
        for (const auto& [name, value] : saved_)
            if (value) setenv(name.c_str(), value->c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SdlAlerts, WithoutADisplayEachAlertIsAnsweredWithItsFirstButtonAtAPoll) {
    NoDisplay none;
    LogCapture log;
    SdlAlerts alerts;
    struct Case {
        std::vector<std::string> buttons;
        const char* answer;
    } cases[] = {{{}, "OK"}, {{"Yes", "No"}, "Yes"}, {{"Retry", "Quit", "Later"}, "Retry"}};
    std::vector<std::string> answered, raised;
    Subscription s(alerts.buttonPressedEvent, [&](const std::string& b) { raised.push_back(b); });
    for (const Case& c : cases) alerts.Show("Title", "Message", c.buttons, [&](const std::string& b) { answered.push_back(b); });
    EXPECT_EQ(alerts.openCount(), 3);
    EXPECT_EQ(log.Count("Alert: Title: Message"), 3);
    // The boxes fail on their helper threads; the answers wait for the main thread's poll.
    for (int i = 0; i < 3000 && answered.size() < 3; ++i) {  // at most 30 s for the helper threads
        alerts.Poll(0.0);
        if (answered.size() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(answered.size(), 3u);
    EXPECT_EQ(alerts.openCount(), 0);
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.push_back(c.answer);
    std::sort(answered.begin(), answered.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(answered, expected);
    EXPECT_EQ(raised.size(), 3u);
    EXPECT_EQ(log.CountContaining("Couldn't show the alert ("), 3);
}

}  // namespace
}  // namespace cs::test
