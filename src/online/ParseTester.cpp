/*
 * Drives the shared Scoreboard by hand: it is shown at scene start, then each press of D flips it
 * according to its current visibility, and without a Scoreboard instance nothing happens.
 */
#include "online/ParseTester.h"

#include "menus/Scoreboard.h"
#include "platform/content/Register.h"
#include "platform/input/Input.h"

namespace cs {

CS_REGISTER_COMPONENT(ParseTester)

void ParseTester::Start() {
    if (Scoreboard* board = Scoreboard::i()) board->Show();
}

void ParseTester::Update() {
    if (!Input::GetKeyDown(KeyCode::D)) return;
    Scoreboard* board = Scoreboard::i();
    if (!board) return;
    if (board->Visible())
        board->Hide();
    else
        board->Show();
}

}  // namespace cs
