#pragma once
// A diary for the diary report: the program's data module with a diary table in a scratch data
// set, the report's request (its name, a period, the REPORT11 layout at its defaults), a PDF
// printer with small unprintable edges, and helpers that write days and read a window's rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

#include "reports/frame/ReportCall.h"
#include "common/TestSupport.h"
#include "data/ReportRequest.h"
#include "platform/Fonts.h"
#include "reports/frame/DiaryKeys.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportPrint.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "store/Data.h"
#include "store/TypeDef.h"
#include "tests/reports/frame/PdfPrinterFixture.h"
#include "viewers/DataDiary.h"

namespace nktest {

class Report11Test : public ::testing::Test {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
  nk::repo::ReportWork work_;     // its key lists, handed to the window and the file writer
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    nk::repo::StartReportLibrary();
    savedUser_ = UserPath;
    savedTempDB_ = TempDBPath;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    UserPath = MakeScratchSubdir(QStringLiteral("r11-%1").arg(QString::fromLatin1(info->name()))) + u'/';
    TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
    QDir().mkpath(TempDBPath);
    ASSERT_TRUE(CreateUnicodeFile(TempDBPath + QStringLiteral("Nokaru.BTF")));
    form_ = std::make_unique<TDataForm>();
    form_->SetTableName(TempDBPath);
    form_->DiaryTable->CreateTable();
    nk::repo::DiaryDataForm = form_.get();
    request_.SetTitle(QStringLiteral("日記　報告書"));
    ReportLayout.RequestTitle = request_.Title;
    request_.Date1 = QStringLiteral("2024/05/01");
    request_.Date2 = QStringLiteral("2024/05/31");
    ReportCharWidth = 6;  // the digit of "ＭＳ ゴシック" 9 pt (IPAGothic) at 96 dpi
    ReportLayout.LayoutID = QStringLiteral("REPORT11");
    SetLayoutDefaults();
    LoadLayout(false);
    request_.Bounds = {0, 0, 1000, 800};
    QFile::remove(nk::RepoDataPath());
    work_.KeyList.clear();
    printer_ = std::make_unique<ScopedPdfPrinter>(600, QMarginsF(4, 4, 4, 4));
  }
  void TearDown() override {
    nk::repo::ReportPrint() = nk::repo::ReportPrintCalls();
    printer_.reset();
    nk::repo::DiaryDataForm = nullptr;
    form_.reset();
    work_.KeyList.clear();
    UserPath = savedUser_;
    TempDBPath = savedTempDB_;
  }
  void Write(const QString& day, const QString& text) { ASSERT_TRUE(form_->DiaryWrite(day, text)); }
  // A text of Lines lines, each Chars characters long, of day Day (its number in every line).
  static QString LongText(int lines, int chars, const QString& tag) {
    QStringList out;
    for (int i = 1; i <= lines; ++i) out << tag + QString::number(i) + QString(chars, u'記');
    return out.join(QStringLiteral("\r\n"));
  }

  std::unique_ptr<TDataForm> form_;
  std::unique_ptr<ScopedPdfPrinter> printer_;
  QString savedUser_, savedTempDB_;
};

}  // namespace nktest
