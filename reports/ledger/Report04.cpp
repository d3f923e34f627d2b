/*
 * Runs the category detail window: the page entry picked by PageIndex is turned into rows, the
 * rows are painted cell by cell, and the file output is handed to the report04 functions.
 * MakePageData has to run before DrawDetail, since it fills ValueList and PageKeyType, which the
 * drawing and the column titles then use. The page-break box steers the caption, the reading of a
 * page and the rules between lines. A click on it rebuilds the pages from the first one.
 */
#include "reports/ledger/Report04.h"

#include "controls/CompoEsControls.h"
#include "data/CatalogueNames.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/DetailDrawing.h"
#include "reports/ledger/Report04File.h"
#include "reports/ledger/OptionBar.h"
#include "store/Funcs.h"

namespace nk::repo {
namespace {

constexpr int kCheckWidth04 = 140;  // "カテゴリー別に改ページ"

// Marker values found in ActNo in place of a journal line's number; they pick the heading and
// total branches in DrawDetail.
const QString kHeading04 = QStringLiteral("SYSLINE0");
const QString kTotal04 = QStringLiteral("TOTLINE0");

}  // namespace

TReport04Form::TReport04Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent)
    : TReportForm(Request, Work, parent) {
  setObjectName(QStringLiteral("Report04Form"));
  PageCheckBox = AddOptionCheckBox(QStringLiteral("カテゴリー別に改ページ"), kCheckWidth04, kLedgerOptionX);
  PageCheckBox->setChecked(true);
  PageCheckBox->setFocusPolicy(Qt::NoFocus);
  connect(PageCheckBox, &QCheckBox::clicked, this, [this] { PageCheckBoxClick(); });
  PlaceLedgerBevel1(Bevel1);
  ShowBevel2After(PageCheckBox, 3);

  SelectGroupLabel = MakeSelectGroupLabel(18);
  LayoutSelectGroupLabel(SelectGroupLabel, Request.SelectGroup);
}

// Follows two links: field 1 of the page entry is an index into KeyList, and field 1 of that key
// line is the category code. With a page per category the caption is the category's name,
// otherwise only its class. An index out of range gives an empty caption.
QString TReport04Form::GetTypeCaption() {
  if (PageIndex < 0 || PageIndex >= PageList.size()) return QString();
  const int k = ParseInt(GetSemicolonField(PageList[PageIndex], 1));
  if (k < 0 || k >= Work.KeyList.size()) return QString();
  const QString code = GetTabField(Work.KeyList[k], 1);
  return PageCheckBox->isChecked() ? GetCatName(code, QStringLiteral("/")) : GroupCaption(code);
}

void TReport04Form::MakePageData(TDrawGrid* Grid) {
  ValueList.clear();
  // ValueList was cleared first, so without a data form or a valid page the grid gets 0 rows.
  // PageKeyType is an output here and otherwise keeps its last value.
  if (DataForm != nullptr && PageIndex >= 0 && PageIndex < PageList.size())
    ValueList = ReadReport04Page(*DataForm, Work.KeyList, PageList[PageIndex], LinePerPage, PageBreak(), PageKeyType);
  Grid->SetRowCount(static_cast<int>(ValueList.size()));
  for (int r = 0; r < Grid->RowCount(); ++r) Grid->SetRowHeights(r, kDetailRowHeight);
}

void TReport04Form::DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  if (ARow < 0 || ARow >= static_cast<int>(ValueList.size())) return;
  const TReport04Row& row = ValueList[static_cast<size_t>(ARow)];
  const QString& a = row.ActNo;
  // Heading and total rows are left out of the striping, which marks journal rows with an odd Cnt.
  const bool system = a == kHeading04 || a == kTotal04;
  DetailCellGround(Grid, PCanvas, PRect, row.Cnt % 2 == 1 && !system, Control);
  // A separator has an empty ActNo and gets its ground only.
  if (a.isEmpty()) return;
  if (a == kHeading04) {
    HeadingRowRules(PCanvas, PRect, ARow, Control);
    DrawSpanCaption(Grid, PCanvas, ACol, PRect, 0, 2, GetCatName(row.KeyNo, QStringLiteral("/")), 11, Control);
    return;
  }
  if (a == kTotal04) {
    TotalRowRules(PCanvas, PRect, PageBreak(), Control);
    if (ACol <= 2) {
      DrawSpanCaption(Grid, PCanvas, ACol, PRect, 0, 2,
                      GetCatName(row.KeyNo, QStringLiteral("/")) + QStringLiteral("の合計"), 10, Control);
      return;
    }
    QString text;
    TColor color = clBlack;
    CategoryAmountText(PageKeyType, row.KeyNo, row.Value, text, color);
    PCanvas.Font.Name = GridFontName;
    PCanvas.Font.Color = color;
    // The label takes columns 0 to 2 and the amount spans 3 and 4; the right edge is drawn in so
    // that the text keeps its distance from the border.
    TRect r = PRect;
    r.Right -= kDetailAmountInset;
    DrawSpanText(Grid, PCanvas, ACol, r, 3, 4, text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, Control);
    return;
  }
  if (!PageBreak()) LineRowRule(PCanvas, PRect, Control);
  QString text;
  TColor color = clBlack;
  JournalCellText(ValueList, ARow, ACol, PageKeyType, text, color);
  if (ACol == 4) DrawAmountText(PCanvas, PRect, text, color, Control);
  // The account starts 2 pixels in; the memo and the group at their columns' left edges.
  else DrawCellText(PCanvas, PRect, text, ACol == 0, Control, ACol == 1 ? kDetailTextInset : 0);
}

QString TReport04Form::GetTitleText(int Index) { return GetFieldName(Index, PageKeyType); }

// Title 5 belongs to the amounts, which are grid column 4.
bool TReport04Form::TitleRightAligned(int Index) const { return Index == 5; }

bool TReport04Form::PageBreak() const { return PageCheckBox != nullptr && PageCheckBox->isChecked(); }

bool TReport04Form::FileOutScanTexts() {
  return DataForm != nullptr &&
         report04::ScanUnicodeTexts(Work, *DataForm, ReportTitleLabel->Caption(), SelectGroupLabel->Caption());
}

void TReport04Form::FileOutHeading() {
  report04::WriteHeadingRows(Request, ReportTitleLabel->Caption(), SelectGroupLabel->Caption());
}

// Called with an index into KeyList; one out of range writes nothing.
void TReport04Form::FileOutKey(int KeyIndex) {
  if (DataForm != nullptr && KeyIndex >= 0 && KeyIndex < Work.KeyList.size())
    report04::WriteKeyRows(*DataForm, Work.KeyList[KeyIndex]);
}

bool TReport04Form::FileOutUsesFont() const { return false; }

void TReport04Form::PageCheckBoxClick() { RepageFromFirst(); }

void ShowReport04(const ReportCall& Request, const ReportWork& Work) {
  nk::repo::ShowReport<TReport04Form>(Request, Work);
}

}  // namespace nk::repo
