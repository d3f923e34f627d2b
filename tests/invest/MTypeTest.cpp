// The currency dialog: the decimal places kept within 0..4, the input checks, an unchanged row,
// deleting a currency an account uses, and the base currency's fixed fields.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "controls/EditEs.h"
#include "invest/MType.h"
#include "tests/invest/InvestDialogFixture.h"

namespace {

using nktest::Click;
using nktest::InvestDialogTest;
using nktest::WhenShown;

using MTypeTest = InvestDialogTest;

// Replaces a field's whole content as a user would. The closing Tab moves the focus on, so by the
// time the caller reads the text the dialog has handled both the typing and the leaving of the
// field.
void Retype(TEditEs* e, const QString& text) {
  e->setFocus();
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  nktest::TypeText(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

TEST_F(MTypeTest, DecimalsStayWithinZeroToFour) {
  for (auto [in, out] : {std::pair{7, 4}, {-1, 0}, {0, 0}, {4, 4}, {2, 2}}) EXPECT_EQ(nk::ClampMTypeDecimals(in), out);
  nktest::ScopedMessageResponder answers;
  QString shown[2];
  // Set up before ExecuteMType, which returns only with the dialog's result; the callback must
  // therefore do all the typing and close the dialog itself.
  WhenShown<TMTypeForm>([&](TMTypeForm& f) {
    Retype(f.DecimalEdit, "7");
    shown[0] = f.DecimalEdit->text();
    Retype(f.DecimalEdit, "-3");
    shown[1] = f.DecimalEdit->text();
    // Differs from the row's 3 decimals, so OK has a change to report and gives mrOk.
    Retype(f.DecimalEdit, "1");
    Click(f.OKBtn);
  });
  QString row = "EU\tユーロ\t€\t3\tEUR";
  EXPECT_EQ(ExecuteMType(emRep, row), mrOk);
  EXPECT_EQ(shown[0], "4");
  EXPECT_EQ(shown[1], "0");
  EXPECT_EQ(row, "EU\tユーロ\t€\t1\tEUR");
  EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST_F(MTypeTest, AnUnchangedRowIsCancelAndAnAddChecksItsFields) {
  nktest::ScopedMessageResponder answers;
  // OK with nothing edited still ends as mrCancel, and the row stays as passed in.
  WhenShown<TMTypeForm>([&](TMTypeForm& f) { Click(f.OKBtn); });
  QString row = "US\t米ドル\t$\t2\tUSD";
  EXPECT_EQ(ExecuteMType(emRep, row), mrCancel);
  EXPECT_EQ(row, "US\t米ドル\t$\t2\tUSD");

  QString header;
  WhenShown<TMTypeForm>([&](TMTypeForm& f) {
    header = f.HeaderPanel->text();
    // A refused OK leaves the dialog open, so the same form carries on; the name is checked before
    // the symbol, which fixes the order of the two messages.
    Click(f.OKBtn);  // no name yet
    Retype(f.NameEdit, "カナダドル");
    Click(f.OKBtn);  // no symbol yet
    Retype(f.SymbolEdit, "C$");
    Retype(f.DecimalEdit, "2");
    Click(f.OKBtn);
  });
  // An add passes in only the code; the dialog appends the other fields, and the last stays empty
  // because no kind is entered.
  QString added = "04";
  EXPECT_EQ(ExecuteMType(emAdd, added), mrOk);
  EXPECT_EQ(header, "新しい通貨を登録する");
  EXPECT_EQ(added, "04\tカナダドル\tC$\t2\t");
  EXPECT_EQ(answers.Texts(), QStringList({"通貨名を入力してください。", "シンボルマークを入力してください。"}));
}

// A currency an account uses cannot be deleted; one only brands use can.
TEST_F(MTypeTest, DeletingACurrencyAnAccountUses) {
  EXPECT_EQ(nk::AccountUsingMType("US"), "1A000002");
  EXPECT_EQ(nk::AccountUsingMType("EU"), "");
  nktest::ScopedMessageResponder answers;
  const struct {
    const char* row;
    int result;
  } cases[] = {{"US\t米ドル\t$\t2\tUSD", mrCancel}, {"EU\tユーロ\t€\t3\tEUR", mrOk}};
  for (const auto& c : cases) {
    // Starts as true so that the check below fails if the callback never runs.
    bool panel = true;
    WhenShown<TMTypeForm>([&](TMTypeForm& f) {
      panel = f.Panel1->isEnabled();
      Click(f.OKBtn);
    });
    QString row = c.row;
    EXPECT_EQ(ExecuteMType(emDel, row), c.result) << c.row;
    EXPECT_FALSE(panel);
  }
  // The one message comes from the US row; the EU row is deleted without any.
  EXPECT_EQ(answers.Texts(), QStringList{"指定の通貨は 銀行:ドル預金 のアカウントで使用しています。"});
}

TEST_F(MTypeTest, TheBaseCurrencyKeepsItsDecimalsAndKind) {
  nktest::ScopedMessageResponder answers;
  bool name = false, decimals = true, kind = true, button = true;
  WhenShown<TMTypeForm>([&](TMTypeForm& f) {
    name = f.NameEdit->isEnabled();
    decimals = f.DecimalEdit->isEnabled();
    kind = f.InitialEdit->isEnabled();
    button = f.InitialBtn->isEnabled();
    // A full-width space before the symbol and a half-width one after it: both are gone from the
    // resulting row.
    Retype(f.SymbolEdit, "　￥ ");
    Click(f.OKBtn);
  });
  QString row = "JP\t日本円\t円\t0\tJPY";
  EXPECT_EQ(ExecuteMType(emRep, row), mrOk);
  EXPECT_TRUE(name);
  EXPECT_FALSE(decimals);
  EXPECT_FALSE(kind);
  EXPECT_FALSE(button);
  EXPECT_EQ(row, "JP\t日本円\t￥\t0\tJPY");
}

}  // namespace
