#pragma once
// Alerts for headless runs and tests: each dialog is answered at the next Poll with the next
// scripted button, else with its first button. With autoAnswer off, dialogs wait for Press.
#include <deque>
#include <vector>

#include "platform/services/Alerts.h"

namespace cs {

class ScriptedAlerts : public Alerts {
public:
    struct Dialog {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };

    bool autoAnswer = true;
    std::deque<std::string> answers;  ///< labels to press, one per dialog, in order
    std::vector<Dialog> shown;        ///< every dialog, in order

    void Show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              AlertAnswer onAnswer = {}) override;
    int openCount() const override { return static_cast<int>(open_.size()); }
    void Poll(double now) override;
    /// Presses button on the oldest open dialog (answered at the next Poll); false when it has no such button.
    bool Press(const std::string& button);

private:
    struct Open {
        Dialog dialog;
        AlertAnswer onAnswer;
        std::string pressed;  ///< empty until pressed
    };
    std::deque<Open> open_;
};

}  // namespace cs
