#pragma once
// The report library's work tables in UserPath + "Temp/", rebuilt for every report.
//
// "ReportTable1" (amounts by key, summed per key by the reader: a figure past the amount range
// stands in several rows of its key; the totals reports, and the graph library) is the record
// table TReportTable1 of store/NKTable.h: 32-byte records, Key at 0 (20 bytes), PValue at 24,
// index 1 over bytes 0..18.
//
// "ReportTable2" (one row per report line with its running balance; the detail reports):
//   offset  size  field   holds
//   0       24    Key     key text, CP932, at most 23 bytes and a NUL
//   24      13    ActNo   line number, at most 12 bytes
//   37      9     KeyNo   key code, at most 8 bytes
//   46      21    PName   name text, at most 20 bytes
//   67      5     Dummy1  filler
//   72      8     PValue  amount (Currency)
//   80      8     Carry   running balance (Currency)
//   88      8     BCount  quantity (double)
//   96      8     SCount  running quantity (double)
// Index 1: bytes 0..22 of the record, the key text. Rows with equal keys keep the order in which
// they were appended. The accessors follow the record tables' rule (store/NKTable.h): read while
// browsing or editing, write while editing or appending, otherwise "DataState is ..." and an
// empty text or 0; a text is cut to its field at a character boundary.
#include <QString>

#include <cstddef>

#include "platform/Currency.h"
#include "store/NKTable.h"

struct TReportRec2 {
  char Key[24];     // key text, at most 23 bytes
  char ActNo[13];   // line number, at most 12 bytes
  char KeyNo[9];    // key code, at most 8 bytes
  char PName[21];   // name text, at most 20 bytes
  char Dummy1[5];   // filler
  Currency PValue;  // amount
  Currency Carry;   // running balance
  double BCount;    // quantity
  double SCount;    // running quantity
};
static_assert(sizeof(TReportRec2) == 104, "TReportRec2 layout");
static_assert(offsetof(TReportRec2, ActNo) == 24 && offsetof(TReportRec2, KeyNo) == 37 &&
                  offsetof(TReportRec2, PName) == 46 && offsetof(TReportRec2, PValue) == 72 &&
                  offsetof(TReportRec2, Carry) == 80 && offsetof(TReportRec2, BCount) == 88 &&
                  offsetof(TReportRec2, SCount) == 96,
              "TReportRec2 field offsets");
static_assert(sizeof(TReportRec1) == 32 && offsetof(TReportRec1, PValue) == 24, "TReportRec1 layout");

class TReportTable2 : public nk::TRecordTable<TReportRec2> {
 public:
  TReportTable2(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("ReportTable2")) {}

  QString Key() const { return Text(offsetof(TReportRec2, Key), sizeof(TReportRec2::Key)); }
  void SetKey(const QString& Value) { SetText(offsetof(TReportRec2, Key), sizeof(TReportRec2::Key), Value); }
  QString ActNo() const { return Text(offsetof(TReportRec2, ActNo), sizeof(TReportRec2::ActNo)); }
  void SetActNo(const QString& Value) { SetText(offsetof(TReportRec2, ActNo), sizeof(TReportRec2::ActNo), Value); }
  QString KeyNo() const { return Text(offsetof(TReportRec2, KeyNo), sizeof(TReportRec2::KeyNo)); }
  void SetKeyNo(const QString& Value) { SetText(offsetof(TReportRec2, KeyNo), sizeof(TReportRec2::KeyNo), Value); }
  QString PName() const { return Text(offsetof(TReportRec2, PName), sizeof(TReportRec2::PName)); }
  void SetPName(const QString& Value) { SetText(offsetof(TReportRec2, PName), sizeof(TReportRec2::PName), Value); }
  Currency PValue() const { return nk::GetNumberField<Currency>(*this, offsetof(TReportRec2, PValue)); }
  void SetPValue(Currency Value) { nk::SetNumberField(*this, offsetof(TReportRec2, PValue), Value); }
  Currency Carry() const { return nk::GetNumberField<Currency>(*this, offsetof(TReportRec2, Carry)); }
  void SetCarry(Currency Value) { nk::SetNumberField(*this, offsetof(TReportRec2, Carry), Value); }
  double BCount() const { return nk::GetNumberField<double>(*this, offsetof(TReportRec2, BCount)); }
  void SetBCount(double Value) { nk::SetNumberField(*this, offsetof(TReportRec2, BCount), Value); }
  double SCount() const { return nk::GetNumberField<double>(*this, offsetof(TReportRec2, SCount)); }
  void SetSCount(double Value) { nk::SetNumberField(*this, offsetof(TReportRec2, SCount), Value); }

 protected:
  std::vector<int> KeyLayout() const override { return {1, 0, 23}; }

 private:
  QString Text(size_t offset, size_t width) const { return nk::GetAnsiField(*this, offset, width); }
  void SetText(size_t offset, size_t width, const QString& value) { nk::SetAnsiField(*this, offset, width, value); }
};
