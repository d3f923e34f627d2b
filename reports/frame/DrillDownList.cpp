/*
 * Fits the program's drill-down list to report lines by handing it a set of callbacks.
 * ViewPopScope creates the list with the callbacks of ReportPopCalls; a click then goes through
 * ViewPopShowAtCell, and the list calls back for its lines, cell rules and titles. DrillIsMLine
 * and DrillColumnKind are shared state read when a callback runs, so they must describe the
 * clicked cell before the list asks.
 */
#include "reports/frame/DrillDownList.h"

#include <QPoint>

#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "platform/DrawGrid.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportEntryRules.h"
#include "reports/frame/LedgerGrouping.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"

namespace nk::repo {

TViewPopForm* ViewPopForm = nullptr;

namespace {

// Outside the string this gives a null character, so a short code simply matches no class.
QChar At(const QString& s, int i) { return i >= 0 && i < s.size() ? s[i] : QChar(); }

// Field 3 of the currency's row (its symbol); "?" for a currency not in the list.
QString SymbolOf(const QString& MType) {
  if (MTypeList == nullptr) return QStringLiteral("?");
  const int i = MTypeList->IndexOfKey(MType);
  return i < 0 ? QStringLiteral("?") : GetTabField((*MTypeList)[i], 3);
}

// The currency of the brand held by a brand-holding account (empty for other accounts).
QString BrandMTypeOf(const QString& Code8) {
  if (!IsBrandCode(Code8) || AccountList == nullptr) return {};
  const QString brand = AccountList->FieldOfKey(Code8, 3);
  if (brand.isEmpty()) return {};
  QString mtype;
  GetBrandMType(brand, mtype);
  return mtype;
}

Integer ReadLines(const ReportCall& Request, const ReportWork& Work, QWidget* Caller, TActualMode Mode, TFileGrid* Grid,
                  const TObjRec& ObjRec, int NotesMode) {
  if (DataForm == nullptr) return 0;
  // Any mode but amActual reads budget lines, which need neither the request nor the key lists.
  if (Mode == amActual) return DataForm->ActualRead(Caller, Request, Work, rtPop, Grid, ObjRec, NotesMode);
  return DataForm->BudgetRead(Caller, rtPop, Grid, ObjRec, NotesMode);
}

TPopCellRules LineRules(const ReportCall& Request, const TObjRec& ObjRec, TActualMode Mode) {
  TPopCellRules r;
  r.Code = ObjRec.Code;
  r.Journal = Mode == amActual;
  r.WholeDates = !r.Journal || ObjRec.DispUnit == duAllYear;
  r.AccNameMode = 1;  // an investment account's name alone
  r.OwnUnsigned = true;
  // Skips the two characters in front of the eight-character account code; ".31A000001" would give
  // "1A000001".
  const QString code8 = ObjRec.Code.mid(2, 8);
  QString mtype;
  // GetCurrencyMode runs just for a brand row of the journal. For other lines mtype is still empty
  // when it reaches GetAccDecimals.
  r.Quantities = r.Journal && IsBrandRow(ObjRec.Code) && GetCurrencyMode(Request, code8, mtype) == 1;
  GetAccDecimals(code8, r.MinDec, r.MaxDec, mtype);
  // The order of the two overrides matters, as the later one wins. With a brand currency of 2
  // decimals and a base currency of 0, a line that is not in the account's own currency ends with
  // 0.
  if (LedgerGroupingOf(Request.Kind) == LedgerGrouping::AccountTotals) {
    const QString brandMType = BrandMTypeOf(code8);
    if (!brandMType.isEmpty() && !IsBaseMType(brandMType)) r.MinDec = r.MaxDec = GetMTypeDecimals(brandMType);
    if (!DrillIsMLine) r.MinDec = r.MaxDec = BaseMTypeDecimals;
  }
  return r;
}

QStringList LineTitles(const ReportCall& Request, const TObjRec& ObjRec, TActualMode Mode) {
  const bool journal = Mode == amActual;
  const QString code8 = ObjRec.Code.mid(2, 8);
  const QChar cls = At(ObjRec.Code, 2);
  const bool brand = (cls == u'1' || cls == u'2') && IsBrandRow(ObjRec.Code);
  QString accSymbol, brandSymbol;
  // At most one of the two symbols gets filled, because this branch excludes brand rows and the
  // next requires one. Both stay empty for the base currency, which the titles show without a
  // symbol.
  if (journal && (cls == u'1' || cls == u'2') && !brand) {
    const QString mtype = GetAccMType(code8);
    if (!IsBaseMType(mtype)) accSymbol = SymbolOf(mtype);
  }
  if (brand) {
    const QString mtype = BrandMTypeOf(code8);
    if (!mtype.isEmpty() && !IsBaseMType(mtype)) brandSymbol = SymbolOf(mtype);
  }
  return RepoPopTitles(ObjRec.Code, journal, brand, accSymbol, LedgerGroupingOf(Request.Kind) == LedgerGrouping::AccountTotals,
                       DrillIsMLine, DrillColumnKind, brandSymbol);
}

}  // namespace

QStringList RepoPopTitles(const QString& Code, bool Journal, bool Brand, const QString& AccSymbol, bool AccountTotals,
                          bool MLine, int ColumnKind, const QString& BrandSymbol) {
  // The replacements below write to indexes 4 and 5, so PopTitles has to return at least six
  // titles for a journal line.
  QStringList titles = PopTitles(Code, Journal, Brand, AccSymbol);
  if (!Journal || !AccountTotals) return titles;
  // Amounts here are in the base currency, so the titles carry no symbol.
  if (!MLine) {
    titles[4] = QStringLiteral("金 額");
    titles[5] = ColumnKind == 3 ? QStringLiteral("残 高") : QStringLiteral("合 計");
  } else if (ColumnKind < 3) {
    // Increase, decrease and valuation columns end in a total: a symbol "$" gives "合計<$>". The
    // amount title stays as PopTitles made it.
    titles[5] = AccSymbol.isEmpty() ? QStringLiteral("合 計") : QStringLiteral("合計<") + AccSymbol + u'>';
  } else if (Brand && !BrandSymbol.isEmpty()) {
    // Reached for the closing balance of a brand held in another currency; a balance without a
    // brand symbol keeps both titles.
    titles[4] = QStringLiteral("金額<") + BrandSymbol + u'>';
    titles[5] = QStringLiteral("残高<") + BrandSymbol + u'>';
  }
  return titles;
}

TViewPopReportCalls ReportPopCalls(const ReportCall& Request, const ReportWork& Work) {
  TViewPopReportCalls calls;
  calls.MakeGrid = [](QWidget* Parent) { return CreateReportGrid(Parent); };
  // Request is copied into the callback, while Work is held by reference so that a read sees key
  // lists filled after this call.
  calls.Read = [Request, &Work](QWidget* Caller, TActualMode Mode, TFileGrid* Grid, const TObjRec& ObjRec,
                                int NotesMode) {
    return ReadLines(Request, Work, Caller, Mode, Grid, ObjRec, NotesMode);
  };
  calls.Rules = [Request](const TObjRec& ObjRec, TActualMode Mode) { return LineRules(Request, ObjRec, Mode); };
  calls.Titles = [Request](const TObjRec& ObjRec, TActualMode Mode) { return LineTitles(Request, ObjRec, Mode); };
  calls.SettingChanged = [] { SettingsChanged = true; };
  return calls;
}

void ViewPopShowAtCell(QWidget* Form, TDrawGrid* Grid, int Col, int Row, TActualMode Mode, const TObjRec& ObjRec) {
  if (ViewPopForm == nullptr || Grid == nullptr) return;
  const TRect cell = Grid->CellRect(Col, Row);
  const QPoint left = Grid->viewport()->mapToGlobal(QPoint(cell.Left, cell.Bottom));
  const QPoint right = Grid->viewport()->mapToGlobal(QPoint(cell.Right, cell.Bottom));
  // QRect takes its bottom right corner inclusively, hence the two subtractions. A cell from x 100
  // to 180 with its lower edge at y 40 gives the corners (100,40) and (179,39), which is width 80
  // and height 0.
  ViewPopForm->ViewPopShow(Form, Mode, ObjRec, QRect(left, QPoint(right.x() - 1, left.y() - 1)), 10);
  ViewPopForm->update();
}

ViewPopScope::ViewPopScope(QWidget* Parent, const ReportCall& Request, const ReportWork& Work) {
  // Frees a list left from before, so that a single one exists; deleting null does nothing.
  delete ViewPopForm;
  ViewPopForm = new TViewPopForm(Parent, ReportPopCalls(Request, Work));
  // A list freed with its parent window leaves no dangling pointer.
  QObject::connect(ViewPopForm, &QObject::destroyed, [](QObject* Gone) {
    // The comparison keeps the end of an older list from clearing the pointer to a newer one. It
    // is made on QObject pointers because the derived part is already destroyed when the signal
    // comes.
    if (static_cast<QObject*>(ViewPopForm) == Gone) ViewPopForm = nullptr;
  });
}

ViewPopScope::~ViewPopScope() {
  // If the parent window has already freed the list, the handler above has set the pointer to null
  // and this delete has no effect.
  delete ViewPopForm;
  ViewPopForm = nullptr;
}

}  // namespace nk::repo
