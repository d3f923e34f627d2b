#pragma once
// Reading the journal into a grid over a fixture's data set: the read itself, the cells of a row
// and of the whole grid as texts, and stored rates and prices.
#include "data/LineRecords.h"
#include "tests/data/JournalFixture.h"

namespace nktest {

template <class Base>
class ReadingTest : public Base {
 protected:
  Integer Read(TReadType type, const QString& code, const QString& keys, TDateTime d1, TDateTime d2) {
    grid_.SetFixedRows(0);
    grid_.SetRowCount(1);
    return this->form_->ActualRead(nullptr, type, &grid_, TObjRec{code, d1, d2, keys}, 0);
  }
  QStringList RowCells(int row) {
    QStringList cells;
    for (int c = 0; c < 7; ++c) cells << grid_.Cells(c, row);
    return cells;
  }
  // Stores a currency rate ("US2020/01/01") or a brand price ("100012020/01/01") and empties the
  // caches so that the next read sees it.
  void StoreRate(const QString& key, double rate) {
    nk::OpenedTable open(*this->form_->MRateTable, 1);
    this->form_->MRateTable->Append();
    this->form_->MRateTable->SetMKey(key);
    this->form_->MRateTable->SetMRate(rate);
    this->form_->MRateTable->Post();
    MRateCacheClear();
  }
  void StorePrice(const QString& key, double price) {
    nk::OpenedTable open(*this->form_->BRateTable, 1);
    this->form_->BRateTable->Append();
    this->form_->BRateTable->SetBKey(key);
    this->form_->BRateTable->SetBRate(price);
    this->form_->BRateTable->Post();
    BRateCacheClear();
  }
  // Every row of the grid, its cells joined by "|".
  QStringList Dump() {
    QStringList rows;
    for (int r = 0; r < grid_.RowCount(); ++r) rows << RowCells(r).join(u'|');
    return rows;
  }
  TFileGrid grid_;
};

}  // namespace nktest
