/*
 * Builds a whole year's budget in a two-page dialog: the parameter page takes the year and the
 * method, the preview page lists the resulting lines. NextBtnClick checks the year, then fills
 * Grid either through BudgetDataCopy or through AverageGridMake and AverageRows. Grid is the only
 * carrier between the pages: its cells hold raw values, CellText turns them into display text, and
 * OKBtnClick stores those same raw rows. OK therefore depends on a preceding Next, and it repeats
 * the month checks before it deletes or writes anything.
 */
#include "entry/BudMake.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/FieldButtons.h"
#include "controls/ProgBar.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/Periods.h"
#include "data/RegisterRows.h"
#include "entry/FixSeries.h"
#include "platform/MessageDlg.h"
#include "store/BudgetMonths.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "platform/MessageDlg.h"
#include "store/TypeDef.h"

namespace nk {

namespace {

// Falls back to 8 pixels while CharWidth is not positive, so the column widths cannot collapse: 5
// * cw is then 40 instead of 0.
int Cw() { return CharWidth > 0 ? CharWidth : 8; }

}  // namespace

void SetBudgetPreviewColumns(TBulkGrid* grid, bool averaging) {
  const int cw = Cw();
  grid->SetColumns({5 * cw, 7 * cw + 6, averaging ? 33 * cw + 8 : 32 * cw + 6, 12 * cw + 6, 12 * cw + 6,
                    averaging ? 0 : 45 * cw + 6},
                   {QStringLiteral("No."), QStringLiteral("年 月"), QStringLiteral("カテゴリー"), QStringLiteral("収入金額"),
                    QStringLiteral("支出金額"), QStringLiteral("メ　モ")});
  grid->Align = {BulkAlign::Centre, BulkAlign::Centre, BulkAlign::Left, BulkAlign::Right, BulkAlign::Right, BulkAlign::Left};
  grid->AmountFont = {false, false, false, true, true, false};
  // Formats for display only; the raw cells stay as they are for BudgetGridWrite. The function
  // keeps a plain pointer to the grid, so it must not be used after that grid is gone.
  grid->CellText = [grid](int col, int row, const QString& cell) -> QString {
    switch (col) {
      case 2:
        return GetCatName(cell, QStringLiteral("/"));
      case 3:
      case 4: {
        // Both amount columns read the signed amount from cell 3, and the first digit of the
        // category code decides which of them shows it. A row with a code starting with 7 and
        // -5000 in cell 3 leaves the income column blank and shows 5000 as expense, because the
        // sign is turned.
        const QString code = grid->Cells(2, row);
        const long double amount = ParseFloat(grid->Cells(3, row));
        if (col == 3 && code.startsWith(u'6'))
          return FormatValue(static_cast<uint8_t>(BaseMTypeDecimals), 0, QStringLiteral("n"), amount, QString());
        if (col == 4 && code.startsWith(u'7'))
          return FormatValue(static_cast<uint8_t>(BaseMTypeDecimals), 0, QStringLiteral("n"), -amount, QString());
        return QString();
      }
      case 5:
        return GetSemicolonField(cell, 2);
      default:
        return cell;
    }
  };
}

// Walks catList and values in step: row r owns the twelve slots from r * 12 on, so values must
// have been made from this same list in this same order. Row 2, fourth month (i = 3) is slot 27.
// The return value is the number of lines, without the heading row.
int AverageRows(TBulkGrid* grid, const TStringListEs& catList, const std::vector<Currency>& values,
                TDateTime firstMonth, int mode1, int mode2) {
  int rows = 0;
  grid->SetRowCount(1);
  for (int r = 0; r < catList.Count(); ++r) {
    // Skipped rows still occupy their twelve slots, which is why the slot is computed from r and
    // not from a count of the rows used.
    if (!catList[r].startsWith(u'.')) continue;
    const QString code = catList.Key(r);
    for (int i = 0; i < 12; ++i) {
      const size_t at = static_cast<size_t>(r) * 12 + static_cast<size_t>(i);
      // A slot past the end of values counts as zero, so a short vector gives fewer lines instead
      // of an invalid read.
      const Currency a = at < values.size() ? BudMakeRound(values[at], mode1, mode2) : Currency();
      // The test comes after rounding: an average of 40 rounded to the nearest 100 becomes 0 and
      // gets no line.
      if (a == Currency()) continue;
      ++rows;
      // Row 0 is the heading, so line n needs n + 1 rows, and the grid has to grow before the
      // cells are set.
      grid->SetRowCount(rows + 1);
      // Months are counted on from firstMonth and may cross into the next calendar year: from
      // 2024/04, i = 9 gives 2025/01. The expense and memo cells stay empty; the amount goes into
      // cell 3 for both kinds of category.
      const QString cells[] = {QString::number(rows), FormatDateTime(u"yyyy/mm", IncMonth(firstMonth, i)), code,
                               CurrencyText(a), QString(), QString()};
      grid->SetRowCells(rows, cells, 6);
    }
  }
  return rows;
}

}  // namespace nk

namespace {

constexpr int kFormWidth = 620;
constexpr int kFormHeight = 380;
// The position in this list is the value passed to BudMakeRound and kept in the settings, so
// reordering the items would change the meaning of stored choices. The same holds for kMode2Items.
const QStringList kMode1Items = {QStringLiteral("１円未満"), QStringLiteral("１０円未満"), QStringLiteral("１００円未満"),
                                 QStringLiteral("１０００円未満")};
const QStringList kMode2Items = {QStringLiteral("四捨五入"), QStringLiteral("切り捨て"), QStringLiteral("切り上げ")};

// The register's refusal when a month of the fiscal year Y lies outside the budget months' range
// (a year past the calendar's end has no months at all: refused as late).
QString BudgetYearRefusal(int Y, const nk::BudgetYear& Year) {
  if (!Year.fits) return nk::BudgetMonthRefusal(Y < 1980 ? nk::BudgetMonthPlace::Early : nk::BudgetMonthPlace::Late);
  // An empty text means the month is accepted. The last month is looked at only when the first one
  // passes, so a year that merely starts in range is still refused.
  const QString first = nk::BudgetMonthRefusal(Year.firstMonth);
  return first.isEmpty() ? nk::BudgetMonthRefusal(Year.lastMonth) : first;
}

TComboEs* MakeCombo(QWidget* parent, const QStringList& items, int x, int y, int w) {
  auto* c = new TComboEs(parent);
  c->setGeometry(x, y, w, 22);
  c->SetMenuItems(items);
  c->SetItemIndex(0);
  return c;
}

}  // namespace

TBudMakeForm::TBudMakeForm(QWidget* AOwner)
    : TBulkForm(AOwner, QStringLiteral("予算の自動作成"), QStringLiteral("h79"), kFormWidth, kFormHeight) {
  // Key() has to yield the eight-character category code inside each pick-list line; AverageRows,
  // CatSelStr and BudgetDataMake work from this list.
  CatList.KeyPos = 3;
  CatList.KeyLen = 8;
  QWidget* p = ParmPanel;
  int y = 16;
  nk::MakeLabel(p, QStringLiteral("予算を作成する年"), 20, y + 1);
  BudYearEdit = AddEdit(p, 150, y, 60, etDate, 7, nullptr, -1);
  BudYearEdit->SetDisplayFormat(QStringLiteral("yyyy"));
  y += 40;
  BudMakeTypeGroup = new TRadioGroupEs(p);
  BudMakeTypeGroup->setGeometry(20, y, 420, 76);
  BudMakeTypeGroup->SetCaption(QStringLiteral("作成方法"));
  BudMakeTypeGroup->SetItems({QStringLiteral("前年と同じ金額を予算にする"), QStringLiteral("前３年分の実績の平均を予算にする")});
  BudMakeTypeGroup->SetItemIndex(0);
  // The handler touches the rounding labels and combos made just below, so no item may be chosen
  // between here and their creation. The SetItemIndex above runs before the handler is attached.
  BudMakeTypeGroup->OnClick = [this](QObject*) { BudMakeTypeGroupClick(); };
  y += 92;
  Mode1Label = nk::MakeLabel(p, QStringLiteral("予算額の端数処理"), 40, y + 1);
  Mode1Group = MakeCombo(p, kMode1Items, 160, y, 120);
  Mode2Label = nk::MakeLabel(p, QStringLiteral("を"), 286, y + 1);
  Mode2Group = MakeCombo(p, kMode2Items, 306, y, 100);
  nk::SetBudgetPreviewColumns(Grid, false);
}

void TBudMakeForm::showEvent(QShowEvent* event) {
  TBulkForm::showEvent(event);
  // FormShow resets the input, so it runs for the first showing only; a later show event keeps
  // what the user entered.
  if (!Shown) {
    Shown = true;
    FormShow();
  }
}

QWidget* TBudMakeForm::FirstField() const { return BudYearEdit; }

void TBudMakeForm::FormShow() {
  setEnabled(false);
  ShowParmPage();
  MakeCatPickList(CatList, 1, u'9');
  BudYearEdit->setText(nk::FormatDateTime(u"yyyy", GetPeriodDate(duYearly, 0, nk::Today())));
  BudMakeTypeGroup->SetItemIndex(0);
  const QString file = nk::WorkSettingsFile();
  // A stored value outside the menu is pulled to the nearest item, so 9 selects item 3 here and
  // item 2 in the direction combo.
  Mode1Group->SetItemIndex(std::clamp(IniReadInteger(file, QStringLiteral("SYSTEM"), QStringLiteral("BudMakeMode1"), 2), 0, 3));
  Mode2Group->SetItemIndex(std::clamp(IniReadInteger(file, QStringLiteral("SYSTEM"), QStringLiteral("BudMakeMode2"), 0), 0, 2));
  BudMakeTypeGroupClick();
  // The form must be enabled again before the focus is set, since Qt gives no focus to a disabled
  // widget.
  setEnabled(true);
  BudYearEdit->setFocus();
}

void TBudMakeForm::BudMakeTypeGroupClick() {
  const bool averaging = BudMakeTypeGroup->ItemIndex() == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{Mode1Label, Mode1Group, Mode2Label, Mode2Group}) w->setEnabled(averaging);
}

// Joins the key of every line in CatList with semicolons, headings included; an empty list gives
// an empty string.
QString TBudMakeForm::CatSelStr() const {
  QStringList codes;
  for (int i = 0; i < CatList.Count(); ++i) codes << CatList.Key(i);
  return codes.join(u';');
}

// Fetches the averages and turns them into preview rows. The rounding is applied here, with the
// combos as they stand at Next, so the preview already holds the final amounts. With no data the
// grid is cut back to its heading and 0 is returned, which NextBtnClick reports.
int TBudMakeForm::AverageGridMake(const QString& Sel) {
  const nk::BudgetYear year = nk::BudgetTargetYear(ParseInt(BudYearEdit->text()));
  std::vector<Currency> values;
  if (DataForm == nullptr || DataForm->BudgetDataMake(CatList, year.anchor, Sel, values) == 0) {
    Grid->SetRowCount(1);
    return 0;
  }
  return nk::AverageRows(Grid, CatList, values, GetPeriodDate(duYearly, 0, year.anchor), Mode1Group->ItemIndex(),
                         Mode2Group->ItemIndex());
}

void TBudMakeForm::NextBtnClick() {
  // An empty field counts as 0 and so gets the same request for a year as any entry up to and
  // including 1980.
  const int y = BudYearEdit->text().trimmed().isEmpty() ? 0 : ParseInt(BudYearEdit->text());
  if (y <= 1980) {
    ShowInfoMessage(QStringLiteral("予算を作成する年を入力してください。"));
    BudYearEdit->setFocus();
    return;
  }
  const nk::BudgetYear year = nk::BudgetTargetYear(y);
  // A year whose months run past the budget's last month is refused in the register's words:
  // its lines could not be stored.
  const QString outside = BudgetYearRefusal(y, year);
  if (!outside.isEmpty()) {
    ShowInfoMessage(outside);
    BudYearEdit->setFocus();
    return;
  }
  const bool averaging = BudMakeTypeGroup->ItemIndex() == 1;
  // Set again on each Next, because the user may have gone back and switched the method, which
  // changes the column widths.
  nk::SetBudgetPreviewColumns(Grid, averaging);
  int rows = 0;
  if (averaging) {
    rows = AverageGridMake(CatSelStr());
  } else if (DataForm != nullptr) {
    // Offset -1 from the target year's anchor gives the start of the year before; twelve months
    // are copied from there onto the months from year.firstMonth.
    const QString source = nk::FormatDateTime(u"yyyy/mm", GetPeriodDate(duYearly, -1, year.anchor));
    rows = DataForm->BudgetDataCopy(Grid, source, year.firstMonth, 12, CatSelStr());
  }
  if (rows <= 0) {
    Grid->SetRowCount(1);
    ShowInfoMessage(QStringLiteral("作成する予算データはありません。"));
    return;
  }
  Grid->SetFixedRows(1);
  ShowPreviewPage();
}

// Checks every row, asks before overwriting, deletes the old year and then writes the grid rows.
// Each early exit after SetWorking(true) must call SetWorking(false), and it leaves the dialog
// open with its preview.
void TBudMakeForm::OKBtnClick() {
  if (DataForm == nullptr) return;
  SetWorking(true);
  // Saved before the checks, so the rounding choice is kept even when the user then declines to
  // overwrite.
  if (BudMakeTypeGroup->ItemIndex() == 1) {
    const QString file = nk::WorkSettingsFile();
    IniWriteInteger(file, QStringLiteral("SYSTEM"), QStringLiteral("BudMakeMode1"), Mode1Group->ItemIndex());
    IniWriteInteger(file, QStringLiteral("SYSTEM"), QStringLiteral("BudMakeMode2"), Mode2Group->ItemIndex());
  }
  const nk::BudgetYear year = nk::BudgetTargetYear(ParseInt(BudYearEdit->text()));
  // Every row must be storable before the year's budget is replaced: nothing is deleted for a
  // budget that could be stored only in part.
  const int rows = Grid->RowCount() - 1;
  QString outside = BudgetYearRefusal(ParseInt(BudYearEdit->text()), year);
  // Stops at the first row with a refusal, so the message concerns that row. A month the data
  // module cannot hold is reported as too late.
  for (int r = 1; outside.isEmpty() && r <= rows; ++r) {
    const QString month = Grid->Cells(1, r);
    if (!TDataForm::BudgetMonthFits(month)) outside = nk::BudgetMonthRefusal(nk::BudgetMonthPlace::Late);
    else outside = nk::BudgetMonthRefusal(month);
  }
  if (!outside.isEmpty()) {
    ShowInfoMessage(outside);
    SetWorking(false);
    return;
  }
  DataForm->BudgetTable->CreateIndex();
  // The check and the deletion get the same two months, so the user is asked about the very range
  // that is then removed.
  if (DataForm->BudgetExist(year.firstMonth, year.nextMonth)) {
    const QString text = QStringLiteral("指定年度に登録されてる予算データがあります。\r上書きしてもいいですか？");
    if (MessageDlg(text, mtWarning, mbOKCancel) != mrOk) {
      SetWorking(false);
      return;
    }
    DataForm->BudgetDelete(year.firstMonth, year.nextMonth);
  }
  ProgBarOpen(this, QStringLiteral("予算データを登録しています。"), rows, 1, false);
  for (int r = 1; r <= rows; ++r) {
    ProgBarStep(Grid->Cells(1, r), 1, false);
    DataForm->BudgetGridWrite(Grid, r);
  }
  ProgBarClose();
  QApplication::processEvents();
  SetWorking(false);
  accept();
}

// The result is taken before the form is deleted. Without the delete, each call would leave a form
// behind until its parent window goes.
int ExecuteBudMake() {
  auto* form = new TBudMakeForm(QApplication::activeWindow());
  const int result = form->exec() == QDialog::Accepted ? mrOk : mrCancel;
  delete form;
  QApplication::processEvents();
  return result;
}
