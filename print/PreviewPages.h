#pragma once
// What the report and the graph library's print previews share apart from their windows: the
// names of the page files, the rules of the page buttons, keys, counter and the fitted sheet, and
// the print job that plays a range of page files onto the printer.
//
// Page files: UserPath "Temp/Repo" + the page number in at least four digits + ".qpic", page 1
// first ("Temp/Repo0001.qpic"); each a picture of the printable area in printer pixels
// (PageRecorder.h).
#include <QSize>
#include <QString>
#include <Qt>

#include <functional>

class QPrinter;
class TPrinterEx;

namespace nk {

// The page file of page `page` (1-based) under UserPath.
QString PreviewPageFile(int page);
// Deletes every "Temp/Repo" + four digits + ".qpic" file under UserPath (any letter case).
void DeletePreviewPageFiles();

// Margin around the shown sheet: the least of 40, the client width / 20 and the page area's
// height / 20 (never below 0).
int PreviewMargin(int clientWidth, int areaHeight);
// The shown sheet inside an area of W x H less the margin on every side, keeping the paper's
// aspect (inches wide and high) and fitting both ways; sides rounded to the nearest pixel, halves
// to even. An area or paper without size gives an empty sheet.
QSize FittedPageSize(int W, int H, int margin, double paperWidth, double paperHeight);

// Which buttons are on for page PageIndex (1-based) of PageCount pages.
struct PreviewButtons {
  bool first = false;
  bool previous = false;
  bool next = false;
  bool last = false;
  bool print = false;  // the print button and the buttons that need pages (printer, file)
  friend bool operator==(const PreviewButtons&, const PreviewButtons&) = default;
};
PreviewButtons PreviewButtonStates(int PageIndex, int PageCount);
// "ﾍﾟｰｼﾞ: i / n" followed by 20 blanks.
QString PageCounterText(int PageIndex, int PageCount);
// The page a move ends on: within 1 .. PageCount (1 when there are no pages).
int ClampPreviewPage(int page, int PageCount);

// What a key does in a preview: the report windows' page keys, Ctrl deciding and other
// modifiers unheeded. The arrows would scroll a sheet larger than the window, and the sheet is
// always fitted, so they do nothing and stay with the focused control.
enum class PreviewKey { None, First, Previous, Next, Last, Close };
PreviewKey PreviewKeyAction(int key, Qt::KeyboardModifiers modifiers);

// With no printer installed the pages print into a PDF file: asks for its name in the save
// dialog, proposing DocumentName (the report's or graph's title) in the export folder, or the
// name and folder of the last one; a name without extension gets ".pdf". The printer takes the
// name. False when the user cancels (nothing is printed then). With a printer, true at once.
bool ChoosePrintFile(TPrinterEx& printer, const QString& DocumentName);

// Prints the page files Index1 .. Index2 as ONE job on `printer`, a new page between pages,
// under the wait box "印刷中..." (no cancel), drawn before the first page and kept until the last. Nothing happens when Index2 < Index1. PreparePages,
// when given, runs first under the box (it records the pages not recorded yet); when it fails the
// user has been told and nothing is printed.
// A page file that cannot be read aborts the job (nothing of it is kept), closes the wait box
// and tells the user which file; a printer that cannot start or continue the job is told as
// well. A PDF output file is written under a temporary name and takes its name only when the
// whole job went through, so an earlier good file is never replaced by a partial one.
// False after such a message.
bool PrintPreviewPages(QPrinter& printer, int Index1, int Index2, const std::function<bool()>& PreparePages = {});

}  // namespace nk
