#pragma once
// The in and out cells of registers: which amount of a journal or budget line goes into which
// column, in which currency and with how many decimals, and when a brand quantity is shown
// instead (in parentheses and gray).
//
// Column 0 is the in column (deposits, income), 1 the out column (withdrawals, expenses); any
// other column gets nothing. An amount that is 0 gives an empty text; a negative one keeps its
// "-". MType comes back as the currency whose symbol the caller shows beside the text; it starts
// as BaseMTypeKey and a quantity text leaves it alone. Font, when given, turns gray for a text
// in parentheses and is left as it is otherwise.
#include <QString>

#include <cstdint>

#include "platform/Currency.h"
#include "store/TypeDef.h"

struct TFont;

// Budget amount of a line (CatNo and AValue of Line), base-currency decimals.
void GetBudValueText(uint8_t Column, const TActData& Line, QString& Text);
// What an in or out cell of a journal line holds before it becomes text.
struct MoneyCell {
  enum Kind : uint8_t {
    None,      // nothing
    Amount,    // the line's own amount (or the cash a closing trade settles), in mtype
    Position,  // the amount of a margin or financial-product position it opens, in mtype
    Counter,   // the other account's amount of a transfer, in mtype: in gray parentheses
    Quantity,  // the brand quantity count: its magnitude in gray parentheses
  };
  Kind kind = None;
  Currency value;  // Amount, Position, Counter
  double count = 0;  // Quantity
  QString mtype;   // currency of value
};
// The cells of GetActValueText and GetCreditValueText, and the text of a cell.
MoneyCell ActValueCell(uint8_t Column, const TActData& Line);
MoneyCell CreditValueCell(uint8_t Column, const TActData& Line);
void MoneyCellText(const MoneyCell& Cell, QString& Text, TFont* Font, QString& MType);

// An ordinary account register. RowKey is not read.
void GetActValueText(uint8_t Column, const QString& RowKey, const TActData& Line, QString& Text, TFont* Font,
                     QString& MType);
// The register of a brand-holding row; empty unless the line's CatNo is a brand code.
void GetBrandValueText(uint8_t Column, const QString& RowKey, const TActData& Line, QString& Text, TFont* Font,
                       QString& MType);
// The register of an unsettled-cash row (margin and financial-product trades).
void GetCreditValueText(uint8_t Column, const QString& RowKey, const TActData& Line, QString& Text, TFont* Font,
                        QString& MType);

// The numbers behind the texts, for the line export: the budget amount of a line in a column
// (0 in the other one) ...
Currency GetBudColumnValue(uint8_t Column, const TActData& Line);
// ... and a journal line's amount in a column with the quantity of the brand lines that show
// one (Count 0 for the others). A brand move keeps the sign of its quantity; the other brand
// lines give its magnitude.
Currency GetActColumnValue(uint8_t Column, const TActData& Line, double& Count);
