/*
 * Builds the rows of one page of the category detail and the texts, signs and colours shown for
 * them. ReadReport04Page takes the page's lines from ReportTable2 and completes each journal row
 * through ReadJournalRow, which also turns transfers by the category's member accounts.
 * JournalCellText and the amount functions then work on those finished rows. Screen and file
 * amounts follow separate sign rules, so a change to one does not carry over to the other.
 */
#include "reports/ledger/Report04Rows.h"

#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/MoneyConvert.h"
#include "platform/CurrencyChecked.h"
#include "reports/frame/EntryLineTexts.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/DetailPageRows.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {
namespace {

const QString kTransferMark = QStringLiteral("【資金移動】");

// Negative decimals are raised to 0 before the cast, as -1 would become 255 in a uint8_t.
uint8_t BaseDecimals() { return static_cast<uint8_t>(std::max(0, static_cast<int>(BaseMTypeDecimals))); }

QString AmountDigits(Currency Value) {
  const uint8_t d = BaseDecimals();
  return FormatValue(d, d, QStringLiteral("n"), Value.ToExtended(), QString());
}

QString ExportDigits(Currency Value) {
  const uint8_t d = BaseDecimals();
  return FormatValueZero(QStringLiteral("0"), d, d, Value.ToExtended(), QStringLiteral("n"), QString());
}

// Plain negation of the lowest raw value would overflow, hence the saturated one.
Currency Abs(Currency v) { return v.raw < 0 ? nk::SaturatedNeg(v) : v; }

}  // namespace

QString GroupCaption(const QString& Code) {
  const QChar c = Code.isEmpty() ? QChar() : Code[0];
  if (c == u'6') return QStringLiteral("収　入");
  if (c == u'7') return QStringLiteral("支　出");
  if (c == u'9') return QStringLiteral("計算カテゴリー");
  return QString();
}

// "907" counts as expense by its third character, "97" does not because it is too short; the
// length test also guards the index.
bool IsExpenseSide(const QString& Code) {
  if (Code.isEmpty()) return false;
  return Code[0] == u'7' || (Code[0] == u'9' && Code.size() >= 3 && Code[2] == u'7');
}

// Acts on transfers only: the category side is an account, or a brand code with type ttMove. If
// just AccNo is a member, the sides are swapped and the member ends up in CatNo, which leaves the
// other account in AccNo for CategoryAccountText to name. If just CatNo is a member, the line
// already stands that way.
void OrientTransfer(const QString& Members, TActData& ActData) {
  const bool move = IsAccNo(ActData.CatNo) || (IsBrandCode(ActData.CatNo) && ActData.TRType == ttMove);
  if (!move) return;
  // The empty test is needed because QString::contains returns true for an empty string.
  const bool accIn = !ActData.AccNo.isEmpty() && Members.contains(ActData.AccNo);
  const bool catIn = !ActData.CatNo.isEmpty() && Members.contains(ActData.CatNo);
  if (accIn && catIn) {
    // Both sides are members, so list order decides: positions 5 and 2 are swapped, 2 and 5 stay.
    if (AccountList->IndexOfKey(ActData.AccNo) > AccountList->IndexOfKey(ActData.CatNo)) SwapActData(ActData);
  } else if (accIn) {
    SwapActData(ActData);
  }
}

// The digits come from the absolute value and the sign is put back only where it is unusual. On
// page class "7" a value of -300 reads "300" in black and 300 reads "+300" in blue; on "6" a value
// of -300 reads "-300" in red. An unknown class stays black and unsigned.
void CategoryAmountText(QChar PageKeyType, const QString& KeyNo, Currency Value, QString& Text, TColor& Color) {
  Text = AmountDigits(Abs(Value));
  bool expense = PageKeyType == u'7';
  bool known = PageKeyType == u'6' || PageKeyType == u'7';
  if (PageKeyType == u'9') {
    known = true;
    expense = KeyNo.size() >= 3 && KeyNo[2] == u'7';
  }
  Color = clBlack;
  if (!known) return;
  if (!expense && Value.raw < 0) {
    Color = clRed;
    Text.prepend(u'-');
  } else if (expense && Value.raw > 0) {
    Color = clBlue;
    Text.prepend(u'+');
  }
}

QString ParenthesisedAmount(Currency AValue) {
  if (AValue.IsZero()) return QString();
  return u'(' + AmountDigits(Abs(AValue)) + u')';
}

QString CategoryAccountText(const TActData& ActData) {
  // A transfer is turned so that the category's member account is on the category side: the
  // account side names the other account, whose name follows the mark (the mark alone would
  // not say where the money came from or went).
  if (IsAccNo(ActData.CatNo)) return kTransferMark + GetAccName(ActData.AccNo, 0);
  QString text = GetAccName(ActData.AccNo, 0);
  if (IsTradeAct(ActData.ActType, true))
    text += u' ' + GetActCatName(ActData.CatNo, ActData.ActType, ActData.Brand, ActData.TRType, ActData.AValue);
  return text;
}

// The loan test comes first, so a line that passes both tests gets the loan text.
QString CategoryMemoFileText(const QString& ActNo, const TActData& ActData) {
  QString text;
  if (IsLoanAct(ActData.ActType)) {
    GetLoanLineText(ActNo, ActData.AccNo, ActData.CatNo, text, ActData.Notes, ActData.ActType);
    return text;
  }
  if (IsTradeAct(ActData.ActType, false)) {
    GetTradeLineText(ActNo, ActData.Brand, ActData.TRType, text, ActData.Notes);
    return text;
  }
  return ActData.Notes;
}

void JournalCellText(const std::vector<TReport04Row>& Rows, int ARow, int ACol, QChar PageKeyType, QString& Text,
                     TColor& Color) {
  Text.clear();
  Color = clBlack;
  if (ARow < 0 || ARow >= static_cast<int>(Rows.size())) return;
  const TReport04Row& row = Rows[static_cast<size_t>(ARow)];
  const TActData& d = row.ActData;
  switch (ACol) {
    case 0:
      // Compares with the row directly above, whatever its kind; row 0 has none and shows its
      // date.
      if (ARow > 0 && Rows[static_cast<size_t>(ARow - 1)].ActData.JDate == d.JDate) return;
      Text = FormatDateEraInitial(ReportLayout.DateFmt, ParseDate(d.JDate));
      return;
    case 1:
      Text = CategoryAccountText(d);
      return;
    case 2:
      Text = d.Notes;
      return;
    case 3:
      Text = d.Group;
      return;
    case 4:
      if (!row.Value.IsZero()) {
        CategoryAmountText(PageKeyType, row.KeyNo, row.Value, Text, Color);
      } else {
        Color = clGray;
        Text = ParenthesisedAmount(d.AValue);
      }
      return;
    default:
      return;
  }
}

namespace report04 {

// For an expense code -300 becomes "300" in M28, while a refund of 300 stays "300" and differs
// only by M30. Income keeps its sign and M28.
void ExportAmountCell(const QString& Code, Currency Amount, QString& Style, QString& Text) {
  Style = QStringLiteral("M28");
  if (IsExpenseSide(Code)) {
    if (Amount.raw > 0) Style = QStringLiteral("M30");
    else Amount = nk::SaturatedNeg(Amount);
  }
  Text = ExportDigits(Amount);
}

// Text has no style to mark a refund, so the sign does it: for an expense code -300 gives "300"
// and 300 gives "-300".
QString ExportAmountText(const QString& Code, Currency Amount) {
  return ExportDigits(IsExpenseSide(Code) ? nk::SaturatedNeg(Amount) : Amount);
}

}  // namespace report04

bool ReadJournalRow(TDataForm& Form, const QString& ActNo, const QString& Members, TActData& ActData) {
  TActualTable& a = *Form.ActualTable;
  a.Find(ActNo);
  // The key is compared after Find, so that a neighbouring line is not taken for the wanted one.
  if (a.Eof() || nk::KeyActNo(a.JKey()) != ActNo) return false;
  Form.ActDataGet(ActData, true, true);
  OrientTransfer(Members, ActData);
  return true;
}

// Returns one output row for each line of the page, separators included, so that an index into the
// result is also the grid row. PageKeyType is set by ReadDetailPage.
std::vector<TReport04Row> ReadReport04Page(TDataForm& Form, const QStringList& Keys, const QString& Entry,
                                           int LinePerPage, bool PageBreak, QChar& PageKeyType) {
  TDetailPageRule rule;
  rule.LinePerPage = LinePerPage;
  rule.PageBreak = PageBreak;
  // Set whatever PageBreak says: income, expense and calculated categories have to part pages
  // because one PageKeyType serves a whole page.
  rule.ClassBreak = true;
  const std::vector<TDetailRow> rows = ReadDetailPage(*Form.ReportTable2, Keys, Entry, rule, PageKeyType);
  nk::OpenedTable actual(*Form.ActualTable, 2);
  nk::OpenedTable notes(*Form.NotesTable, 2);
  nk::OpenedTable trades(*Form.TradeTable, 2);
  std::vector<TReport04Row> out;
  out.reserve(rows.size());
  for (const TDetailRow& r : rows) {
    TReport04Row row;
    ActDataClear(row.ActData);
    // A separator keeps the defaults, Cnt 0 and an empty ActNo, by which DrawDetail knows it.
    if (!r.Separator) {
      row.Cnt = r.Cnt;
      row.KeyNo = r.KeyNo;
      row.ActNo = r.ActNo;
      row.PName = r.PName;
      row.ActData.JDate = r.Date();
      if (r.ActNo == QLatin1String("SYSLINE0")) {
        row.ActData.CatNo = r.KeyNo;
      } else if (r.ActNo == QLatin1String("TOTLINE0")) {
        row.ActData.CatNo = r.KeyNo;
        row.Value = r.Carry;
      } else {
        // KeyIndex leads back to the row's own key line, as a page can hold several categories;
        // field 3 lists the member accounts. If the line is not found, the row keeps its date and
        // amount.
        ReadJournalRow(Form, r.ActNo, GetTabField(Keys[r.KeyIndex], 3), row.ActData);
        row.Value = r.PValue;
      }
    }
    out.push_back(row);
  }
  return out;
}

}  // namespace nk::repo
