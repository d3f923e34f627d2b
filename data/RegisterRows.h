#pragma once
// The cell texts of register grids: the two-row line of a register (journal, budget, schedule),
// the one-row line of the drill-down list, and the routines that write a line, find a line's
// first row and append an empty line with defaults.
//
// Register grid, columns 0-6, row 0 the title; a line takes rows r (odd) and r + 1:
//   col  first row                       second row
//   0    key (12-digit ActNo, "000000000000" new, "SYSLINE1".."4", budget number)
//                                        ActType;PayDate
//   1    date "yyyy/mm/dd" (budget "yyyy/mm")  Brand;trade code;BCount
//   2    CatNo                           NotNo;Notes
//   3    AccNo                           GrpNo;Group
//   4    AValue;CValue                   empty
//   5    IValue;BValue                   in/out class ("6"/"7" or the default)
//   6    value;running balance, or "RECALC"   line number
// Several items in a cell are joined by ";"; an empty item keeps its place.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

#include "platform/Currency.h"
#include "platform/WideSum.h"
#include "store/TypeDef.h"

class TFileGrid;

namespace nk {

// Amount text: plain digits, "-" for negatives, no separators, at most four decimals, trailing
// zeros dropped ("0" for zero).
QString CurrencyText(Currency Value);
// The two amount texts joined by ";", as one register cell holds them.
QString CurrencyPairText(Currency First, Currency Second);
// A line's value as the amount arrays beside a register hold it: past the range it stands at the
// range's end on its side, with no stop noted (the cell keeps the whole value, see LinePairText).
Currency LineValueShown(const WideSum& Value);
// Column 6 of a register line, "value;total": the value whole (all its digits past the range, a
// single trade worth more than an amount holds), the total as CurrencyPairText writes it.
QString LinePairText(const WideSum& Value, Currency Total);
// The value item of that cell read back whole; any other text as the general number reader takes it.
WideSum ReadLineValue(const QString& Text);
// Quantity text: the general floating-point form with 15 significant digits.
QString QuantityText(double Value);

// What a register's read left in column 6 of each line it wrote (line i: rows 2i+1 and 2i+2):
// the line's value and the running total after it ("value;total" on its first row) and the
// line's number on its second row (0: a system line, which has none). The register takes its
// totals from here instead of reading every line back; Valid is false when the read changed
// those cells afterwards (a recount of the totals) or a value's text would not read back as the
// same amount, and the register then recounts from the grid.
struct RegisterCarries {
  bool Valid = false;
  std::vector<Currency> Values;  // per line
  std::vector<Currency> Totals;  // per line: the running total written beside its value
  std::vector<int> Numbers;      // per line: its number, 0 for a system line
};

// While one lives, the next journal read on this thread (TDataForm::ActualRead) hands what it
// wrote to Carries; that read takes it, so a read nested in it hands over nothing.
class RegisterCarriesScope {
 public:
  explicit RegisterCarriesScope(RegisterCarries& Carries);
  ~RegisterCarriesScope();
  RegisterCarriesScope(const RegisterCarriesScope&) = delete;
  RegisterCarriesScope& operator=(const RegisterCarriesScope&) = delete;
};
// The carries a scope offers, once (nullptr when none).
RegisterCarries* TakeRegisterCarries();

// The register's running balance after its lines above row Row (the first row of the line that
// follows them), exact: the last line's balance as column 6 shows it, or, when that one stopped
// at the range's end, the sum of every line's value.
WideSum RegisterBalanceBefore(TFileGrid& Grid, int Row);

}  // namespace nk

void ActGridSetLine(TFileGrid* Grid, Integer Row, const QString& Key, const QString& JDate, const QString& CatNo,
                    const QString& AccNo, const QString& Amounts, const QString& InvAmounts,
                    const QString& ValueItem, const QString& TypeItem, const QString& BrandItem,
                    const QString& NotesItem, const QString& GroupItem, const QString& Row2Col4,
                    const QString& DirDefault, const QString& LineNo);
void ActGridSetRow(TFileGrid* Grid, Integer Row, const QString& C0, const QString& C1, const QString& C2,
                   const QString& C3, const QString& C4, const QString& C5, const QString& C6);
// The same from views of texts a reader composed in a buffer of its own.
void ActGridSetRowViews(TFileGrid* Grid, Integer Row, const std::array<QStringView, 7>& Cells);
void SchGridSetLine(TFileGrid* Grid, Integer Row, const QString& C0, const QString& C1, const QString& C2,
                    const QString& C3, const QString& C4, const QString& C5, const QString& R2C0,
                    const QString& R2C1, const QString& R2C2, const QString& R2C3, const QString& R2C4,
                    const QString& DirDefault);
// The first row of the register line that holds Row.
Integer GetLineTopRow(Integer Row);
// Appends (or reuses the empty last) line with a default date, account and category; returns
// the number of lines.
Integer ActGridAddLine(TFileGrid* Grid, const TObjRec& ObjRec);
// Writes one new line per date of DateGrid (the texts of the date column of the caller's date
// list, its rows 1.. in order) from Row on; returns the number of lines in the grid.
Integer ActGridAddFixLines(TFileGrid* Grid, Integer Row, const QStringList& DateGrid, const QString& AccNo,
                           const QString& CatNo, Currency AValue, Currency CValue, const QString& Notes,
                           const QString& Group);
