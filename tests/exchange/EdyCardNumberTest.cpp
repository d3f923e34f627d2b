// A damaged Edy history whose first line is no card number (a line of a megabyte, a cut number,
// none): the window says it could not read the number and shows no line, instead of filing the
// history under a "card" of that text.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "controls/FileGrid.h"
#include "exchange/EdyLoad.h"
#include "platform/Cp932.h"
#include "tests/common/UserInput.h"
#include "tests/exchange/EdyFixture.h"

namespace {

using EdyCardNumberTest = nktest::EdyTest;

TEST_F(EdyCardNumberTest, AFirstLineThatIsNoCardNumberIsToldAndNothingIsShown) {
  const QString cards[] = {QString(1 << 20, u'1'), QStringLiteral("12345678"), QString(),
                           QStringLiteral("1234-5678-1234-5678")};
  int n = 0;
  for (const QString& card : cards) {
    SCOPED_TRACE(card.left(20).toStdString());
    Script({"1 0 1 " + History(QStringLiteral("card-%1").arg(++n), {"2025/03/10\t昼食\t0\t1200"}, card)});
    QStringList told;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      told << m.text;
      return mrOk;
    });
    TEdyLoadForm form(nullptr);
    bool shown = true;
    nktest::RunModal(&form, {[&] { nktest::UserClick(form.OpenBtn); },
                             [&] { shown = !form.EdyGrid()->Cells(1, 0).isEmpty(); }});
    EXPECT_FALSE(shown);
    EXPECT_EQ(told, QStringList{QStringLiteral("Edy番号を読み取れませんでした。\r\rもう一度読み込んでください。")});
  }
}

// A history cut off inside its card number, its only line: no number was read, so none is
// taken (an empty one once went on to the history and filed the reading under no card).
TEST_F(EdyCardNumberTest, AHistoryCutInsideItsCardNumberIsToldAsNoNumber) {
  QByteArray bytes = QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(QString::fromLatin1(kCard));
  bytes.chop(1);
  const QString path = nktest::MakeScratchSubdir(QStringLiteral("edy-cut-card")) + QStringLiteral("/DLFile.TXT");
  ASSERT_TRUE(nktest::WriteAllBytes(path, bytes));
  Script({"1 0 1 " + path});
  QStringList told;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    told << m.text;
    return mrOk;
  });
  TEdyLoadForm form(nullptr);
  QString label = QStringLiteral("?");
  nktest::RunModal(&form, {[&] { nktest::UserClick(form.OpenBtn); }, [&] { label = form.FileNameLabel->text(); }});
  EXPECT_TRUE(form.EdyNo.isEmpty());
  EXPECT_TRUE(label.isEmpty()) << label.toStdString();
  EXPECT_EQ(told, QStringList{QStringLiteral("Edy番号を読み取れませんでした。\r\rもう一度読み込んでください。")});
}

}  // namespace
