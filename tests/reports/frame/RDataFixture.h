#pragma once
// A data set's work copy for the report library's data module: the trade fixture's catalogue
// and tables with a memo'd and grouped journal line, a budget, a diary day, trades of a brand in
// the yen investment account with a move into the dollar one (its companion record removed, as
// an unsettled move leaves it), and the viewer table. The module under test is made on top.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>

#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"
#include "data/Journal.h"
#include "store/Data.h"
#include "tests/common/TestSupport.h"
#include "tests/invest/InvestFixture.h"

namespace nktest {

class RepoDataTest : public InvestFixture {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
  nk::repo::ReportWork work_;     // its key lists, handed to the data step and the window
 protected:
  void SetUp() override {
    InvestFixture::SetUp();
    form_->LoanTable->CreateTable();
    form_->DiaryTable->CreateTable();
    TActData food = Line(QStringLiteral("2024/03/05"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -1200);
    food.Notes = QStringLiteral("スーパー");
    food.Group = QStringLiteral("家族");
    foodNo_ = Store(food);
    TBudData budget;
    budget.BDate = QStringLiteral("2024/03");
    budget.CatNo = QStringLiteral("7A000001");
    budget.Value = Currency::FromInt(-1500);
    QString budgetKey = QStringLiteral("00000000");
    bool orderChanged = false, changed = false;
    form_->BudDataWrite(budgetKey, budget, orderChanged, changed);
    ASSERT_TRUE(form_->DiaryWrite(QStringLiteral("2024/03/05"), QStringLiteral("今日は晴れ\r\n買い物")));
    // Trade numbers above the journal line's.
    WriteSteps({{"2024/01/10", ttBuy, "10001", 100, 1800, 180000, 0, 0, true, kBuy},
                {"2024/02/10", ttMove, "10001", 30, 0, 0, 0, 0, false, kMove},
                {"2024/03/10", ttSell, "10001", 20, 1900, 38000, 0, 0, true, kSale}});
    RemoveMoveCompanion();
    form_->ViewerMake(false);
  }

  // Deletes the record that follows the move's own in line-number order: its companion.
  void RemoveMoveCompanion() {
    const int before = static_cast<int>(Records().size());
    {
      TTradeTable& t = *form_->TradeTable;
      nk::OpenedTable open(t, 2);
      ASSERT_TRUE(t.Find(No(kMove)));
      t.Next();
      ASSERT_FALSE(t.Eof());
      t.Delete();
    }
    ASSERT_EQ(static_cast<int>(Records().size()), before - 1);
  }

  // SHA-256 of every file under Folder, by path.
  static QMap<QString, QByteArray> FolderDigest(const QString& Folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(Folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      out.insert(path, QCryptographicHash::hash(ReadAllBytes(path), QCryptographicHash::Sha256));
    }
    return out;
  }
  static QString WorkPath() { return UserPath + QStringLiteral("Temp/"); }

  static constexpr int kBuy = 101, kMove = 102, kSale = 103;  // trade main numbers
  QString foodNo_;  // line number of the food line of 2024/03/05
};

}  // namespace nktest
