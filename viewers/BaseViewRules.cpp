/*
 * Decides what can be selected in the viewer's tree rows, which levels a dragged row may take, and
 * how the row list changes when it is dropped. A row is a string whose first five characters give
 * state, level, class, kind and sub; characters 2 to 9 form its code, and tab-separated fields
 * follow. For a drop, DownMaxLevelOf limits the depth by the dragged subtree, GetDropLevels
 * combines that with the neighbouring rows, and MoveTreeRows edits the list. The remaining
 * functions turn pixel positions and widths into levels, lengths and rectangles.
 */
#include "viewers/BaseViewRules.h"

#include <algorithm>
#include <cmath>

#include "controls/TStringListEs.h"
#include "data/CatalogueTree.h"
#include "data/CatalogueTrees.h"
#include "data/Periods.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/ViewerPictures.h"

namespace {

// Out of range yields a null character, which matches no class or kind literal and sorts below
// level '1', so a short row fails the tests instead of reading past its end.
QChar At(const QString& s, int i) { return i >= 0 && i < s.size() ? s[i] : QChar(); }
QChar StateOf(const QString& r) { return At(r, 0); }
QChar LevelOf(const QString& r) { return At(r, 1); }
QChar ClassOf(const QString& r) { return At(r, 2); }
QChar KindOf(const QString& r) { return At(r, 3); }
QChar SubOf(const QString& r) { return At(r, 4); }
bool In(QChar c, const char* set) {
  for (const char* p = set; *p; ++p)
    if (c == QLatin1Char(*p)) return true;
  return false;
}
bool AccountClass(QChar c) { return In(c, "0124"); }
QChar Plus(QChar c, int n) { return QChar(char16_t(c.unicode() + n)); }

}  // namespace

// The refusals come first on purpose: a class 1 row of kind F with sub 4 is turned down here,
// although the folder test further down would accept it.
bool IsSelectableNameRow(const QString& Row) {
  const QChar k = KindOf(Row), s = SubOf(Row), c = ClassOf(Row);
  if (k == u'H' || s == u'4') return false;
  if (k == u'A' && (s == u'0' || s == u'5')) return true;
  if ((k == u'F' || k == u'I') && (c == u'1' || c == u'2')) return true;
  if (k == u'A' && (c == u'4' || c == u'9')) return true;
  return k == u'N';
}

bool IsCellSelectableFor(const QString& Row, bool AccountSide, const TViewCellPlace& Place, TDateTime SystemStart) {
  // Ten characters cover the state, the level and the eight-character code.
  if (Row.size() < 10) return false;
  const QChar c = ClassOf(Row), k = KindOf(Row);
  if (c == u'0' || c == u'5' || k == u'N') return false;
  if ((c == u'4' || c == u'9') && k == u'H') return false;
  if ((c == u'1' || c == u'2') && StateOf(Row) == u'.' && (k == u'F' || k == u'I')) return false;
  switch (Place.Part) {
    case TViewCellPlace::pPeriod: {
      // PeriodEnd is compared with <=, so a period ending exactly on the start date is refused. On
      // the account side the row's own start date in field 6, when present, sets a second limit.
      if (Place.PeriodEnd <= SystemStart) return false;
      if (AccountSide && AccountClass(c)) {
        const QString start = GetTabField(Row, 6);
        if (!start.isEmpty() && Place.PeriodEnd <= ParseDate(start, QStringLiteral("yyyy/mm/dd"))) return false;
      }
      return true;
    }
    case TViewCellPlace::pSummary:
      if (Place.Kind == 0 || Place.Kind == 1) return true;
      if (Place.Kind == 2) return !AccountSide && !In(c, "01245M");
      return false;
    default:
      return true;
  }
}

// Describes the detail view to open for a cell: the codes to include, the date range and the unit.
// Dates must hold at least two entries, since the last column is clamped between 1 and the size
// less one.
TObjRec SelectObjRecFor(const QString& Row, bool AccountSide, const TViewCellPlace& Place, TDispUnit Unit,
                        std::span<const TDateTime> Dates, int ColSize) {
  TObjRec rec;
  rec.Code = Row.left(10);
  const QString code = Row.mid(2, 8);
  const TStringListEs* list = AccountSide || AccountClass(ClassOf(Row)) ? AccountList : CategoryList;
  if (list != nullptr) rec.KeyNoStr = GetCalcMembers(*list, code);
  // Without a list or calculated members, the row stands for its own code alone.
  if (rec.KeyNoStr.isEmpty()) rec.KeyNoStr = code;
  const int last = std::clamp(ColSize, 1, int(Dates.size()) - 1);
  // Period k runs from Dates[k-1] to Dates[k], so period 1 uses the first two dates. Months and
  // weeks open by day and years by month, while quarters and half years keep their unit.
  if (Place.Part == TViewCellPlace::pPeriod && Place.Period >= 1 && Place.Period <= last) {
    rec.Date1 = Dates[std::size_t(Place.Period - 1)];
    rec.Date2 = Dates[std::size_t(Place.Period)];
    switch (Unit) {
      case duMonthly:
      case duWeekly: rec.DispUnit = duDaily; break;
      case duYearly: rec.DispUnit = duMonthly; break;
      case duQuarter: rec.DispUnit = duQuarter; break;
      case duHalfYear: rec.DispUnit = duHalfYear; break;
      default: rec.DispUnit = duYearly; break;
    }
    return rec;
  }
  // Weekly columns need not line up with a month, so these two summary kinds take the monthly
  // period derived from the first date instead of the displayed range.
  if (Place.Part == TViewCellPlace::pSummary && (Place.Kind == 1 || Place.Kind == 2) && Unit == duWeekly) {
    rec.Date1 = GetPeriodDate(duMonthly, 0, Dates[0]);
    rec.Date2 = GetPeriodDate(duMonthly, 1, Dates[0]);
    rec.DispUnit = duMonthly;
    return rec;
  }
  rec.Date1 = Dates[0];
  rec.Date2 = Dates[std::size_t(last)];
  rec.DispUnit = Unit == duMonthly || Unit == duWeekly || Unit == duYearly ? Unit : duAllYear;
  return rec;
}

// Finds the deepest level the row may be dropped at so that its lowest descendant still fits in
// one digit. A level '2' row with descendants down to '4' returns '7', which puts the deepest at
// '9'. Rows without a '+' or '-' state have nothing below them to fit and return '9'.
QChar DownMaxLevelOf(const QStringList& List, int Index) {
  if (Index < 0 || Index >= List.size()) return u'9';
  const QString& row = List[Index];
  if (StateOf(row) != u'+' && StateOf(row) != u'-') return u'9';
  const QChar level = LevelOf(row);
  QChar deepest = level;
  for (int i = Index + 1; i < List.size(); ++i) {
    const QString& r = List[i];
    if (LevelOf(r) <= level || ClassOf(r) != ClassOf(row)) break;
    deepest = std::max(deepest, LevelOf(r));
  }
  return Plus(QChar(u'9'), -(deepest.unicode() - level.unicode()));
}

// Works out the range of levels allowed for row D between A above and B below. Lmin starts at B's
// level, because a shallower drop would make B a child of the dropped row. Lmax depends on the
// class and kind of D and on what A can hold. Ok needs Lmax >= Lmin, so a level '1' row cannot go
// above a level '2' row.
TDropLevels GetDropLevels(const QStringList& List, int D, int A, int B, QChar DownMaxLevel) {
  TDropLevels out;
  if (D < 0 || D >= List.size() || A < 0 || A >= List.size()) return out;
  const QString& d = List[D];
  const QString& a = List[A];
  const QChar dLevel = LevelOf(d), aLevel = LevelOf(a);
  const bool belowLast = B >= List.size();
  QChar lmin = belowLast ? QChar(u'1') : LevelOf(List[B]);
  if (dLevel > u'1') {
    const bool besideD = B == D || A == D;
    if (besideD && aLevel < lmin) {
      // The dragged row may rise to A's level in place unless a sibling follows the row below.
      int next = belowLast ? int(List.size()) : FindLevelEnd(List, lmin, B + 1);
      const bool siblingFollows = next < List.size() && LevelOf(List[next]) == lmin;
      if (!siblingFollows) lmin = aLevel;
    }
    // Level '1' is kept for rows that already have it.
    lmin = std::max(lmin, QChar(u'2'));
  }
  // Pa: the row that holds A's children.
  int pa = A;
  if (StateOf(a) != u'+' && StateOf(a) != u'-') GetParentIndex(List, u'2', pa);
  const QString& p = List[pa];

  const QChar dc = ClassOf(d), dk = KindOf(d), ds = SubOf(d);
  QChar lmax;
  bool none = false;
  if (dLevel == u'1') {
    lmax = u'1';
  } else if (ClassOf(a) != dc || KindOf(a) == u'N' || dk == u'N') {
    // Rows stay within their class, and kind N rows neither move nor serve as the row above.
    none = true;
  } else if (dc == u'4' || dc == u'M') {
    lmax = u'2';
  } else if ((dc == u'1' || dc == u'2') && (ds == u'4' || ds == u'5' || dk == u'I')) {
    QString rRow, invCode;
    int rIndex = -1;
    FindInvestAccRow(a.mid(2, 8), rRow, rIndex, invCode);
    const bool invest = rIndex >= 0 && GetTabField(rRow, 4) == QLatin1String("13");
    bool same = true;
    if (!(dk == u'I' && StateOf(d) == u'.')) {
      QString dInv;
      GetInvestAccNo(d.mid(2, 8), dInv);
      same = invest && dInv == rRow.mid(2, 8);
    }
    if (!invest || !same) {
      none = true;
    } else {
      // At least one level below the account row keeps the dropped row inside that account; sub 4
      // rows sit exactly there.
      lmin = std::max(lmin, Plus(LevelOf(rRow), 1));
      if (ds == u'4') lmax = Plus(LevelOf(rRow), 1);
      else lmax = (SubOf(a) == u'4' || SubOf(a) == u'5') ? aLevel : Plus(aLevel, 1);
    }
  } else if (dc == u'1' || dc == u'2') {
    QString rRow, invCode;
    int rIndex = -1;
    FindInvestAccRow(a.mid(2, 8), rRow, rIndex, invCode);
    // Capping at the account row's own level stops other rows from being nested inside such an
    // account.
    if (rIndex >= 0 && GetTabField(rRow, 4) == QLatin1String("13")) lmax = LevelOf(rRow);
    else if (KindOf(a) == u'A' && SubOf(a) == u'0') lmax = aLevel;
    else lmax = Plus(aLevel, 1);
  } else if ((dc == u'6' || dc == u'7') && dk == u'F') {
    lmax = u'2';
  } else if ((dc == u'6' || dc == u'7') && dk == u'A' && ds == u'8') {
    lmin = std::max(lmin, QChar(u'3'));
    const auto folder8 = [](const QString& r) { return KindOf(r) == u'F' && SubOf(r) == u'8'; };
    if (folder8(a) || folder8(p)) lmax = u'3';
    else none = true;
  } else if ((dc == u'6' || dc == u'7') && dk == u'A' && ds == u'9') {
    // Only rows with '9' as sixth character are tied to a sub 9 folder; other sub 9 rows may also
    // go elsewhere.
    const bool nine = At(d, 5) == u'9';
    if (nine) lmin = std::max(lmin, QChar(u'3'));
    const auto folder9 = [](const QString& r) { return KindOf(r) == u'F' && SubOf(r) == u'9'; };
    if (folder9(a) || folder9(p)) lmax = u'3';
    else if (nine) none = true;
    else if (KindOf(a) == u'A' && SubOf(a) == u'9') lmax = aLevel;
    else lmax = Plus(aLevel, 1);
  } else if (dc == u'6' || dc == u'7') {
    // Sub 8 and sub 9 rows take no children here, so the dropped row can only be their sibling.
    lmax = KindOf(a) == u'A' && (SubOf(a) == u'8' || SubOf(a) == u'9') ? aLevel : Plus(aLevel, 1);
  } else if (dc == u'9') {
    if (dk == u'S' && StateOf(d) == u'.') {
      lmin = std::max(lmin, QChar(u'3'));
      if (KindOf(p) == u'S' && SubOf(p) == ds) lmax = u'3';
      else none = true;
    } else {
      lmax = u'2';
    }
  } else {
    lmax = Plus(aLevel, 1);
  }
  if (none) return out;
  // Applied last so that no class rule can push the dragged subtree past level '9'.
  lmax = std::min(lmax, DownMaxLevel);
  out.Lmin = lmin;
  out.Lmax = lmax;
  out.Ok = lmax >= lmin;
  return out;
}

// Levels are two characters apart: with CharWidth 8, X 8 gives '1', 24 gives '2' and 40 gives '3'.
// Anything further left stays at '1'.
QChar DropLevelAt(int X, int CharWidth) {
  if (CharWidth <= 0) return u'1';
  const int n = int(std::lround(double(X - CharWidth) / double(2 * CharWidth)));
  return QChar(char16_t(u'1' + std::max(n, 0)));
}

// Results fall on the level centres used by DropLevelAt: with CharWidth 8, X from 8 to 23 gives 8
// and from 24 to 39 gives 24.
int SnapDropX(int X, int CharWidth) {
  if (CharWidth <= 0) return X;
  const int n = int(std::lround(double(X) / double(2 * CharWidth)));
  return n * 2 * CharWidth - CharWidth;
}

// Adding half a character rounds to the nearest length after 6 pixels are taken off: width 76 at
// CharWidth 7 gives 73 / 7 = 10.
int FldLengthForWidth(int Width, int CharWidth) {
  if (CharWidth <= 0) return 5;
  return std::clamp((Width + CharWidth / 2 - 6) / CharWidth, 5, 15);
}

// Odd sizes round up to the next even tag, so 7 gives 8; 19 to 99 share tag 20, and larger sizes
// give -1.
int AccLenItemTag(int BaseNameSize) {
  if (BaseNameSize <= 4) return 4;
  if (BaseNameSize >= 19) return BaseNameSize <= 99 ? 20 : -1;
  return BaseNameSize % 2 == 0 ? BaseNameSize : BaseNameSize + 1;
}

// 8 and 12 have no tag of their own and map to 9 and 13; lengths above 15 give -1.
int FldLenItemTag(int FldLength) {
  if (FldLength <= 5) return 5;
  if (FldLength == 8) return 9;
  if (FldLength == 12) return 13;
  return FldLength <= 15 ? FldLength : -1;
}

// True when a column kind is skipped between the two given. Kind 1 counts only in weekly display,
// so PrevKind 0 and Kind 2 give false otherwise.
bool HasOpenArrow(int Kind, int PrevKind, bool Weekly) {
  for (int j = PrevKind + 1; j < Kind; ++j)
    if (j != 1 || Weekly) return true;
  return false;
}

QRect TotalArrowRect(const TRect& Cell, bool Open) {
  const QSize size = TotalArrowPicture(Open).size();
  const int top = (Cell.Top + Cell.Bottom - size.height()) / 2;
  const int left = Open ? Cell.Left + 2 : Cell.Right - 2 - size.width();
  return QRect(QPoint(left, top), size);
}

// The mark is a strip along the bottom, a third of a character high and clipped to the box; a
// column wholly outside gives an empty rectangle.
QRect DateColumnMarkRect(int ColLeft, int ColWidth, int CharHeight, int BoxWidth, int BoxHeight) {
  const int height = CharHeight / 3;
  const int left = std::max(ColLeft + 1, 0);
  const int right = std::min(ColLeft + ColWidth, BoxWidth - 1);
  if (height <= 0 || right <= left) return QRect();
  return QRect(left, BoxHeight - height, right - left, height);
}

namespace {

QString WithLevel(const QString& row, QChar level) {
  QString r = row;
  if (r.size() > 1) r[1] = level;
  return r;
}

// Pads to two fields first, so a row without a name can still receive one. Index 1 here is field 2
// for GetTabField.
QString WithName(const QString& row, const QString& name) {
  QStringList f = row.split(u'\t');
  if (f.size() < 2) f.resize(2);
  f[1] = name;
  return f.join(u'\t');
}

}  // namespace

// Moves the subtree at Index1 so that it starts before Index2, which counts rows as they were
// before removal and may equal the list size. Returns the subtree's new index, or -1 with the list
// untouched. Only category lists split the new parent or dissolve the old one.
int MoveTreeRows(QStringList& List, int Index1, QChar Level1, int Index2, QChar Level2, bool Categories,
                 const std::function<bool(const QString& Code)>& HasData,
                 const std::function<QString(const QString& FixKey)>& NewKey) {
  const int count = int(List.size());
  if (Index1 < 0 || Index1 >= count || Index2 < 0 || Index2 > count) return -1;
  const int end = FindLevelEnd(List, Level1, Index1 + 1);
  // A row never lands inside its own subtree (whatever the level: removing the subtree first
  // would put it elsewhere than the user pointed), nor deeper just below it, where it would be a
  // child of itself or of its own last descendant.
  if (Index2 > Index1 && (Index2 < end || (Index2 == end && Level2 > Level1))) return -1;
  // J follows the old parent through the edits below, for the check at the end; -1 means there was
  // none.
  int J = Index1;
  GetParentIndex(List, u'1', J);
  if (J == Index1) J = -1;

  // Category list: a leaf with lines that becomes a parent is split.
  int N = -1;
  bool split = false;
  if (Categories) {
    // The nearest shallower row above the target becomes the new parent.
    for (int i = Index2 - 1; i >= 0; --i)
      if (LevelOf(List[i]) < Level2) {
        N = i;
        break;
      }
    if (N >= 0 && N != J && N != Index1 && StateOf(List[N]) == u'.' && HasData && HasData(List[N].mid(2, 8))) split = true;
  }

  QStringList moved;
  for (int i = Index1; i < end; ++i) moved << List[i];
  const int n = int(moved.size());
  List.erase(List.begin() + Index1, List.begin() + end);
  // Removing n rows shifts whatever lay below them, so the target and the new parent are corrected
  // before inserting.
  if (Index1 < Index2) Index2 -= n;
  if (N > Index1) N -= n;
  for (int i = 0; i < n; ++i) {
    // The whole subtree shifts by the same amount: moving '2' to '3' turns levels 2, 3 into 3, 4.
    const int level = Level2.unicode() + (LevelOf(moved[i]).unicode() - Level1.unicode());
    List.insert(Index2 + i, WithLevel(moved[i], QChar(char16_t(level))));
  }
  if (J >= Index2) J += n;
  int result = Index2;

  if (split && N >= 0 && N < Index2) {
    // The old category (which holds the lines) becomes the last child "その他の" + name of a
    // new folder that bears its name and takes its place.
    const QString old = List[N];
    const QString name = GetTabField(old, 2);
    // The folder needs its own key because the old row keeps its code, and with it its lines.
    const QString key = NewKey ? NewKey(QString(ClassOf(old)) + QStringLiteral("A0")) : old.mid(2, 8);
    const QString folder = QStringLiteral("-") + QChar(char16_t(Level2.unicode() - 1)) + key + u'\t' + name + u'\t';
    List.removeAt(N);
    --Index2;
    if (J > N) --J;
    // The folder fills the slot just vacated, so the index steps down and up cancel out.
    List.insert(N, folder);
    ++Index2;
    if (J >= N) ++J;
    List.insert(Index2 + n, WithName(WithLevel(old, Level2), QStringLiteral("その他の") + name));
    result = Index2;
  }

  if (Categories && J >= 0 && J < List.size()) {
    const QString parent = List[J];
    // Reverses a split: when the old parent's only remaining child is its "その他の" row, that child
    // takes back the parent's name and place. Only direct children are counted, not deeper rows.
    const QChar pl = LevelOf(parent);
    int children = 0;
    for (int i = J + 1; i < List.size() && LevelOf(List[i]) > pl; ++i)
      if (LevelOf(List[i]) == Plus(pl, 1)) ++children;
    if (children == 1 && J + 1 < List.size() &&
        GetTabField(List[J + 1], 2) == QStringLiteral("その他の") + GetTabField(parent, 2)) {
      // The end is found before any level changes, since the search depends on the child's level.
      const int childEnd = FindLevelEnd(List, LevelOf(List[J + 1]), J + 2);
      for (int i = J + 1; i < childEnd; ++i) List[i] = WithLevel(List[i], Plus(LevelOf(List[i]), -1));
      List[J + 1] = WithName(List[J + 1], GetTabField(parent, 2));
      List.removeAt(J);
      if (result >= J) --result;
    }
  }
  return result;
}
