// The layout dialog driven by a user's clicks and keys while it runs its own modal loop: date
// formats that give their width to a neighbouring column, the restore button, margins raised to
// the printer's edge, the rows of many columns, and its look with Japanese titles.
#include "reports/frame/LayoutForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "PdfPrinterFixture.h"
#include "RequestFixture.h"
#include "common/TextFit.h"
#include "common/UserInput.h"
#include "controls/EditEs.h"
#include "platform/Fonts.h"

using namespace nk::repo;

namespace {

using nktest::RunModal;
using nktest::RunOnModal;
using nktest::UserClick;
using nktest::UserKey;

// 100 printer pixels at 600 dpi: the printer's unprintable edge on every side.
constexpr double kEdgeMm = 100 * 25.4 / 600;

class LayoutFormTest : public nktest::ReportRequestTest {
 protected:
  void SetUp() override {
    nktest::ReportRequestTest::SetUp();
    keptLayout_ = ReportLayout;
  }
  void TearDown() override {
    ReportLayout = keptLayout_;
    nktest::ReportRequestTest::TearDown();
  }
  void Open(const QString& id, const QString& name) {
    request_.SetTitle(name);
    ReportLayout.RequestTitle = request_.Title;
    ReportLayout.LayoutID = id;
    SetLayoutDefaults();
    LoadLayout(true);
  }
  QString Section(const QString& id, const QString& key) const {
    return nk::MemIniFile(settings_).ReadString(id, key, QStringLiteral("(none)"));
  }
  // Replaces the text of an edit as a user does: click into it, select all, type.
  static void Retype(QWidget* edit, const QString& digits) {
    UserClick(edit);
    UserKey(edit, Qt::Key_Home);
    UserKey(edit, Qt::Key_End, Qt::ShiftModifier);
    for (QChar c : digits) UserKey(edit, c == u'.' ? Qt::Key_Period : Qt::Key_0 + (c.unicode() - u'0'));
  }
  TReportLayout keptLayout_;
  nktest::ScopedPdfPrinter printer_{600, QMarginsF(kEdgeMm, kEdgeMm, kEdgeMm, kEdgeMm)};
};

TEST_F(LayoutFormTest, DateFormatTakesItsWidthFromTheNeighbour) {
  struct Case {
    const char* id;
    int dateColumn;
    int neighbour;
    int untouched;  // a column that must keep its width
  };
  const Case cases[] = {{"REPORT02", 1, 2, 3}, {"REPORT11", 1, 3, 2}};
  for (const Case& c : cases) {
    Open(QString::fromLatin1(c.id), QStringLiteral("明細　報告書"));
    TLayoutForm form(nullptr);
    int date = 0, neighbour = 0, untouched = 0, before = 0, other = 0;
    const int result = RunModal(&form, {
        [&] {
          before = form.LengthEdit[c.neighbour]->AsInteger();
          other = form.LengthEdit[c.untouched]->AsInteger();
          EXPECT_TRUE(form.LengthEdit[c.dateColumn]->isReadOnly());
          UserClick(form.DateFormatBtn[9]);  // "yyyy/mm/dd(aaa)": 14 characters
        },
        [&] {
          date = form.LengthEdit[c.dateColumn]->AsInteger();
          neighbour = form.LengthEdit[c.neighbour]->AsInteger();
          untouched = form.LengthEdit[c.untouched]->AsInteger();
          UserClick(form.OKBtn);
        },
    });
    EXPECT_EQ(result, mrOk) << c.id;
    const int oldDate = QString::fromLatin1(c.id) == QLatin1String("REPORT02") ? 9 : 10;
    EXPECT_EQ(date, 14) << c.id;
    EXPECT_EQ(neighbour, before - (14 - oldDate)) << c.id;
    EXPECT_EQ(untouched, other) << c.id;
    EXPECT_EQ(ReportLayout.DateFmt, QStringLiteral("yyyy/mm/dd(aaa)")) << c.id;
    EXPECT_EQ(ReportLayout.FieldLength[c.neighbour], neighbour) << c.id;
    EXPECT_EQ(Section(QString::fromLatin1(c.id), QStringLiteral("DateFmt")), QStringLiteral("yyyy/mm/dd(aaa)")) << c.id;
  }
  // REPORT02's カテゴリー column: 30 characters, 5 fewer after the longer date.
  EXPECT_EQ(Section(QStringLiteral("REPORT02"), QStringLiteral("FieldLength")).split(u',').value(2), QStringLiteral("25"));
}

TEST_F(LayoutFormTest, RestoreThenCancelKeepsTheDefaults) {
  Open(QStringLiteral("REPORT02"), QStringLiteral("アカウント(口座)の明細　報告書"));
  ReportLayout.ReportTitle = QStringLiteral("わが家の明細");
  ReportLayout.FieldLength[2] = 20;
  SaveLayout();
  SettingsChanged = false;
  TLayoutForm form(nullptr);
  QString shownTitle;
  const int result = RunModal(&form, {
      [&] { shownTitle = form.ReportTitleEdit->text(); },
      [&] { UserClick(form.InitBtn); },
      [&] { UserClick(form.CancelBtn); },
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(shownTitle, QStringLiteral("わが家の明細"));
  EXPECT_TRUE(LayoutReset);
  EXPECT_EQ(ReportLayout.ReportTitle, request_.Title);
  EXPECT_EQ(ReportLayout.FieldLength[2], 30);
  EXPECT_EQ(Section(QStringLiteral("REPORT02"), QStringLiteral("ReportTitle")), QStringLiteral("(none)"));
  // The settings file did change (the section is gone): the data set must learn of it.
  EXPECT_TRUE(SettingsChanged);
}

TEST_F(LayoutFormTest, OkWithoutChangeSavesNothing) {
  struct Case {
    const char* id;
    const char* name;
    int clickedFormat;  // a date format button clicked before OK (0: none)
  };
  // REPORT02 opens with "mm/dd(aaa)" checked: clicking it again is no change.
  const Case cases[] = {{"REPORT03", "カテゴリーの合計　報告書", 0}, {"REPORT02", "アカウント(口座)の明細　報告書", 1}};
  for (const Case& c : cases) {
    Open(QString::fromLatin1(c.id), QString::fromUtf8(c.name));
    SettingsChanged = false;
    const QByteArray before = nktest::ReadAllBytes(settings_);
    TLayoutForm form(nullptr);
    bool checked = false;
    std::vector<std::function<void()>> steps;
    if (c.clickedFormat > 0)
      steps.push_back([&] {
        checked = form.DateFormatBtn[c.clickedFormat]->isChecked();
        UserClick(form.DateFormatBtn[c.clickedFormat]);
      });
    steps.push_back([&] { UserClick(form.OKBtn); });
    const int result = RunModal(&form, steps);
    EXPECT_EQ(result, mrOk) << c.id;
    if (c.clickedFormat > 0) {
      EXPECT_TRUE(checked) << c.id;
    }
    EXPECT_FALSE(SettingsChanged) << c.id;
    EXPECT_FALSE(LayoutReset) << c.id;
    EXPECT_EQ(nktest::ReadAllBytes(settings_), before) << c.id;
  }
}

TEST_F(LayoutFormTest, MarginsAndTitleAreChecked) {
  Open(QStringLiteral("REPORT03"), QStringLiteral("カテゴリーの合計　報告書"));
  TLayoutForm form(nullptr);
  QString raised, total;
  nktest::ScopedMessageResponder answers(mrOk);
  const int result = RunModal(&form, {
      [&] { Retype(form.LeftMarginEdit, QStringLiteral("0")); },
      [&] { UserKey(form.LeftMarginEdit, Qt::Key_Tab); },
      [&] {
        raised = form.LeftMarginEdit->text();
        Retype(form.TopMarginEdit, QStringLiteral("15"));
      },
      [&] {
        UserClick(form.ReportTitleEdit);
        UserKey(form.ReportTitleEdit, Qt::Key_Home);
        UserKey(form.ReportTitleEdit, Qt::Key_End, Qt::ShiftModifier);
        UserKey(form.ReportTitleEdit, Qt::Key_Delete);
      },
      [&] { UserClick(form.OKBtn); },  // an empty title: the dialog stays
      [&] {
        EXPECT_TRUE(form.isVisible());
        UserClick(form.ReportTitleEdit);
        UserKey(form.ReportTitleEdit, Qt::Key_X);
        UserClick(form.OKBtn);
      },
  });
  EXPECT_EQ(result, mrOk);
  const float edge = PrinterXToMillimeters(PrinterEx->LeftMargin());
  EXPECT_GT(edge, 4.0f);
  EXPECT_EQ(raised, QString::number(edge, 'f', 2));
  EXPECT_EQ(answers.Texts(), QStringList({"レポートタイトルを入力してください。"}));
  EXPECT_NEAR(ReportLayout.LeftMargin, edge, 0.006);
  EXPECT_FLOAT_EQ(ReportLayout.TopMargin, 15.0f);
  EXPECT_EQ(ReportLayout.ReportTitle, QStringLiteral("x"));
  EXPECT_TRUE(LayoutReset);  // the top margin changed: the pages are laid out anew
}

TEST_F(LayoutFormTest, ManyColumnsUseTheSecondRowColumn) {
  struct Case {
    const char* id;
    bool second;
  };
  // REPORT41 has exactly 8 columns: its trailing row still follows the 8th, in the first column.
  for (const Case& c : {Case{"REPORT02", false}, Case{"REPORT41", false}, Case{"REPORT24", true}}) {
    Open(QString::fromLatin1(c.id), QStringLiteral("報告書"));
    TLayoutForm form(nullptr);
    int rightX = 0, rightY = 0, lastY = 0;
    bool header2 = false;
    RunModal(&form, {[&] {
      const int n = ReportLayout.FieldCount;
      rightX = form.RightLengthEdit->x();
      rightY = form.RightLengthEdit->y();
      lastY = form.LengthEdit[n]->y();
      header2 = form.HeaderLabel2->isVisible();
      UserClick(form.CancelBtn);
    }});
    EXPECT_EQ(header2, c.second) << c.id;
    EXPECT_EQ(rightX, c.second ? 436 : 196) << c.id;
    EXPECT_EQ(rightY, lastY + 22) << c.id;
  }
}

// Offscreen pictures of the dialog with Japanese titles at the default and the largest grid font;
// every text fits its control. The pictures go to NK_SCREENSHOT when it names a folder.
TEST_F(LayoutFormTest, LooksRightWithJapaneseTitles) {
  nk::InstallFontSubstitutions();  // the fonts the program shows, whatever ran before
  const QString folder = qEnvironmentVariable("NK_SCREENSHOT", nktest::ScratchDir());
  const int keptSize = FontSize;
  for (int size : {10, 18}) {
    FontSize = size;
    for (const char* id : {"REPORT02", "REPORT24", "REPORT04"}) {
      Open(QString::fromLatin1(id), QStringLiteral("アカウント(口座)の明細　報告書"));
      TLayoutForm form(nullptr);
      QStringList faults;
      RunModal(&form, {[&] {
        form.grab().save(folder + QStringLiteral("/layout_%1_%2.png").arg(QLatin1String(id)).arg(size));
        faults = nktest::TextFitFaults(&form);
        UserClick(form.CancelBtn);
      }});
      EXPECT_TRUE(faults.isEmpty()) << id << " " << size << ": " << faults.join(QStringLiteral("\n")).toStdString();
    }
  }
  FontSize = keptSize;
}

TEST_F(LayoutFormTest, ShowLayoutFormReturnsOkOrCancel) {
  Open(QStringLiteral("REPORT03"), QStringLiteral("カテゴリーの合計　報告書"));
  for (int answer : {mrOk, mrCancel}) {
    int result = -1;
    EXPECT_TRUE(RunOnModal([&] { result = ShowLayoutForm(); },
                           {[answer](QWidget* window) {
                             auto* form = qobject_cast<TLayoutForm*>(window);
                             ASSERT_NE(form, nullptr);
                             UserClick(answer == mrOk ? form->OKBtn : form->CancelBtn);
                           }}));
    EXPECT_EQ(result, answer);
  }
}

}  // namespace
