// The running totals a register takes over from its read (instead of reading every line back)
// against a recount from the grid: the same cells when the register opens, and the same totals
// and numbers after a line's amount changes, for registers that open with a carried balance, an
// opening line folded in at the account's start, in a foreign currency and over two accounts.
#include "tests/entry/ActualFixture.h"

#include "controls/ProgBar.h"
#include "data/RegisterRows.h"

namespace nktest {
namespace {

class ActualCarryTest : public ActualFrameTest {
 protected:
  // Lines from 2019 to 2024 in the yen and dollar accounts, the card and the loan, transfers
  // between them both ways, and dollar rates that change.
  void AddYears() {
    for (int y = 2019; y <= 2024; ++y) {
      nk::OpenedTable open(*form_->MRateTable, 1);
      form_->MRateTable->Append();
      form_->MRateTable->SetMKey(QStringLiteral("US%1/01/01").arg(y));
      form_->MRateTable->SetMRate(100 + 7 * (y - 2019));
      form_->MRateTable->Post();
    }
    MRateCacheClear();
    const QString accounts[] = {u"1A000001"_qs, u"1A000002"_qs, u"2A000007"_qs, u"2A000008"_qs};
    int n = 0;
    for (int y = 2019; y <= 2024; ++y)
      for (int m = 1; m <= 12; ++m) {
        if (y == 2024 && m > 4) break;
        const QString day = QStringLiteral("%1/%2/").arg(y).arg(m, 2, 10, QChar(u'0'));
        for (int d = 3; d <= 27; d += 8, ++n) {
          const QString& acc = accounts[n % 4];
          const QString date = day + QStringLiteral("%1").arg(d, 2, 10, QChar(u'0'));
          if (n % 5 == 0) {
            TActData l = Line(date, acc, accounts[(n + 1) % 4], -(1000 + n * 37), u"0000200"_qs);
            if ((acc == u"1A000002") != (l.CatNo == u"1A000002")) l.CValue = Currency::FromRaw(-l.AValue.raw / 100);
            Store(l);
          } else {
            Store(Line(date, acc, n % 3 ? u"7A000001"_qs : u"6A000001"_qs, n % 3 ? -(300 + n * 11) : 52000 + n));
          }
        }
      }
  }

  QStringList Cells() {
    QStringList rows;
    for (int r = 0; r < frame_->Grid->RowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < 7; ++c) cells << frame_->Grid->Cells(c, r);
      rows << cells.join(u'|');
    }
    return rows;
  }

  // A line in the middle of the register with an amount of its own; its first row.
  int MiddleLine() {
    for (int row = (frame_->Grid->RowCount() / 4) | 1; row + 1 < frame_->Grid->RowCount(); row += 2)
      if (!IsSysLine(frame_->Grid->Cells(0, row), 0) && !frame_->Grid->Cells(1, row).isEmpty()) return row;
    return -1;
  }

  // The register opened (its totals recounted from the grid first when Recount), one line's
  // amount changed and its total updated; every cell after the change.
  QStringList OpenAndChange(const TObjRec& obj, bool Recount) {
    frame_->FrameShow(obj, QString(), QString());
    if (Recount) frame_->GridCarryCalc(-1);
    const int row = MiddleLine();
    EXPECT_GT(row, 0);
    if (row < 0) return {};
    frame_->Grid->SetCells(4, row, nk::CurrencyPairText(Currency::FromInt(-777), Currency()));
    frame_->GridCarryCalc(row);
    frame_->FlushCarry();
    return Cells();
  }
};

TEST_F(ActualCarryTest, TotalsTakenFromTheReadEqualARecount) {
  nk::SetProgBarWindowless(true);
  struct Restore {
    ~Restore() { nk::SetProgBarWindowless(false); }
  } restore;
  AddYears();
  struct Case {
    const char* what;
    TObjRec obj;
  };
  const Case cases[] = {
      {"balance carried in", {u".31A000001"_qs, nk::EncodeDate(2022, 1, 1), nk::EncodeDate(2024, 6, 1), u"1A000001"_qs}},
      {"opening at the start", {u".31A000001"_qs, nk::EncodeDate(2019, 1, 1), nk::EncodeDate(2024, 6, 1), u"1A000001"_qs}},
      {"a loan opening", {u".22A000008"_qs, nk::EncodeDate(2015, 1, 1), nk::EncodeDate(2024, 6, 1), u"2A000008"_qs}},
      {"a card without opening", {u".22A000007"_qs, nk::EncodeDate(2019, 1, 1), nk::EncodeDate(2024, 6, 1), u"2A000007"_qs}},
      {"dollars", {u".31A000002"_qs, nk::EncodeDate(2019, 1, 1), nk::EncodeDate(2024, 6, 1), u"1A000002"_qs}},
      {"two accounts", {u"+24A100002"_qs, nk::EncodeDate(2019, 1, 1), nk::EncodeDate(2024, 6, 1), u"1A000001;1A000002"_qs}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame_->FrameShow(c.obj, QString(), QString());
    const QStringList shown = Cells();
    ASSERT_GT(shown.size(), 40);
    frame_->GridCarryCalc(-1);
    EXPECT_EQ(Cells(), shown);
    const QStringList changed = OpenAndChange(c.obj, false);
    EXPECT_NE(changed, shown);
    EXPECT_EQ(changed, OpenAndChange(c.obj, true));
  }
}

}  // namespace
}  // namespace nktest
