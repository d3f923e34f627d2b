/*
 * Draws budget entries on the page and writes them to a file by overriding the drawing and
 * file-output steps of the actual-data list form. DrawDetail paints one grid cell at a time, two
 * grid rows to an entry, while the FileOut methods hand whole entries to the writers of
 * Report42File. Both ways take category, amounts and total from the same Budget text functions, so
 * page and file agree.
 */
#include "reports/views/Report42.h"

#include "platform/DrawGrid.h"
#include "print/ExportWriter.h"
#include "print/Printer.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report42File.h"

namespace nk::repo {

namespace {

const QString kGothic42 = QStringLiteral("ＭＳ ゴシック");

}  // namespace

TReport42Form::TReport42Form(const ReportCall& Request, const QStringList& Rows, QWidget* parent)
    : TReport41Form(Request, Rows, parent) {
  setObjectName(QStringLiteral("Report42Form"));
}

bool TReport42Form::TitleRightAligned(int Index) const { return Index >= 4 && Index <= 6; }

void TReport42Form::DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  const TListEntry* entry = ClearEntryCell(Grid, PCanvas, ACol, ARow, PRect, Control, 0);
  if (entry == nullptr) return;
  const TListEntry& e = *entry;
  // Even rows hold the entry's cells, odd rows its memo. The memo is started from column 2, under
  // the category, and the other columns of an odd row draw nothing more.
  if (ARow % 2 != 0) {
    if (ACol == 2) SpanText(PCanvas, QStringLiteral("　") + e.Data.Notes, PRect, PRect, Control);
    return;
  }
  switch (ACol) {
    case 0: CellText(PCanvas, e.Number, PRect, DT_CENTER, Control); break;
    case 1: CellText(PCanvas, e.Data.JDate, PRect, DT_CENTER, Control); break;
    case 2: CellText(PCanvas, BudgetCategoryText(e), PRect, DT_LEFT, Control); break;
    case 3:
    case 4:
      PCanvas.Font.Name = kGothic42;
      // Columns 3 and 4 become 0 and 1, the income and expense sides BudgetValueText expects.
      CellText(PCanvas, BudgetValueText(ACol - 3, e), PRect, DT_RIGHT, Control);
      break;
    case 5:
      PCanvas.Font.Name = kGothic42;
      CellText(PCanvas, BudgetTotalText(ActObjRecCode, e), PRect, DT_RIGHT, Control);
      break;
    default: break;
  }
}

bool TReport42Form::FileOutUsesFont() const { return false; }

// Stops at the first text that needs Unicode. The register title and the six column titles are
// tested before the entries, of which the category and memo are examined, not the number, date or
// amounts.
bool TReport42Form::FileOutScanTexts() {
  if (CheckUnicodeText(ActualTypeTitle)) return true;
  for (int n = 1; n <= 6; ++n)
    if (CheckUnicodeText(GetFieldName(n, QLatin1Char('0')))) return true;
  for (int k = 0; k < Work.KeyList.size(); ++k) {
    const TListEntry& e = FileEntry(k);
    if (CheckUnicodeText(BudgetCategoryText(e)) || CheckUnicodeText(e.Data.Notes)) return true;
  }
  return false;
}

void TReport42Form::FileOutHeading() {
  WriteList42Heading(FileHeading(6));
}

void TReport42Form::FileOutKey(int KeyIndex) { WriteList42Entry(List42FileCells(ActObjRecCode, FileEntry(KeyIndex))); }

void ShowReport42(const ReportCall& Request) { ShowListReport<TReport42Form>(Request); }

bool WriteReport42File(const ReportCall& Request, const QString& OutPath, QString& Error) {
  return WriteListReportFile<TReport42Form>(Request, OutPath, Error);
}

}  // namespace nk::repo
