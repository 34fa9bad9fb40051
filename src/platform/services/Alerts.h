#pragma once
// Native alert dialogs: a title, a message and buttons; the pressed button comes back on the main
// thread, and the game loop goes on while the dialog is open.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace cs {

using AlertAnswer = std::function<void(const std::string& button)>;

class Alerts {
public:
    virtual ~Alerts() = default;

    /// Shows a dialog (no buttons: one "OK"); the label of the pressed button reaches onAnswer and
    /// buttonPressedEvent from Poll.
    virtual void Show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                      AlertAnswer onAnswer = {}) = 0;
    /// Dialogs shown and not answered yet.
    virtual int openCount() const = 0;
    virtual void Poll(double now) = 0;

    Event<const std::string&> buttonPressedEvent;
};

}  // namespace cs
