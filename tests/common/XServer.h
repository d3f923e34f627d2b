#pragma once
// Runs tests of this test program again on a real X server: an Xvfb screen of 1280 x 1024 with
// the openbox window manager, the program on Qt's xcb platform. Where input crosses windows (a
// pop-up that holds the mouse, a click that closes it, a window manager activating a window)
// only a window system shows what happens; Xvfb and openbox are in scripts/packages.txt, so a
// missing one fails the test rather than skipping it.
#include <QProcess>
#include <QString>
#include <QStringList>

class QWidget;

namespace nktest {

// Whether this test program runs on the xcb platform (the run that RunOnXServer starts).
bool OnXServer();

// Starts the X server and the window manager, runs this test program there with `filter` as its
// gtest filter, and checks (as a gtest expectation) that every test it selects passes.
void ExpectPassesOnXServer(const QString& filter);

// Waits until the X server has `window` (a shown top-level) where the program takes it to be. A
// window manager places a window as it maps it, and makes a move the program asks for some time
// later, while Qt takes the asked place at once: a point worked out with mapToGlobal before the
// server agrees is not where the pointer lands, and a window moved under a resting pointer sends
// a crossing, not a move. Returns whether they agreed in time (at once off the X server).
bool WaitForPlaceOnServer(const QWidget* window);

// Waits until `window` (a shown top-level) is active as the X server has it, not only as Qt has it:
// the server's keyboard focus is in it, the program has read that focus, and the server has the
// window where the program takes it to be. Qt may take a window for active before the window
// manager has given it the focus; that focus, coming later, then lands in the middle of what the
// test does next (it closes a pop-up just opened). Returns whether it came in time.
bool WaitForActiveOnServer(const QWidget* window);
// Asks the window manager to activate the window of `widget` and waits as WaitForActiveOnServer
// does. A busy window manager may drop the request (it came before it managed the window, or its
// time stamp lost to another), so it is made again every two seconds until the focus comes.
bool ActivateOnServer(QWidget* widget);

// Runs xdotool with `args` (real input through the X server) while this program's loop turns,
// and checks that it succeeded.
void XDoTool(const QStringList& args);

// Runs xdotool with `args` (a click, a key) beside this program's loop, answers each message box
// that opens meanwhile with Esc from the keyboard (the OK of a box with one button, Cancel of a
// question) and adds its text to `texts`; returns once xdotool has finished, every event it
// caused has been read and no box is open.
void XDoToolAnsweringBoxes(const QStringList& args, QStringList& texts);

// Starts another program on the X server (tests/fixtures/other_program.py): it maps a window of
// its own, which the window manager activates, and stays until `program`'s input is closed.
void StartOtherProgram(QProcess& program);

}  // namespace nktest
