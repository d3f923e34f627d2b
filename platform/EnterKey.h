#pragma once
// Enter on a push button, as the program's windows expect it: Enter pressed while a button has the
// focus presses that button, in a dialog as in a frame; Enter typed in a field never presses a
// button that merely happens to come first in the dialog. A button that should answer Enter from
// the fields as well (the OK of a dialog) is made the dialog's default button besides.
class QPushButton;

namespace nk {

// The button takes Enter (and the keypad's Enter) while it has the focus, and only then.
void PressOnEnter(QPushButton* button);

}  // namespace nk
