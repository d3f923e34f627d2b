#pragma once
// The program's application object. Every event of every window, dialog, pop-up and modal loop
// (the report and graph libraries run theirs on the host's object too) is delivered through its
// notify: an exception raised inside a handler ends there, its text is shown in an error box and
// the program goes on with its data, instead of leaving the event loop and ending the process.
#include <QApplication>

namespace nk {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The errors notify has caught since the last call; the count starts again at 0 (tests).
int TakeDispatchErrors();

}  // namespace nk
