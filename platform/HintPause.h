#pragma once
// Hints (tool tips) of the program's windows show as soon as the mouse rests on a control: the
// program, the report library and the graph library all ask for it at their start-up, and the
// libraries' windows share the host's application object, so the rule lives in one place.

namespace nk {

// Makes the application's wake-up delay of hints 0. Wraps the application's style once in a
// style that answers the delay with 0 and leaves everything else to the style it wraps; a second
// call, or a call without a widget application, does nothing.
void ShowHintsAtOnce();

}  // namespace nk
