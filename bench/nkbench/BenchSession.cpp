#include "bench/nkbench/BenchSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "controls/ProgBar.h"
#include "platform/MessageDlg.h"
#include "platform/Registry.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/PassWordForm.h"
#include "store/TypeDef.h"
#include "shell/MainFormCalls.h"

#ifndef NKBENCH_PROGRAM_DIR
#define NKBENCH_PROGRAM_DIR ""
#endif

namespace nkbench {
namespace {

// A box as one line on stderr ("\r" line breaks of the program's texts turned into blanks).
void Print(const nk::MessageRecord& box) {
  QString text = box.text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
  std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// Nobody is there to answer: information is acknowledged, and every question gets the answer
// that changes nothing (No, Cancel), so a benchmark never converts, overwrites or discards.
int Answer(const nk::MessageRecord& box) {
  Print(box);
  if (box.buttons & mbCancel) return mrCancel;
  if (box.buttons & mbNo) return mrNo;
  if (box.buttons & mbOK) return mrOk;
  return mrCancel;
}

// Qt's own notes go to stderr as usual, except the offscreen platform's remark on every wait
// window it cannot raise, which would bury the program's messages.
void QtMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (text.contains(QLatin1String("does not support raise()"))) return;
  std::fprintf(stderr, "qt: %s\n", text.toUtf8().constData());
}

void SetEnv(const char* name, const QString& value) { qputenv(name, QFile::encodeName(value)); }

}  // namespace

Session::Session(int& argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("NK_NO_MODAL", "1");
  // The program folder of the build (Resource/ with the currency table and images) unless the
  // caller names another one.
  if (qEnvironmentVariableIsEmpty("NK_ROOT_PATH") && *NKBENCH_PROGRAM_DIR)
    qputenv("NK_ROOT_PATH", NKBENCH_PROGRAM_DIR);

  dir_.setAutoRemove(true);
  if (!dir_.isValid()) {
    std::fprintf(stderr, "nkbench: no private folder under %s\n", QDir::tempPath().toUtf8().constData());
    return;
  }
  const QString base = dir_.path() + QLatin1Char('/');
  for (const char* sub : {"config", "root", "user", "runtime"}) QDir().mkpath(base + QLatin1String(sub));
  QFile::setPermissions(base + QStringLiteral("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  SetEnv("XDG_CONFIG_HOME", base + QStringLiteral("config"));
  SetEnv("XDG_RUNTIME_DIR", base + QStringLiteral("runtime"));
  SetEnv("NK_USER_PATH", base + QStringLiteral("user"));

  qInstallMessageHandler(QtMessage);
  // Qt gets only the program name: no argument of ours is read as a Qt option.
  static int qtArgc = 1;
  app_ = std::make_unique<QApplication>(qtArgc, argv);
  (void)argc;
  nk::SetMessageResponder(Answer);
  // No window is shown, so none makes the data path wait out its minimum showing time.
  nk::SetProgBarWindowless(true);
  nk::SetPassWordFormResponder([](TPassWordForm&) { return int(mrCancel); });
  // The root of per-user data would otherwise be made in the user's home.
  RegWriteString(HKEY_CURRENT_USER, nk::ProgramRegistryKey() + QStringLiteral("\\RootPath"), base + QStringLiteral("root"));
  if (nk::InitializeTypeDef({QStringLiteral("nkbench"), QStringLiteral("/ORVIK")}) != nk::TypeDefStart::Ready) {
    std::fprintf(stderr, "nkbench: the program state could not be built\n");
    return;
  }
  DataForm = new TDataForm;
  ok_ = true;
}

Session::~Session() {
  if (DataForm != nullptr) {
    if (!DataFileName.isEmpty()) DataForm->DBConfigClose(DataFileName);
    DataForm->NKDataClear();
    delete DataForm;
    DataForm = nullptr;
  }
  nk::SetPassWordFormResponder({});
  nk::FinalizeTypeDef();
  app_.reset();
}

QString Session::UserFolder() const { return UserPath; }

void Session::SetPassword(const QString& password) {
  nk::SetPassWordFormResponder([password](TPassWordForm& form) {
    form.PassWordEdit->setText(password);
    return int(mrOk);
  });
}

double Ms(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

bool Session::OpenDataSet(const char* Program, const char* Path) {
  QString file = QFileInfo(QString::fromLocal8Bit(Path)).absoluteFilePath();
  if (!DataForm->NKDataLoad(file)) {
    std::fprintf(stderr, "%s: not opened: %s\n", Program, Path);
    return false;
  }
  nk::MainFormServices().ReadOpenedDataSet();
  return true;
}

}  // namespace nkbench
