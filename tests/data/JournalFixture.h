#pragma once
// A data module over empty tables in a scratch folder, with the small catalogue of the
// catalogue tests, and helpers that store journal lines and read them back.
#include <gtest/gtest.h>

#include <memory>

#include "controls/FileGrid.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/RegisterRows.h"
#include "store/Data.h"
#include "store/TypeDef.h"
#include "tests/common/TestSupport.h"
#include "tests/data/CatalogueFixture.h"

namespace nktest {

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillCatalogue();
    UserPath = MakeScratchSubdir(QStringLiteral("journal")) + QLatin1Char('/');
    TempDBPath = MakeScratchSubdir(QStringLiteral("journal/Temp/TempDB")) + QLatin1Char('/');
    form_ = std::make_unique<TDataForm>();
    DataForm = form_.get();
    for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
             form_->ActualTable, form_->BudgetTable, form_->NotesTable, form_->TradeTable, form_->ViewerTable,
             form_->MRateTable, form_->BRateTable})
      t->CreateTable();
    SystemStartDate = nk::EncodeDate(2015, 1, 1);
    CurMonthStart = nk::EncodeDate(2024, 5, 1);
    ViewerLimitDate = nk::EncodeDate(2030, 1, 1);
    StartDayOfMonth = 1;
    BudgetMode = amActual;
    ActualListType = 0;
    nk::ActLineModifiedFlag() = false;
    // A fresh data set: no rates kept from another, amounts in their currencies' own decimals.
    DecimalMode = 0;
    MRateCacheClear();
    BRateCacheClear();
  }
  void TearDown() override {
    DataForm = nullptr;
    form_.reset();
  }

  // A journal line ready to store.
  static TActData Line(const QString& date, const QString& acc, const QString& cat, int64_t amount,
                       const QString& type = QStringLiteral("0000000")) {
    TActData l;
    ActDataClear(l);
    l.JDate = date;
    l.AccNo = acc;
    l.CatNo = cat;
    l.AValue = Currency::FromInt(amount);
    l.ActType = type;
    return l;
  }
  // Stores a new line and returns its ActNo.
  QString Store(TActData l) {
    QString actNo = QStringLiteral("000000000000");
    bool moved = false, renewed = false;
    form_->ActualWrite(actNo, l, moved, renewed);
    return actNo;
  }
  // Every key of the journal in index-1 order.
  QStringList Keys() {
    QStringList keys;
    nk::OpenedTable open(*form_->ActualTable, 1);
    for (form_->ActualTable->First(); !form_->ActualTable->Eof(); form_->ActualTable->Next())
      keys << form_->ActualTable->JKey();
    return keys;
  }
  std::unique_ptr<TDataForm> form_;
};

}  // namespace nktest
