#pragma once
// Helpers shared by every test executable.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/MessageDlg.h"

namespace nktest {

// The scratch folder of this test process (fresh for every test, removed at exit).
QString ScratchDir();

// A new empty sub-folder of the scratch folder.
QString MakeScratchSubdir(const QString& name);

QByteArray ReadAllBytes(const QString& path);
bool WriteAllBytes(const QString& path, const QByteArray& bytes);

// Path of a file under tests/fixtures.
QString FixturePath(const QString& relative);

// Answers every message box with `answer` (or through `fn`) while it lives, and records the boxes.
class ScopedMessageResponder {
 public:
  explicit ScopedMessageResponder(int answer = mrOk);
  explicit ScopedMessageResponder(std::function<int(const nk::MessageRecord&)> fn);
  ~ScopedMessageResponder();
  const std::vector<nk::MessageRecord>& Shown() const { return nk::ShownMessages(); }
  // Texts of the boxes shown so far.
  QStringList Texts() const;
};

}  // namespace nktest
