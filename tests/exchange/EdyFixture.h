#pragma once
// The Edy import's ground for tests: the journal fixture's data set, the stand-in card reader
// copied into a program folder of its own as the reader library, a script for it, its call log,
// the sound hook recorded, and a register grid for the stored lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

#include "controls/FileGrid.h"
#include "exchange/EdyReader.h"
#include "exchange/ExchangeCalls.h"
#include "platform/Sound.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"
#include "tests/common/TestSupport.h"
#include "tests/data/JournalFixture.h"

namespace nktest {

class EdyTest : public JournalTest {
 protected:
  static constexpr const char* kCard = "1234567812345678";
  // The account that stands for the card in these tests: the cash account of the catalogue.
  static constexpr const char* kEdyAcc = "1A000009";

  void SetUp() override {
    JournalTest::SetUp();
    savedProgramPath_ = ProgramPath;
    static int folders = 0;
    ProgramPath = MakeScratchSubdir(QStringLiteral("edy-program-%1").arg(++folders)) + QLatin1Char('/');
    EXPECT_TRUE(QFile::copy(QStringLiteral(NK_EDY_STANDIN), nk::EdyReaderPath()));
    ResourcePath = ProgramPath + QStringLiteral("Resource/");
    ProgramTitle = QStringLiteral("ノカル６");
    script_ = MakeScratchSubdir(QStringLiteral("edy-script-%1").arg(folders)) + QStringLiteral("/script.txt");
    log_ = script_ + QStringLiteral(".log");
    qputenv("NK_EDY_SCRIPT", script_.toLocal8Bit());
    qputenv("NK_EDY_LOG", log_.toLocal8Bit());
    nk::SoundServices().PlayAsync = [this](const QString& file) { sounds_ << file; };
    nk::ResetExchangeCalls();
    register_ = std::make_unique<TFileGrid>();
    register_->SetColCount(7);
    register_->SetRowCount(1);
    nk::ExchangeServices().RegisterGrid = [this] { return register_.get(); };
  }
  void TearDown() override {
    nk::ResetExchangeCalls();
    nk::ResetSoundCalls();
    nk::ResetEdyReaderCalls();
    register_.reset();
    ProgramPath = savedProgramPath_;
    JournalTest::TearDown();
  }

  // The reader's answers, one line per call: "<result> <carry in yen> <order> [<history file>]".
  void Script(const QStringList& calls) { EXPECT_TRUE(WriteAllBytes(script_, calls.join('\n').toUtf8())); }
  // A history file as the reader writes it: UTF-16 LE with its mark, CR LF lines, the card
  // number first.
  QString History(const QString& name, const QStringList& lines, const QString& card = QString::fromLatin1(kCard)) {
    const QString path = MakeScratchSubdir(QStringLiteral("edy-history-") + name) + QStringLiteral("/DLFile.TXT");
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString& l : QStringList{card} + lines) {
      const QString line = l + QStringLiteral("\r\n");
      bytes.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    }
    EXPECT_TRUE(WriteAllBytes(path, bytes));
    return path;
  }
  // The reader's calls so far, one log line each.
  QStringList Calls() const {
    QStringList out;
    for (const QByteArray& l : ReadAllBytes(log_).split('\n'))
      if (!l.isEmpty()) out << QString::fromUtf8(l);
    return out;
  }

  QString savedProgramPath_;
  QString script_;
  QString log_;
  QStringList sounds_;
  std::unique_ptr<TFileGrid> register_;
};

// An Edy test whose file dialogs all answer with chosen_, as a user picking that file.
class ChosenFileTest : public EdyTest {
 protected:
  void SetUp() override {
    EdyTest::SetUp();
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest&) { return chosen_; };
  }
  void TearDown() override {
    nk::ResetLifecycleLinks();
    EdyTest::TearDown();
  }
  QString chosen_;
};

// The cells of a grid's column Col from row First on, empty ones left out.
inline QStringList FilledCells(TFileGrid* g, int First, int Col) {
  QStringList cells;
  for (int r = First; r < g->RowCount(); ++r)
    if (!g->Cells(Col, r).isEmpty()) cells << g->Cells(Col, r);
  return cells;
}

}  // namespace nktest
