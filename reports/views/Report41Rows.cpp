/*
 * Turns the register's tab-text rows into entries and an entry into the texts of its cells. Rows
 * pass through ListRowsOfLines once, ParseListEntries then parses a stretch of them, and the
 * remaining text functions work on one parsed entry each. The entry keeps its balance as raw "x;y"
 * text, which the balance, opening and budget total functions take apart when they are called.
 * Amounts of the balance column and the opening line go through AmountDecimals and AmountText, so
 * both follow the decimals of the account code they are given.
 */
#include "reports/views/Report41Rows.h"

#include <algorithm>

#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/Journal.h"
#include "data/MoneyText.h"
#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"
#include "platform/Gdi.h"
#include "store/OutsideAmountText.h"
#include "reports/frame/EntryLineTexts.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RData.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"

namespace nk::repo {

namespace {

// An index outside the text gives a null character, so comparing a position of a short or empty
// code is simply false.
QChar At(const QString& s, int i) { return i >= 0 && i < s.size() ? s[i] : QChar(); }

// The list is no account detail: the request's base-currency mode of the line texts never
// applies to it, so they are asked with a request at its defaults.
const nk::repo::ReportCall kListRequest;

// Decimals of Code's amounts.
int AmountDecimals(const QString& Code) {
  int amountDec = 0, countDec = 0;
  QString mtype;
  GetAccDecimal(kListRequest, Code, amountDec, countDec, mtype);
  // The clamp comes before AmountText narrows the number to uint8_t, where a negative count would
  // turn into a large one.
  return std::clamp(amountDec, 0, 6);
}

QString AmountText(Currency Value, int Decimals) {
  const auto d = static_cast<uint8_t>(Decimals);
  return FormatValueZero(QString(), d, d, Value.ToExtended(), QStringLiteral("n"), QString());
}

// A register whose balance runs the other way round: liabilities, expenses and their kin.
bool BalanceNegated(const QString& Code) {
  // Code starts at the third character of the object code. A leading "2" or "7" is enough, while
  // "4" and "9" also need the right third character: "4x2" is negated, "4x1" is not.
  const QChar c0 = At(Code, 0), c2 = At(Code, 2);
  return c0 == u'2' || c0 == u'7' || (c0 == u'4' && c2 == u'2') || (c0 == u'9' && c2 == u'7');
}

TListEntry EntryOf(const QString& Row, const NotesLookup& Notes) {
  TListEntry e;
  e.Key = GetTabField(Row, 1);
  LineToActData(e.Data, Row, Notes);
  e.Balance = GetTabField(Row, 7);
  e.Direction = GetTabField(Row, 13);
  e.Number = GetTabField(Row, 14);
  return e;
}

}  // namespace

int ListLinePerPage(int BandHeight) {
  // A band of 700 pixels holds 700 / 32 = 21 entries; one of 20 pixels gives 0, which is raised to
  // 1.
  return std::clamp(BandHeight / kListEntryHeight, 1, kListMaxLinesPerPage);
}

int ListPageCount(int DataCount, int LinePerPage) {
  if (DataCount <= 0) return 1;
  // Division rounded up: with 20 lines per page, 40 entries give 39 / 20 + 1 = 2 pages and 41 give
  // 3. The inner maximum keeps a page size of 0 from dividing by zero.
  return (DataCount - 1) / std::max(1, LinePerPage) + 1;
}

QStringList ListRowsOfLines(const QStringList& Lines) {
  QStringList rows;
  rows.reserve(Lines.size());
  for (const QString& line : Lines) rows << CommaToTabText(line);
  return rows;
}

// front() is valid here because a one-row list asked for from 0 with count 1 yields exactly one
// entry.
TListEntry ParseListEntry(const QString& Row) { return ParseListEntries(QStringList{Row}, 0, 1).front(); }

std::vector<TListEntry> ParseListEntries(const QStringList& Rows, int First, int Count) {
  std::vector<TListEntry> entries;
  // Count is added to the clamped start, so First = -2 with Count = 5 reads rows 0 to 4, not 0 to
  // 2.
  const int first = std::max(0, First);
  const int last = std::min<int>(int(Rows.size()), first + std::max(0, Count));
  if (last <= first) return entries;
  entries.reserve(std::size_t(last - first));
  TDataForm* form = DataForm;
  if (form == nullptr) {
    for (int i = first; i < last; ++i) entries.push_back(EntryOf(Rows[i], NotesLookup()));
    return entries;
  }
  // A local of the function's scope, so it stays alive while the loop below runs the lookups.
  nk::OpenedTable notes(*form->NotesTable, 2);
  const NotesLookup lookup = [form](const QString& CatNo, const QString& NotNo) { return form->GetNotes(CatNo, NotNo); };
  for (int i = first; i < last; ++i) entries.push_back(EntryOf(Rows[i], lookup));
  return entries;
}

bool IsOpeningEntry(const TListEntry& E) { return E.Key == QLatin1String("SYSLINE1"); }
bool IsSystemEntry(const TListEntry& E) { return IsSysLine(E.Key, 0); }

QString ListNumberText(const TListEntry& E) {
  // Tested before the system lines, because the opening line is one of them and would otherwise
  // show "--".
  if (IsOpeningEntry(E)) return QString();
  if (IsSystemEntry(E)) return QStringLiteral("--");
  return E.Number;
}

Currency ListCategoryAmount(const TListEntry& E) {
  // An amount that is not zero wins whatever the direction field says; the 1 and -1 below merely
  // carry a sign.
  if (!E.Data.AValue.IsZero()) return E.Data.AValue;
  if (E.Direction == u'6') return Currency::FromInt(1);
  if (E.Direction == u'7') return Currency::FromInt(-1);
  return Currency();
}

QString ListCategoryText(const TListEntry& E) {
  const TActData& d = E.Data;
  return GetActCatText(E.Key, d.CatNo, d.ActType, d.TRType, d.Brand, ListCategoryAmount(E));
}

QString ListMemoText(const TListEntry& E) {
  const TActData& d = E.Data;
  QString text;
  // The loan test comes first, so an ActType that passed both tests would get the loan text.
  if (IsLoanAct(d.ActType)) {
    ::GetLoanLineText(E.Key, d.AccNo, d.CatNo, text, d.Notes, d.ActType);
  } else if (IsTradeAct(d.ActType, false)) {
    ::GetTradeLineText(E.Key, d.Brand, d.TRType, text, d.Notes);
  } else {
    text = d.Notes;
  }
  return text;
}

QString ListSourceName(const TListEntry& E) {
  QString name;
  ::GetActSourceName(E.Data.ActType, name);
  return name;
}

// Null when ActType has fewer than two characters.
QChar ListCheckMark(const TListEntry& E) { return At(E.Data.ActType, 1); }

void GetInOutText(int Kind, const QString& Code, const TListEntry& E, QString& MType, TFont* Font, QString& Text) {
  Text.clear();
  // The opening line returns before MType or Font is written, so a caller that reads them must
  // have given them values beforehand.
  if (IsOpeningEntry(E)) return;
  const TActData& d = E.Data;
  const auto side = static_cast<uint8_t>(Kind);
  // Both the register and the entry's category must be brand codes; with just one of them the
  // entry falls through to the cases below.
  if (IsBrandCode(Code) && IsBrandCode(d.CatNo)) {
    ::GetBrandValueText(side, E.Key, d, Text, Font, MType);
    return;
  }
  if (Code.mid(1, 2) == QLatin1String("S4")) {
    nk::repo::GetCreditValueText(kListRequest, side, E.Key, d, Text, Font, MType);
    return;
  }
  nk::repo::GetActValueText(kListRequest, side, E.Key, d, Text, Font, MType);
  // A redistribution moved into a brand holding of an investment account: the amount in grey
  // parentheses in the out column.
  if (Kind == 1 && Code.mid(1, 2) == QLatin1String("A4") && !d.CatNo.startsWith(u'7') && IsBrandCode(d.CatNo) &&
      d.TRType == ttReDis) {
    // "1,200" becomes "(1,200)". Without a Font the parentheses are still added and only the
    // colour is left out.
    Text = QStringLiteral("(") + Text + QStringLiteral(")");
    if (Font != nullptr) Font->Color = clGray;
  }
}

QString ListBalanceText(const QString& ObjRecCode, const QString& DecimalsCode, const TListEntry& E) {
  const QString x = GetSemicolonField(E.Balance, 1), y = GetSemicolonField(E.Balance, 2);
  if (IsBrandRow(ObjRecCode)) {
    if (ParseFloat(x) == 0) return QStringLiteral("--- ");
    return FormatValueZero(QString(), 0, 6, ParseFloat(y), QStringLiteral("n"), QString());
  }
  // x merely decides whether a balance is shown; the figure itself comes from y. "0;500" therefore
  // shows dashes.
  if (nk::OutsideAmountText(x).IsZero()) return QStringLiteral("--- ");
  // A balance standing at the range's end (or past it) passed the range: its true figure is not
  // known here.
  const nk::WideSum whole = nk::OutsideWideText(y);
  // Checked before the sign is turned, since a value at the range's end must give the overflow
  // text and not pass for a real balance.
  if (whole.Beyond() || nk::AtRangeEnd(whole.Within())) return nk::AmountOverflowText();
  Currency balance = whole.Within();
  if (BalanceNegated(ObjRecCode.mid(2, 8))) balance = nk::SaturatedNeg(balance);
  return AmountText(balance, AmountDecimals(DecimalsCode));
}

QString ListOpeningText(const QString& DecimalsCode, const TListEntry& E) {
  const int dec = AmountDecimals(DecimalsCode);
  const Currency a = E.Data.AValue, c = E.Data.CValue;
  const Currency b = nk::OutsideAmountText(GetSemicolonField(E.Balance, 2));
  if (!a.IsZero() && !c.IsZero())
    return QStringLiteral("(開始残高:%1 , 損益:%2 を含む)").arg(AmountText(a, dec), AmountText(c, dec));
  if (!a.IsZero()) {
    // When the opening balance equals the balance column, the line would repeat it: 1000 against
    // 1000 gives no text, 1000 against 1500 does. A category text with 繰越 as its second and third
    // characters gets the line even when both are equal.
    if (a != b || E.Data.CatNo.mid(1, 2) == QStringLiteral("繰越"))
      return QStringLiteral("(開始残高:%1 を含む)").arg(AmountText(a, dec));
    return QString();
  }
  if (!c.IsZero()) return QStringLiteral("(変動損益:%1 を含む)").arg(AmountText(c, dec));
  return QString();
}

QString BudgetValueText(int Column, const TListEntry& E) {
  QString text;
  ::GetBudValueText(static_cast<uint8_t>(Column), E.Data, text);
  return text;
}

QString BudgetTotalText(const QString& ObjRecCode, const TListEntry& E) {
  Currency total = nk::OutsideAmountText(GetSemicolonField(E.Balance, 2));
  // Positions 2 and 4 of the object code are positions 0 and 2 in BalanceNegated. The "7" and "9"
  // cases match that rule; the "2" and "4" cases are not negated here.
  if (At(ObjRecCode, 2) == u'7' || (At(ObjRecCode, 2) == u'9' && At(ObjRecCode, 4) == u'7')) total = nk::SaturatedNeg(total);
  return FormatValueZero(QString(), static_cast<uint8_t>(std::clamp(BaseMTypeDecimals, 0, 6)), 0, total.ToExtended(),
                         QStringLiteral("n"), QString());
}

QString BudgetCategoryText(const TListEntry& E) {
  // Type, trade and brand go in empty, so of the entry just the key, CatNo and the category amount
  // reach the category text.
  return GetActCatText(E.Key, E.Data.CatNo, QString(), ttNone, QString(), ListCategoryAmount(E));
}

}  // namespace nk::repo
