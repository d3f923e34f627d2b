#pragma once
// A key held down after its press closed a pop-up: the window system repeats it, and the repeats
// would go on to the window under the pop-up (an Esc held a moment too long would close, after
// the list, the whole window and what was entered in it). They are dropped until the key is
// released or another key is pressed.
namespace nk {

void DropRepeatsOf(int key);

}  // namespace nk
