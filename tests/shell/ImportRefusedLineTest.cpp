// A line an import could not store stays in the register, unstored, and the user corrects and
// stores it there: the journal then holds it once, and the balances run over it as before.
#include <gtest/gtest.h>

#include <QFile>

#include "data/Journal.h"
#include "data/RegisterRows.h"
#include "entry/Actual.h"
#include "exchange/ActImport.h"
#include "platform/Cp932.h"
#include "store/Data.h"
#include "tests/shell/ViewsFixture.h"

namespace {

class ImportRefusedLine : public nktest::ViewsTest {
 protected:
  // Journal lines of the wallet dated dayFrom or later, as "date amount".
  QStringList WalletLines(const QString& dayFrom) {
    QStringList out;
    TActualTable& a = *DataForm->ActualTable;
    nk::OpenedTable open(a, 1);
    for (a.Find(dayFrom); !a.Eof(); a.Next())
      if (a.JKey().left(10) < QStringLiteral("2026/02/01"))
        out << a.JKey().left(10) + u' ' + nk::CurrencyText(a.JAValue());
    return out;
  }
};

// The text import's line dated before the wallet's start is refused (the start question answered
// with Cancel) and left unstored in the register; the user types a date after the start into it
// and leaves the line: it is stored, once, and the balance after the next line stays the same.
TEST_F(ImportRefusedLine, ALineLeftUnstoredIsCorrectedAndStoredInTheRegister) {
  OpenTwoAccountDataSet();
  const QString text = UserPath + QStringLiteral("Output/refused.txt");
  {
    QFile out(text);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(nk::ToAnsi(QStringLiteral("2025/12/20\t食費\t財布\t\t500\t年末\r\n2026/01/10\t食費\t財布\t\t700\t昼食\r\n")));
  }
  QStringList asked;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    asked << m.text;
    if (m.text.startsWith(QStringLiteral("アカウントの開始日"))) return mrCancel;  // the line before the start
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  WhenShown<TActImportForm>([&](TActImportForm* f) {
    dialogAnswer = text;
    nktest::UserClick(f->OpenBtn);
    QTest::qWait(50);
    nktest::UserClick(f->NextBtn);
    QTest::qWait(50);
    nktest::UserClick(f->AccessBtn);
  });
  EXPECT_TRUE(Choose("FileMenu", {"ActImportMenu"}));
  QTest::qWait(200);
  dialogAnswer.clear();
  auto* frame = qobject_cast<TActualFrame*>(form->ActualFrame);
  ASSERT_NE(frame, nullptr);
  TFileGrid* g = frame->Grid;
  int refused = -1, next = -1;
  for (int r = 1; r < g->RowCount(); r += 2) {
    if (g->Cells(1, r) == QStringLiteral("2025/12/20")) refused = r;
    if (g->Cells(1, r) == QStringLiteral("2026/01/10")) next = r;
  }
  ASSERT_GE(refused, 1) << "the refused line stays in the register";
  ASSERT_GE(next, 1);
  EXPECT_TRUE(IsZeroText(g->Cells(0, refused)));
  EXPECT_FALSE(IsZeroText(g->Cells(0, next)));
  EXPECT_EQ(WalletLines(QStringLiteral("2025/12/01")), QStringList({QStringLiteral("2026/01/10 -700")}));
  const QString balanceBefore = g->Cells(6, next);

  // The date typed anew, then the line left for the stored one.
  const auto at = [g](int c, int r) { return g->CellRect(c, r).ToQRect().center(); };
  nktest::UserClick(g->viewport(), at(1, refused));
  QTest::qWait(50);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2026/01/05"));
  QTest::keyClick(QApplication::focusWidget(), '\r');
  QTest::qWait(50);
  nktest::UserClick(g->viewport(), at(1, next));
  QTest::qWait(100);
  EXPECT_EQ(WalletLines(QStringLiteral("2025/12/01")),
            QStringList({QStringLiteral("2026/01/05 -500"), QStringLiteral("2026/01/10 -700")}))
      << asked.join(" | ").toStdString();
  int stored = -1, after = -1;
  for (int r = 1; r < g->RowCount(); r += 2) {
    if (g->Cells(1, r) == QStringLiteral("2026/01/05")) stored = r;
    if (g->Cells(1, r) == QStringLiteral("2026/01/10")) after = r;
  }
  ASSERT_GE(stored, 1);
  ASSERT_GE(after, 1);
  EXPECT_FALSE(IsZeroText(g->Cells(0, stored)));
  EXPECT_EQ(g->Cells(6, after), balanceBefore) << "the balance after both lines is the same before and after";
}

}  // namespace
