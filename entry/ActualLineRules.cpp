/*
 * Answers what may be done with whole lines of the register grid, where row 0 holds the titles and
 * each line takes two rows, its key row and a row starting with its type flags. One function reads
 * the grid, the line clipboard and the account and category lists to say which commands to offer.
 * The others turn a line into clipboard text, check a date's shape, clean copied fields and work
 * out the amount after a change of category.
 */
#include "entry/ActualLineRules.h"

#include <QRegularExpression>

#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/LineRecords.h"
#include "data/RegisterRows.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nk {

namespace {

const QString kZero = QStringLiteral("00000000");

// Top must be the line's key row, as the type is the part before the first ';' in the row below.
QString ActTypeOfLine(TFileGrid& Grid, int Top) {
  QString t;
  FixActType(Grid.Cells(0, Top + 1).section(u';', 0, 0), t);
  return t;
}

// A null list holds no code, so CleanCopiedLine then clears both codes.
bool InList(TStringListEs* list, const QString& code) { return list != nullptr && list->IndexOfKey(code) >= 0; }

}  // namespace

CategoryChange ApplyCategoryChange(const QString& OldCatNo, const QString& NewCatNo, const QString& ActType,
                                   Currency AValue) {
  CategoryChange r{AValue, ActType};
  const QChar to = NewCatNo.isEmpty() ? QChar() : NewCatNo[0];
  const QChar from = OldCatNo.isEmpty() ? QChar() : OldCatNo[0];
  if (IsMoveAct(ActType, false)) {
    if (r.actType.size() >= 5) r.actType[4] = u'0';
    // A transfer of -500 becomes 500 under a class '6' category and stays -500 under any other.
    const Currency size = AValue.raw < 0 ? -AValue : AValue;
    r.aValue = to == u'6' ? size : -size;
  } else if ((to == u'6' && from == u'7') || (to == u'7' && from == u'6')) {
    r.aValue = -AValue;
  }
  return r;
}

RegisterLineEnabling RegisterLineItemsFor(TFileGrid& Grid, int Row, bool Budget, bool Modified) {
  RegisterLineEnabling e;
  const int rows = Grid.RowCount();
  const int r = GetLineTopRow(Row);
  if (r <= 0 || r >= rows) return e;
  const QString key = Grid.Cells(0, r);
  const QString type = ActTypeOfLine(Grid, r);
  const bool sys = IsSysLine(key, 0);
  const bool isNew = IsZeroText(key);
  const bool generated = IsLoanAct(type) || IsTradeAct(type, false);
  e.cut = e.copy = !generated && !sys;
  QString clipName, clipText;
  GetLineClip(clipName, clipText);
  // Only a date of this register's shape: a day pasted into a budget month (or the reverse)
  // would store a malformed date.
  e.paste = clipName == u"Actual" && isNew && ClipDateFits(GetTabField(clipText, 2), Budget);
  if (!sys) {
    e.up = r > 2 && !IsSysLine(Grid.Cells(0, r - 2), 0);
    // The last key row is rows - 2: seven rows put the lines at 1, 3 and 5, and the one at 5
    // cannot go down.
    e.down = r < rows - 2;
    e.move = e.up || e.down;
    e.checkOn = true;
    e.checkOff = GetActCheckNo(type) != 0;
  }
  e.allCheckOn = true;
  // One pass over the first cells of every line's two rows, read in blocks: the key row, then the
  // row whose first cell begins with the line's type.
  QString k;
  // Rounds down to whole lines: eight rows leave seven below the titles, of which six are read, so
  // no key row comes without its type row.
  const int lineRows = (rows - 1) / 2 * 2;
  Grid.ScanCells(0, 1, lineRows, [&](int row, QStringView text) {
    if (row % 2 == 1) {
      k = text.toString();
      return true;
    }
    QString ty;
    const qsizetype semi = text.indexOf(u';');
    FixActType((semi < 0 ? text : text.left(semi)).toString(), ty);
    const bool s = IsSysLine(k, 0);
    const bool marked = GetActCheckNo(ty) != 0;
    const bool gen = IsLoanAct(ty) || IsTradeAct(ty, false);
    const bool emptyNew = IsZeroText(k);
    if (marked) e.allCheckOff = true;
    // Transfers are left out of category replacement but still count for cutting below; a new line
    // with a zero key counts only towards allCatRep.
    if (!gen && !IsMoveAct(ty, false) && !s) {
      e.allCatRep = true;
      if (!emptyNew && marked) e.checkCatRep = true;
    }
    if (!gen && !s && !emptyNew) {
      e.allCut = true;
      if (marked) e.checkCut = true;
    }
    // Every "some line has ..." flag known: the other lines cannot change them.
    return !(e.allCheckOff && e.allCatRep && e.checkCatRep && e.allCut && e.checkCut);
  });
  if (!isNew && !sys && !Modified) {
    TActData line;
    ActGridToActData(line, Grid, r);
    if (Budget) {
      e.todayCopy = !IsZeroText(line.CatNo) && InList(CategoryList, line.CatNo);
    } else {
      // The counterpart may be an account or a category and is looked up in the matching list; a
      // code no longer listed rules the copy out.
      const bool counter = !IsZeroText(line.CatNo) &&
                           (IsAccNo(line.CatNo) ? InList(AccountList, line.CatNo) : InList(CategoryList, line.CatNo));
      e.todayCopy = !IsZeroText(line.AccNo) && InList(AccountList, line.AccNo) && counter && !IsLoanAct(type) &&
                    !IsTradeAct(type, false) && !IsMoveAct(type, true);
    }
  }
  return e;
}

CopiedLine CleanCopiedLine(const QString& AccNo, const QString& CatNo, Currency AValue, Currency CValue,
                           const QString& ActType) {
  CopiedLine c{AccNo, CatNo, AValue, CValue, QString()};
  if (c.accNo.isEmpty() || !InList(AccountList, c.accNo)) c.accNo = kZero;
  if (c.catNo.isEmpty()) {
    c.catNo = kZero;
  } else if (IsAccNo(c.catNo)) {
    if (!InList(AccountList, c.catNo)) {
      c.catNo = kZero;
      c.cValue = Currency();
    }
  } else if (!InList(CategoryList, c.catNo)) {
    c.catNo = kZero;
  }
  QString type;
  FixActType(ActType, type);
  if (IsLoanAct(type) || IsTradeAct(type, false)) c.accNo = c.catNo = kZero;
  // Has to follow every step that can clear catNo, or amounts would stay without a category. A
  // lost account alone keeps them.
  if (c.catNo == kZero) {
    c.aValue = Currency();
    c.cValue = Currency();
  }
  // The flags are built anew, so the old line's others, its check mark among them, are not carried
  // over.
  if (IsAccNo(c.catNo) && !IsZeroText(c.accNo) && !IsZeroText(c.catNo))
    c.actType = GetAccMType(c.accNo) != GetAccMType(c.catNo) ? QStringLiteral("0000200") : QStringLiteral("0000100");
  return c;
}

bool ClipDateFits(const QString& Date, bool Budget) {
  static const QRegularExpression day(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
  static const QRegularExpression month(QStringLiteral("^\\d{4}/\\d{2}$"));
  return (Budget ? month : day).match(Date).hasMatch();
}

QString LineClipText(TFileGrid& Grid, int Top) {
  QStringList cells;
  // Column 3 goes before column 2, so a field's place is not its column number.
  for (int c : {0, 1, 3, 2, 4, 5, 6}) cells << Grid.Cells(c, Top);
  for (int c = 0; c < 7; ++c) cells << Grid.Cells(c, Top + 1);
  return cells.join(u'\t');
}

}  // namespace nk
