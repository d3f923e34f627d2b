// What the registers and the viewer table hold for one generated journal, pinned as digests: the
// register and the drill-down list of every account and category row (every cell of every row,
// running balances included) and the viewer table's data file byte for byte. The digests were
// taken from a build known to be right; any change in the reading or summing code that changes a
// single cell or byte shows here. With NK_RESULTS_DUMP set to a path prefix every register's rows
// are also written out as text (prefix + read type), to compare two builds line by line.
#include <QCryptographicHash>
#include <QFile>

#include <random>

#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueTrees.h"
#include "tests/data/JournalReadHelpers.h"

namespace nktest {
namespace {

class RegisterResultsTest : public ReadingTest<JournalTest> {
 protected:
  // A seeded journal of Lines lines over 2019-2024: yen, dollar and cash accounts, a card and a
  // loan, income and expenses, transfers between accounts in both directions and currencies, and
  // dollar rates that change every quarter.
  void MakeJournal(int Lines) {
    for (int y = 2019; y <= 2024; ++y)
      for (int m = 1; m <= 12; m += 3) StoreRate(QStringLiteral("US%1/%2/01").arg(y).arg(m, 2, 10, QChar(u'0')), 100 + (y - 2019) * 3 + m / 3);
    const QStringList accounts = {"1A000001", "1A000002", "1A000009", "2A000007", "2A000008"};
    const QStringList categories = {"6A000001", "7A000001", "7A800000"};
    std::mt19937 rng(20240611);
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 1);
    const TDateTime first = nk::EncodeDate(2019, 1, 1);
    QString lastDate;
    int order = 0;
    for (int i = 0; i < Lines; ++i) {
      const QString date = nk::DateToText(first + std::floor(2190.0 * i / Lines));
      order = date == lastDate ? order + 1 : 1;
      lastDate = date;
      const QString acc = accounts[int(rng() % accounts.size())];
      const bool transfer = rng() % 5 == 0;
      QString cat = transfer ? accounts[int(rng() % accounts.size())] : categories[int(rng() % categories.size())];
      if (cat == acc) cat = categories[1];
      const bool toAccount = cat.startsWith(u'1') || cat.startsWith(u'2');
      const int64_t raw = (int64_t(rng() % 2000000) - 1000000) * (rng() % 3 == 0 ? 1 : 10000);
      a.Append();
      a.SetJKey(date + nk::FormatNumber(order, 4) + nk::FormatNumber(i + 1, 8) + "0000");
      a.SetJAccNo(acc);
      a.SetJCatNo(cat);
      a.SetJActType(toAccount ? "0000200" : "0000000");
      a.SetJAValue(Currency::FromRaw(raw));
      // A transfer between currencies carries the other side's amount.
      if (toAccount && (acc == u"1A000002") != (cat == u"1A000002")) a.SetJCValue(Currency::FromRaw(-raw / 100));
      a.Post();
    }
  }

  // Every row of every register, list by list, fed to a digest.
  std::string RegistersDigest(TReadType Type) {
    QCryptographicHash all(QCryptographicHash::Sha256);
    for (TStringListEs* list : {AccountList, CategoryList}) {
      for (int i = 0; i < list->Count(); ++i) {
        const QString row = list->Strings(i);
        const QString code = nk::RowCode(row);
        if (code.isEmpty() || (nk::RowState(row) == u'-' && nk::RowLevel(row) == u'0')) continue;
        QString keys = GetCalcMembers(*list, code);
        if (keys.isEmpty()) keys = code;
        grid_.SetRecordSize(511);
        const Integer last = Read(Type, row.left(10), keys, nk::EncodeDate(2018, 12, 1), nk::EncodeDate(2025, 1, 1));
        QCryptographicHash one(QCryptographicHash::Sha256);
        one.addData(QStringLiteral("%1 %2 %3\n").arg(code).arg(last).arg(grid_.RowCount()).toUtf8());
        for (const QString& text : Dump()) one.addData((text + u'\n').toUtf8());
        all.addData(one.result());
        if (qEnvironmentVariableIsSet("NK_RESULTS_DUMP")) {
          QFile out(qEnvironmentVariable("NK_RESULTS_DUMP") + QString::number(int(Type)));
          out.open(QIODevice::Append);
          out.write(QStringLiteral("== %1 %2 %3\n").arg(code).arg(last).arg(grid_.RowCount()).toUtf8());
          for (const QString& text : Dump()) out.write((text + u'\n').toUtf8());
        }
      }
    }
    return all.result().toHex().toStdString();
  }

  std::string ViewerDigest() {
    form_->ViewerMake(false);
    QFile f(form_->ViewerTable->TableName() + QStringLiteral(".BTF"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
  }
};

TEST_F(RegisterResultsTest, RegistersAndViewerTableOfAGeneratedJournalStayAsTheyWere) {
  // Progress windows count without showing (and without waiting to be seen).
  nk::SetProgBarWindowless(true);
  struct Restore {
    ~Restore() { nk::SetProgBarWindowless(false); }
  } restore;
  MakeJournal(3000);
  // 現金 starts in 2021 with lines from 2019: its carries count those lines too, and over a period
  // in which it starts they stand on their own dates before its opening balance; the dollar
  // account's lines before its start follow the rate from their own dates.
  EXPECT_EQ(ViewerDigest(), "23d5aeb99ab3b2d510e635d798934440246965e90621f23e3d5dac0598b42b1b");
  EXPECT_EQ(RegistersDigest(rtAct), "104af03a535e34e32a21138ab7e32d0554f482d06f442527dfbf34dd957a5cb8");
  EXPECT_EQ(RegistersDigest(rtPop), "d6e389a8d3bdc99bb6664f68f43c7bf49192b9cf863cc03bcf09ec0afb65c6cd");
}

}  // namespace
}  // namespace nktest
