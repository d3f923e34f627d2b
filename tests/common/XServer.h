#pragma once
// Runs tests of this test program again on a real X server: an Xvfb screen of 1280 x 1024 with
// the openbox window manager, the program on Qt's xcb platform. Where input crosses windows (a
// pop-up that holds the mouse, a click that closes it, a window manager activating a window)
// only a window system shows what happens; Xvfb and openbox are in scripts/packages.txt, so a
// missing one fails the test rather than skipping it.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace nktest {

// Whether this test program runs on the xcb platform (the run that RunOnXServer starts).
bool OnXServer();

// Starts the X server and the window manager, runs this test program there with `filter` as its
// gtest filter, and checks (as a gtest expectation) that every test it selects passes.
void ExpectPassesOnXServer(const QString& filter);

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
