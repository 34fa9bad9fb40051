/*
 * Turns the messages that buttons, toggles, screens and dialogs send into strings in one vector,
 * so a test can compare both content and order. The message map ties names to handlers, and each
 * handler appends one entry. The two dialog handlers share a helper that can also close the
 * dialog.
 */
#pragma once
// A receiver for the messages of buttons and dialogs: records each call in order.
#include <string>
#include <vector>

#include "platform/content/Register.h"
#include "platform/core/Component.h"
#include "ui/Dialog.h"
#include "ui/UIButton.h"
#include "ui/UIToggleButton.h"

namespace cs::test {

class ClickLog : public Behaviour {
    CS_COMPONENT(ClickLog, Behaviour)
public:
    static void Messages(MessageMap<ClickLog>& m) {
        m.On<&ClickLog::PlayPressed>("PlayPressed")
            .On<&ClickLog::SoundPressed>("SoundPressed")
            .On<&ClickLog::LaterPressed>("LaterPressed")
            .On<&ClickLog::Confirm>("Confirm")
            .On<&ClickLog::Cancel>("Cancel")
            .On<&ClickLog::ClickedButton>("ClickedButton")
            .On<&ClickLog::ShowButton>("ShowButton")
            .On<&ClickLog::HideButton>("HideButton")
            .On<&ClickLog::ShowScreen>("ShowScreen")
            .On<&ClickLog::HideScreen>("HideScreen");
    }

    /// "PlayPressed:Play", "SoundPressed:false" (the toggle's state when called), "Confirm", ...
    std::vector<std::string> calls;
    /// Whether the dialog handlers close their dialog.
    bool closeDialogs = true;

    // A null button is logged as "PlayPressed:" with nothing after the colon.
    void PlayPressed(UIButton* b) { calls.push_back("PlayPressed:" + (b ? b->gameObject()->name() : "")); }
    void SoundPressed(UIToggleButton* b) {
        // The state is read at the moment of the call, so the entry shows whether the toggle had
        // flipped yet; null counts as false.
        calls.push_back(std::string("SoundPressed:") + (b && b->toggled ? "true" : "false"));
    }
    void LaterPressed() { calls.push_back("LaterPressed"); }
    // Logged as "Clicked:", shorter than the message name, so tests must search for that text.
    void ClickedButton(bool finished) { calls.push_back(finished ? "Clicked:true" : "Clicked:false"); }
    void ShowButton() { calls.push_back("ShowButton"); }
    void HideButton() { calls.push_back("HideButton"); }
    void ShowScreen() { calls.push_back("ShowScreen"); }
    void HideScreen() { calls.push_back("HideScreen"); }
    void Confirm(Dialog* d) { Answer("Confirm", d); }
    void Cancel(Dialog* d) { Answer("Cancel", d); }

private:
    void Answer(const char* what, Dialog* d) {
        // The answer is recorded before the dialog closes, so it precedes anything that closing
        // might log.
        calls.push_back(what);
        if (d && closeDialogs) d->Close();
    }
};

}  // namespace cs::test
