#pragma once
// The headless program state shared by nkbench and its data-set generator: an offscreen
// application, the program-wide state built by the program's own start-up code, one data module,
// and message boxes written to standard error instead of shown.
//
// Everything the session writes lives in a private folder made under the temporary folder
// ($TMPDIR): the per-user folder (work folder, automatic backups) and the settings store. The
// user's own per-user folder and settings are never touched, so a benchmark can run beside the
// program without wiping its work folder. The private folder is removed when the session ends.
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QApplication;

namespace nkbench {

class Session {
 public:
  // Makes the application (offscreen unless a platform is chosen) and the program-wide state.
  // Ok() is false, with a line on stderr, when the private folder could not be made.
  Session(int& argc, char** argv);
  // Closes the open data set's in-use entry and removes the private folder.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool Ok() const { return ok_; }
  // The private per-user folder (UserPath), ending in "/".
  QString UserFolder() const;

  // Answers the password window with this text (once per window; three wrong answers refuse the
  // data set as they would for a person). Without one the window is cancelled.
  void SetPassword(const QString& password);

  // Opens the data set at Path as the program opens it (load, then the opened set's lists and
  // table check through the main window's services); false, with "<Program>: not opened: <Path>"
  // on stderr, when it cannot be opened.
  bool OpenDataSet(const char* Program, const char* Path);

 private:
  std::unique_ptr<QApplication> app_;
  QTemporaryDir dir_;
  bool ok_ = false;
};

// Milliseconds since the timer was started, with a tenth.
double Ms(const QElapsedTimer& timer);
// Processor time (user and system, all threads) the process has used so far, in milliseconds.
double CpuMs();
// Peak resident memory of the process in MiB.
double PeakMiB();

}  // namespace nkbench
