#pragma once
// TReport41Form: the actual-data list report window. The lines the main program's register
// showed when its report button was pressed, two grid rows per entry: check mark, number, date,
// category, account, in and out amounts with their currencies and the register's balance, then
// the data source, memo and group (or, for the opening line, the opening balance it includes).
//
// The rows file is read once when the window opens and kept as tab text in Work.KeyList (so the
// file frame walks it line by line); a page parses only its own entries. A missing or unreadable
// rows file is told to the user and no window opens.
#include <QImage>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "reports/frame/ReportForm.h"
#include "reports/views/Report41File.h"
#include "reports/views/Report41Rows.h"

namespace nk::repo {

class TReport41Form : public TReportForm {
 public:
  // Rows: the rows file's lines as tab text.
  explicit TReport41Form(const ReportCall& Request, const QStringList& Rows, QWidget* parent = nullptr);
  ~TReport41Form() override;

  QString GetTypeCaption() override;
  void BuildPageList() override;
  void MakePageData(TDrawGrid* Grid) override;
  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  bool TitleRightAligned(int Index) const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;

  QString ActObjRecCode;        // the register's object ([REPORT] ActObjRecCode)
  QString ActualTypeTitle;      // the register's type title
  int DataCount = 0;            // lines of the rows file
  std::vector<TListEntry> ValueList;  // the entries of the page MakePageData made last

 protected:
  // The hot title's frame is grey and the hover brush's light green (also in report 42).
  TColor HotTitleLightEdge(const QWidget* PaintBox) const override;
  // Characters 3 to 10 of ActObjRecCode: the register's account or category.
  QString RegisterCode() const;
  // The entry at Work.KeyList line KeyIndex for the file output (parsed in runs of lines).
  const TListEntry& FileEntry(int KeyIndex);
  // A cell's text: "left" is 2 pixels in from the cell's left, "right" 4 pixels in from its
  // right; single line, vertically centred.
  static void CellText(TCanvas& PCanvas, const QString& Text, const TRect& R, unsigned Align, const QWidget* Control);
  // The rectangle from column From's left to column To's right in the row of PRect (cell ACol).
  static TRect SpanRect(TDrawGrid* Grid, int ACol, const TRect& PRect, int From, int To);
  // Text drawn in Span, clipped to the cell PRect.
  static void SpanText(TCanvas& PCanvas, const QString& Text, const TRect& Span, const TRect& PRect,
                       const QWidget* Control);
  // The file's heading texts: title, date, type, column titles 1 .. Count.
  TListHeading FileHeading(int Count);
  // Clears the cell of grid row ARow: white, the first row of an entry in the line colour from
  // column FirstFilledCol on; then sets the grid's font in black. The row's entry, or null below
  // the last entry.
  const TListEntry* ClearEntryCell(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                                   const QWidget* Control, int FirstFilledCol);

 private:
  void DrawCheckMark(TCanvas& PCanvas, QChar Mark, const TRect& PRect, const QWidget* Control);
  void DrawAmount(TCanvas& PCanvas, int Kind, const TListEntry& E, const TRect& PRect, const QWidget* Control);

  std::array<QImage, 5> ActCheckBmp;  // check marks 1 .. 5
  std::vector<TListEntry> fileRun_;   // entries of the file output's current run of lines
  int fileRunFirst_ = -1;
};

// The rows file's lines as tab text; none, after telling the user, when it is missing or cannot
// be read.
std::optional<QStringList> ReadListReportRows();

// Reads the rows file and shows the list window Form over it; a rows file that cannot be read
// is told to the user instead.
template <class Form>
void ShowListReport(const ReportCall& Request) {
  const std::optional<QStringList> rows = ReadListReportRows();
  if (!rows) return;
  std::unique_ptr<Form> form(new Form(Request, *rows, ReportParentWindow()));
  RunReportForm(*form);
}

// The file of the list window Form over the rows file, written to OutPath (format by its
// extension) without showing the window; false with Error when the rows or the file could not
// be written.
template <class Form>
bool WriteListReportFile(const ReportCall& Request, const QString& OutPath, QString& Error) {
  const std::optional<QStringList> rows = ReadListReportRows();
  if (!rows) {
    Error = QStringLiteral("the rows file could not be read");
    return false;
  }
  Form form(Request, *rows);
  return WriteReportFormFile(form, OutPath, Error);
}

// Reads the rows file and shows the window; a rows file that cannot be read is told to the
// user instead.
void ShowReport41(const ReportCall& Request);
// The window's file of the rows file written to OutPath (format by its extension) without
// showing the window; false with Error when the rows or the file could not be written.
bool WriteReport41File(const ReportCall& Request, const QString& OutPath, QString& Error);

}  // namespace nk::repo
