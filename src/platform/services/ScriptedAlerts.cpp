/*
 * Answers dialogs without a screen: Show fixes the label at once when autoAnswer is on, otherwise
 * Press does, and Poll hands it to the callback and then to buttonPressedEvent.
 */
#include "platform/services/ScriptedAlerts.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace cs {

void ScriptedAlerts::Show(const std::string& title, const std::string& message,
                          const std::vector<std::string>& buttons, AlertAnswer onAnswer) {
    Open o{{title, message, buttons.empty() ? std::vector<std::string>{"OK"} : buttons}, std::move(onAnswer), {}};
    Log::Info("Alert: " + title + ": " + message);
    shown.push_back(o.dialog);
    if (autoAnswer) {
        std::string pick = o.dialog.buttons.front();
        if (!answers.empty()) {
            pick = answers.front();
            answers.pop_front();
        }
        auto& b = o.dialog.buttons;
        // A scripted label is used up even when it doesn't fit: with answers {Yes} and buttons
        // {OK, Cancel}, OK is pressed and Yes is gone.
        if (std::find(b.begin(), b.end(), pick) == b.end()) {
            Log::Error("Scripted answer " + pick + " is not a button of the alert " + title);
            pick = b.front();
        }
        o.pressed = pick;
    }
    open_.push_back(std::move(o));
}

bool ScriptedAlerts::Press(const std::string& button) {
    for (Open& o : open_) {
        if (!o.pressed.empty()) continue;
        auto& b = o.dialog.buttons;
        // Only the oldest unanswered dialog is tried; later ones are not searched.
        if (std::find(b.begin(), b.end(), button) == b.end()) return false;
        o.pressed = button;
        return true;
    }
    return false;
}

void ScriptedAlerts::Poll(double /*now*/) {
    // Answers leave in the order the dialogs were shown; a handler may show another dialog.
    while (!open_.empty() && !open_.front().pressed.empty()) {
        // Taken off the queue before the callbacks, which may call Show; an auto-answered dialog
        // added there is delivered in this same Poll.
        Open o = std::move(open_.front());
        open_.pop_front();
        if (o.onAnswer) o.onAnswer(o.pressed);
        buttonPressedEvent.Raise(o.pressed);
    }
}

}  // namespace cs
