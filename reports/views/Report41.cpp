/*
 * Pages, draws and exports a list whose rows stay as tab text in Work.KeyList. BuildPageList cuts
 * the list into runs of LinePerPage lines, MakePageData parses the current run into ValueList, and
 * DrawDetail paints single cells from it, so a page has to be made before its cells are drawn. The
 * file output does not use ValueList: the text scan and the writing of entries both go through
 * FileEntry, which holds a parsed run of its own. The functions at the end hand the form to the
 * shared templates, which read the rows before they build it.
 */
#include "reports/views/Report41.h"

#include <QLabel>
#include <QPainter>

#include <memory>
#include <optional>

#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "data/ReportRequest.h"
#include "platform/DrawGrid.h"
#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "print/EditLabel.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/RepoDataFile.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report41File.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk::repo {

namespace {

constexpr TColor kLineFill = 0x02E0E0E0;  // the first row of an entry
constexpr int kFileRun = 512;             // lines the file output parses at a time
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kBlank = QStringLiteral("　");

// DT_NOPREFIX keeps an ampersand in a name as a character; without it the letter after it would be
// underlined.
constexpr unsigned kTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

}  // namespace

TReport41Form::TReport41Form(const ReportCall& Request, const QStringList& Rows, QWidget* parent)
    : TReportForm(Request, parent) {
  setObjectName(QStringLiteral("Report41Form"));
  // The list has no period: its header holds the title, the date, the page and the type title.
  PeriodLabel->hide();
  Bevel1->hide();  // no options, no separators
  const nk::MemIniFile& request = Request.Sections();
  ActObjRecCode = request.ReadString(nk::kReportSection, nk::kActObjRecCodeKey, QString());
  ActualTypeTitle = request.ReadString(nk::kReportSection, nk::kActualTypeTitleKey, QString());
  // A mark whose shared bitmap is null gets a drawn one. Index 0 holds mark 1, which is why the
  // drawing call takes i + 1.
  for (std::size_t i = 0; i < ActCheckBmp.size(); ++i)
    ActCheckBmp[i] = ::ActCheckBmp[i].isNull() ? DrawnActCheckMark(int(i) + 1) : ::ActCheckBmp[i];
  Work.KeyList = Rows;
  DataCount = int(Work.KeyList.size());
}

TReport41Form::~TReport41Form() = default;

QString TReport41Form::GetTypeCaption() { return ActualTypeTitle; }

// mid does not fail on a short code: five characters give three, two or fewer give an empty text.
QString TReport41Form::RegisterCode() const { return ActObjRecCode.mid(2, 8); }

// The pages are runs of LinePerPage lines; a page list entry is its first line.
void TReport41Form::BuildPageList() {
  LinePerPage = ListLinePerPage(DetailPanel->height());
  DataCount = int(Work.KeyList.size());
  const int pages = ListPageCount(DataCount, LinePerPage);
  PageList.clear();
  PageList.reserve(pages);
  // With 20 lines per page the entries are "0", "20", "40".
  for (int p = 0; p < pages; ++p) PageList << QString::number(p * LinePerPage);
}

void TReport41Form::MakePageData(TDrawGrid* Grid) {
  // A layout change that resized the detail band (the margins) pages the list afresh, so no
  // entry is cut off below the band or leaves it half empty.
  if (Grid == DetailGrid && ListLinePerPage(DetailPanel->height()) != LinePerPage) {
    const int firstShown = PageIndex * LinePerPage;
    BuildPageList();
    PagesCounted();
    PageIndex = std::clamp(firstShown / LinePerPage, 0, PageCount - 1);
    UpdatePageButtons();
    SysPageLabel->setText(QStringLiteral("ページ: ") + QString::number(PageIndex + 1));
  }
  const int first = PageIndex * LinePerPage;
  // The last page may be short: 45 lines at 20 per page leave 5 for page index 2. A start past the
  // end gives 0, not a negative count.
  const int count = std::clamp(DataCount - first, 0, LinePerPage);
  // Replaces the whole vector, so entry pointers handed out by ClearEntryCell are not valid beyond
  // this point.
  ValueList = ParseListEntries(Work.KeyList, first, count);
  // An empty page still gets the two rows of one entry; ClearEntryCell finds no entry for them and
  // leaves them white.
  const int rows = std::max(2, 2 * int(ValueList.size()));
  Grid->SetRowCount(rows);
  for (int r = 0; r < rows; ++r) Grid->SetRowHeights(r, kReportRowHeight);
}

bool TReport41Form::TitleRightAligned(int Index) const { return Index >= 6 && Index <= 8; }

TColor TReport41Form::HotTitleLightEdge(const QWidget*) const { return kTitleHotColor; }

void TReport41Form::CellText(TCanvas& PCanvas, const QString& Text, const TRect& R, unsigned Align,
                             const QWidget* Control) {
  if (Text.isEmpty()) return;
  TRect r = R;
  if (Align == DT_LEFT) r.Left += 2;
  if (Align == DT_RIGHT) r.Right -= 4;
  // The right-aligned cells are the amounts and the balance: never shown cut.
  if (Align == DT_RIGHT) PageDrawAmount(PCanvas, Text, r, Align | kTextFlags, Control);
  else PageDrawText(PCanvas, Text, r, Align | kTextFlags, Control);
}

// For cell 4 at 300 to 450, span 3 to 6 and widths of 100, 150, 80 and 80, the result runs from
// 200 to 610. The other cells of the span arrive at the same rectangle, which SpanText relies on.
TRect TReport41Form::SpanRect(TDrawGrid* Grid, int ACol, const TRect& PRect, int From, int To) {
  TRect r = PRect;
  for (int c = From; c < ACol; ++c) r.Left -= Grid->ColWidths(c);
  for (int c = ACol + 1; c <= To; ++c) r.Right += Grid->ColWidths(c);
  return r;
}

// Cells are painted one at a time, so a text across several cells is drawn once in each, at the
// same place, and the clip lets through this cell's slice. The save and restore keep the clip from
// cutting off whatever is drawn next.
void TReport41Form::SpanText(TCanvas& PCanvas, const QString& Text, const TRect& Span, const TRect& PRect,
                             const QWidget* Control) {
  if (Text.isEmpty()) return;
  PCanvas.Painter().save();
  PCanvas.Painter().setClipRect(PageRect(PRect, Control).ToQRect());
  PageDrawText(PCanvas, Text, Span, DT_LEFT | kTextFlags, Control);
  PCanvas.Painter().restore();
}

void TReport41Form::DrawCheckMark(TCanvas& PCanvas, QChar Mark, const TRect& PRect, const QWidget* Control) {
  // Also guards the array index: '1' to '5' become 0 to 4, and a null or other character draws
  // nothing.
  if (Mark < u'1' || Mark > u'5') return;
  const QImage& bmp = ActCheckBmp[std::size_t(Mark.unicode() - u'1')];
  // Without a Control the image keeps its own size at the cell's corner; with one it is scaled to
  // fill the cell's rectangle on the page.
  if (Control == nullptr)
    PCanvas.Painter().drawImage(QPoint(PRect.Left, PRect.Top), bmp);
  else
    PCanvas.Painter().drawImage(PageRect(PRect, Control).ToQRect(), bmp);
}

void TReport41Form::DrawAmount(TCanvas& PCanvas, int Kind, const TListEntry& E, const TRect& PRect,
                               const QWidget* Control) {
  QString mtype, text;
  // Fills in the currency and the text, and can set the font's colour as well, so the font must
  // have been reset for this cell beforehand.
  GetInOutText(Kind, RegisterCode(), E, mtype, &PCanvas.Font, text);
  if (text.isEmpty()) return;
  // The symbol of a currency other than the base one shares the cell with its amount: bold at the
  // left, the amount at the right. The style is put back so that the amount is not bold too.
  if (!IsBaseMType(mtype) && MTypeList != nullptr) {
    const TFontStyles style = PCanvas.Font.Style;
    PCanvas.Font.Style = fsBold;
    CellText(PCanvas, MTypeList->FieldOfKey(mtype, 3), PRect, DT_LEFT, Control);
    PCanvas.Font.Style = style;
  }
  // Set after the symbol, which keeps the grid's font. The fixed-width font lines up the digits of
  // amounts in different rows.
  PCanvas.Font.Name = kGothic;
  CellText(PCanvas, text, PRect, DT_RIGHT, Control);
}

const TListEntry* TReport41Form::ClearEntryCell(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow,
                                                const TRect& PRect, const QWidget* Control, int FirstFilledCol) {
  // Reset for every cell, because drawing a cell changes the colour and font name and would carry
  // them into the next one.
  PCanvas.Font.Assign(Grid->font());
  PCanvas.Font.Color = clBlack;
  const bool firstLine = ARow % 2 == 0;
  // Two grid rows share an entry: rows 6 and 7 both give entry 3.
  const std::size_t k = std::size_t(ARow / 2);
  const bool entry = k < ValueList.size();
  PCanvas.Brush.Color = entry && firstLine && ACol >= FirstFilledCol ? kLineFill : clWhite;
  PCanvas.Brush.Style = bsSolid;
  PCanvas.FillRect(PageRect(PRect, Control));
  PCanvas.Brush.Style = bsClear;
  return entry ? &ValueList[k] : nullptr;
}

void TReport41Form::DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  // The 1 keeps the check mark's column white in the shaded row.
  const TListEntry* entry = ClearEntryCell(Grid, PCanvas, ACol, ARow, PRect, Control, 1);
  if (entry == nullptr) return;
  const TListEntry& e = *entry;
  if (ARow % 2 == 0) {
    switch (ACol) {
      case 0: DrawCheckMark(PCanvas, ListCheckMark(e), PRect, Control); break;
      case 1: CellText(PCanvas, ListNumberText(e), PRect, DT_CENTER, Control); break;
      case 2: CellText(PCanvas, e.Data.JDate, PRect, DT_CENTER, Control); break;
      case 3:
        if (IsSystemEntry(e)) {
          PCanvas.Font.Color = clMaroon;
          CellText(PCanvas, ListCategoryText(e), PRect, DT_CENTER, Control);
        } else {
          CellText(PCanvas, ListCategoryText(e), PRect, DT_LEFT, Control);
        }
        break;
      case 4: CellText(PCanvas, GetAccName(e.Data.AccNo, 0), PRect, DT_LEFT, Control); break;
      case 5:
      // Columns 5 and 6 become kinds 0 and 1, the in and the out amount.
      case 6: DrawAmount(PCanvas, ACol - 5, e, PRect, Control); break;
      case 7:
        PCanvas.Font.Name = kGothic;
        CellText(PCanvas, ListBalanceText(ActObjRecCode, RegisterCode(), e), PRect, DT_RIGHT, Control);
        break;
      default: break;
    }
    return;
  }
  if (ACol == 1) {
    PCanvas.Font.Color = clGray;
    CellText(PCanvas, ListSourceName(e), PRect, DT_CENTER, Control);
    return;
  }
  // In the second row columns 0, 2 and 7 stay empty.
  if (ACol < 3 || ACol > 6) return;
  if (IsOpeningEntry(e)) {
    PCanvas.Font.Color = clGray;
    // One sentence runs across columns 3 to 6, each of the four cells showing its slice. The 2
    // pixels match CellText's left inset.
    TRect span = SpanRect(Grid, ACol, PRect, 3, 6);
    span.Left += 2;
    SpanText(PCanvas, ListOpeningText(RegisterCode(), e), span, PRect, Control);
  } else if (ACol == 3) {
    // The memo is cut at the edge of its own column, while the group may run on below the amounts
    // as far as column 6.
    SpanText(PCanvas, kBlank + ListMemoText(e), PRect, PRect, Control);
  } else {
    SpanText(PCanvas, kBlank + e.Data.Group, SpanRect(Grid, ACol, PRect, 4, 6), PRect, Control);
  }
}

// ---- File output -------------------------------------------------------------------------------

const TListEntry& TReport41Form::FileEntry(int KeyIndex) {
  // KeyIndex must be a line of Work.KeyList. A line outside the held run starts a new run at that
  // line, so ascending calls parse little and jumping back parses again. The returned reference
  // lasts until a later call replaces the run.
  if (fileRunFirst_ < 0 || KeyIndex < fileRunFirst_ || KeyIndex >= fileRunFirst_ + int(fileRun_.size())) {
    fileRunFirst_ = KeyIndex;
    fileRun_ = ParseListEntries(Work.KeyList, KeyIndex, kFileRun);
  }
  return fileRun_[std::size_t(KeyIndex - fileRunFirst_)];
}

TListHeading TReport41Form::FileHeading(int Count) {
  QStringList titles;
  for (int n = 1; n <= Count; ++n) titles << GetFieldName(n, QLatin1Char('0'));
  return {ReportTitleLabel->Caption(), QStringLiteral("作成日：") + FormatDateText(nk::Today()), ActualTypeTitle, titles};
}

bool TReport41Form::FileOutScanTexts() {
  if (CheckUnicodeText(ActualTypeTitle)) return true;
  // Starts at 2 because the heading writer leaves out title 1.
  for (int n = 2; n <= 8; ++n)
    if (CheckUnicodeText(GetFieldName(n, QLatin1Char('0')))) return true;
  for (int k = 0; k < Work.KeyList.size(); ++k)
    if (List41EntryNeedsUnicode(ActObjRecCode, FileEntry(k))) return true;
  return false;
}

void TReport41Form::FileOutHeading() {
  // The date cells of the SYLK file take this format; it stays in the layout and is saved with
  // the next layout save.
  ReportLayout.DateFmt = QStringLiteral("yyyy/mm/dd");
  // Drops the run the text scan may have left, so the first entry written is parsed afresh.
  fileRunFirst_ = -1;
  WriteList41Heading(FileHeading(8));
}

void TReport41Form::FileOutKey(int KeyIndex) { WriteList41Entry(List41FileCells(ActObjRecCode, FileEntry(KeyIndex))); }

// ---- Showing -----------------------------------------------------------------------------------

std::optional<QStringList> ReadListReportRows() {
  const QString path = nk::RepoDataPath();
  const std::optional<QStringList> lines = ReadRowsFileLines(path);
  if (!lines) {
    // Told with a message of its own: an input/output failure here would otherwise end the
    // window's opening without a word.
    MessageDlg(QStringLiteral("レポートのデータを読み込めませんでした。\r%1").arg(path), mtError, mbOK);
    return std::nullopt;
  }
  return ListRowsOfLines(*lines);
}

void ShowReport41(const ReportCall& Request) { ShowListReport<TReport41Form>(Request); }

bool WriteReport41File(const ReportCall& Request, const QString& OutPath, QString& Error) {
  return WriteListReportFile<TReport41Form>(Request, OutPath, Error);
}

}  // namespace nk::repo
