/*
 * Gives the data module its dialogs, its hold on the main window, fiscal period starts, summary
 * column text, and the names and folders of backup and export files. Dialogs and window values are
 * reached through the one shared table that LifecycleLinks() returns, so a caller can replace an
 * entry and later calls use the replacement. Code that touches the main window takes it from the
 * same table and does nothing to it when it is null. Paths are put together from UserPath and
 * TempDBPath at each call, so those must be set first.
 */
#include "store/DataLifecycle.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>

#include "store/Common.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/SettingsWriteFailure.h"

namespace nk {
namespace {

// Values the window fields fall back to while no window is linked.
int gButtonPanelHeight = 52;
int gCurCheckNo = 1;

// Position in filters of the entry the dialog names: with the details hidden it reports an
// entry without its parenthesised patterns.
qsizetype FilterIndexOf(const QStringList& filters, const QString& named) {
  // The added " (" keeps a name from matching a longer one that merely begins with it: "Text"
  // finds "Text (*.txt)" but not "Text files (*.txt)".
  for (qsizetype i = 0; i < filters.size(); ++i)
    if (filters[i] == named || filters[i].startsWith(named + QStringLiteral(" ("))) return i;
  return -1;
}

QString ShowFileDialog(const FileDialogRequest& r) {
  const char* noModal = std::getenv("NK_NO_MODAL");
  // Returns the same empty string as a cancelled dialog, so callers need no separate case for
  // running without dialogs.
  if (noModal && QByteArray(noModal) == "1") return {};
  const QStringList filters = QtNameFilters(r.filter);
  QFileDialog dialog(LifecycleLinks().MainWindow, r.title, r.startFolder);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(filters);
  dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::ReadOnly, false);
  if (!r.defaultExt.isEmpty()) dialog.setDefaultSuffix(r.defaultExt);
  // The request counts filters from 1, the list from 0; an index outside the list leaves the
  // dialog's own initial choice.
  if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dialog.selectNameFilter(filters[r.filterIndex - 1]);
  // Choosing another kind of file makes its extension the one added to a bare name: the
  // request's extension of that filter, else the first pattern's.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters, &r](const QString& chosen) {
    // The captured references stay valid because the dialog lives and runs only inside this
    // function.
    const qsizetype i = FilterIndexOf(filters, chosen);
    if (i >= 0 && i < r.filterExts.size()) {
      dialog.setDefaultSuffix(r.filterExts[i]);
      return;
    }
    const qsizetype dot = chosen.lastIndexOf(QStringLiteral("*."));
    if (dot >= 0) dialog.setDefaultSuffix(chosen.mid(dot + 2).section(QLatin1Char(')'), 0, 0).section(QLatin1Char(' '), 0, 0).toUpper());
  });
  if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // Turns the position back into the 1-based count, so a filter that is not found gives 0. After a
  // cancel the caller's variable keeps its old value.
  if (r.chosenFilter) *r.chosenFilter = static_cast<int>(FilterIndexOf(filters, dialog.selectedNameFilter())) + 1;
  return dialog.selectedFiles().first();
}

// The page range the user chose; all pages give the whole range.
bool ShowPrintDialog(PrintDialogRequest& r) {
  const char* noModal = std::getenv("NK_NO_MODAL");
  // The printer is tested here because the dialog is built on it and its output format is read
  // below.
  if ((noModal && QByteArray(noModal) == "1") || r.printer == nullptr) return false;
  QPrintDialog dialog(r.printer, LifecycleLinks().MainWindow);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  // Printing to a file is offered only when the PDF printer stands in for a missing printer.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, r.printer->outputFormat() == QPrinter::PdfFormat);
  dialog.setMinMax(r.minPage, r.maxPage);
  dialog.setFromTo(r.fromPage, r.toPage);
  if (!r.title.isEmpty()) dialog.setWindowTitle(r.title);
  // The dialog has no setter for this text, so its child button boxes are searched; where none has
  // an OK button, the standard text stays.
  if (!r.acceptText.isEmpty())
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
      if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(r.acceptText);
  if (dialog.exec() != QDialog::Accepted) return false;
  if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
    r.fromPage = dialog.fromPage();
    r.toPage = dialog.toPage();
  } else {
    // Every choice other than an explicit page range ends here. After a cancel the request's pages
    // are unchanged.
    r.fromPage = r.minPage;
    r.toPage = r.maxPage;
  }
  return true;
}

}  // namespace

// Qt takes the last parenthesised group of an entry as its patterns, split at blanks; the
// program's own names list their patterns with commas, which Qt would take as one pattern that
// matches no file.
QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList result;
  // Parts come in pairs of name and patterns: "Text|*.txt;*.csv|All|*.*" gives "Text (*.txt
  // *.csv)" and "All (*.*)". A last name without patterns is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Skipped entries take no place in the result, so filter positions count only the entries
    // kept.
    if (patterns.isEmpty()) continue;
    result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return result;
}

QString SaveDialogTitle() { return QStringLiteral("名前を付けて保存"); }

namespace {

DataLifecycleLinks Defaults() {
  DataLifecycleLinks links;
  links.SetButtonPanelHeight = [](int h) { gButtonPanelHeight = h; };
  links.ButtonPanelHeight = [] { return gButtonPanelHeight; };
  links.SetCurCheckNo = [](int n) { gCurCheckNo = n; };
  links.CurCheckNo = [] { return gCurCheckNo; };
  links.FileDialog = &ShowFileDialog;
  links.PrintDialog = &ShowPrintDialog;
  // The derived-data rebuilds the table check runs when a table file is missing.
  links.TradeRemake = [] {
    // DataForm is tested when the rebuild is called, not when the table is filled, so the table
    // may be built before the form exists.
    if (DataForm) DataForm->TradeRemake();
  };
  links.ActualRemake = [] {
    if (DataForm) DataForm->ActualRemake();
  };
  return links;
}

// Drops the folder and only the last suffix: "/x/a.b.dat" gives "a.b".
QString BaseName(const QString& dataFile) { return QFileInfo(dataFile).completeBaseName(); }

}  // namespace

DataLifecycleLinks& LifecycleLinks() {
  // Filled on the first call; the reference returned is to the table itself, so assignments
  // through it last until ResetLifecycleLinks.
  static DataLifecycleLinks links = Defaults();
  return links;
}

void ResetLifecycleLinks() {
  // The default functions read these two variables, so restoring the table alone would leave the
  // old values showing through.
  gButtonPanelHeight = 52;
  gCurCheckNo = 1;
  LifecycleLinks() = Defaults();
}

// The window is kept in the object so that the destructor enables the one disabled here, even if
// the link changes in between.
MainWindowDisabler::MainWindowDisabler() : window_(LifecycleLinks().MainWindow) {
  if (window_) window_->setEnabled(false);
}

MainWindowDisabler::~MainWindowDisabler() {
  if (window_) window_->setEnabled(true);
}

void MainWindowCentre(int& X, int& Y) {
  // This X tells the caller that no window is linked.
  X = -9999;
  Y = 0;
  if (QWidget* w = LifecycleLinks().MainWindow) {
    const QPoint c = w->frameGeometry().center();
    X = c.x();
    Y = c.y();
  }
}

void SetMainCaption(const QString& dataFile) {
  if (QWidget* w = LifecycleLinks().MainWindow)
    w->setWindowTitle(ProgramTitle + QStringLiteral("：") + DataUserName + QStringLiteral(" - ") +
                      GetLongFileName(dataFile));
}

TDateTime FiscalPeriodStart(TDispUnit Unit, int N, TDateTime Date) {
  int y = 0, m = 0, d = 0;
  DecodeDate(Date, y, m, d);
  if (Unit == duMonthly) {
    TDateTime s = MonthDayDate(y, m, StartDayOfMonth, true);
    // With start day 21, 10 May lies before 21 May, so the period began on 21 April. In January
    // the month becomes 0, and m + N can pass 12, so MonthDayDate has to accept months outside 1
    // to 12.
    if (s > Date) s = MonthDayDate(y, --m, StartDayOfMonth, true);
    return N == 0 ? s : MonthDayDate(y, m + N, StartDayOfMonth, true);
  }
  if (Unit == duYearly) {
    // Starts a year ahead and steps back to the last start not after Date: for a 1 April start, 10
    // February 2024 passes 2025 and 2024 and stops at 1 April 2023. The extra year matters when
    // the month drops to 0 below, which stands for December of the year before.
    ++y;
    m = StartMonthOfYear;
    if (MonthOfStartDay != QLatin1String("Current")) --m;
    TDateTime s = MonthDayDate(y, m, StartDayOfMonth, true);
    // A start day that no month holds (0) would never come before Date.
    for (int guard = 0; s > Date && guard < 10000; ++guard) s = MonthDayDate(--y, m, StartDayOfMonth, true);
    return N == 0 ? s : MonthDayDate(y + N, m, StartDayOfMonth, true);
  }
  // Other units have no period start here; N is ignored.
  return Date;
}

namespace {
// The summary columns in bit order 1, 2, 4, 8, 16, 32.
const char* const kTotalWords[] = {"実績額", "月計", "予算額", "予算差", "予算％", "構成比"};
}  // namespace

uint8_t TotalModeFromText(const QString& text) {
  // Bit 32 is set whatever the text says, so its word is not searched for. "月計;予算差" gives 32 + 2 +
  // 8 = 42.
  uint8_t bits = 32;
  for (int i = 0; i < 5; ++i)
    if (text.contains(QString::fromUtf8(kTotalWords[i]))) bits |= uint8_t(1u << i);
  return bits;
}

QString TotalModeToText(uint8_t bits) {
  // The word of bit 32 always comes first, even if the bit is clear; 42 gives "構成比;月計;予算差".
  QString text = QString::fromUtf8(kTotalWords[5]);
  for (int i = 0; i < 5; ++i)
    if (bits & (1u << i)) text += QLatin1Char(';') + QString::fromUtf8(kTotalWords[i]);
  return text;
}

QString AutoBackupFolder() { return UserPath + QStringLiteral("Backup/"); }

QString TempPackName(const QString& dataFile) {
  return UserPath + QStringLiteral("Temp/") + BaseName(dataFile) + QStringLiteral(".tmp");
}

QString AutoBackupName(const QString& dataFile, TDateTime day) {
  // The name holds the day but no time, so backups of one data file on the same day share a name.
  return AutoBackupFolder() + BaseName(dataFile) + QStringLiteral("_Backup_") +
         FormatDateTime(u"yyyymmdd", day) + QStringLiteral(".btk");
}

QString MonthBackupName(const QString& dataFile, TDateTime month) {
  return AutoBackupFolder() + BaseName(dataFile) + QStringLiteral("_Month_Backup_") +
         FormatDateTime(u"yyyymm", month) + QStringLiteral(".btk");
}

QString WorkSettingsFile() { return TempDBPath + QStringLiteral("Nokaru.BTF"); }

namespace {
const QString kSystemSection = QStringLiteral("SYSTEM");
const QString kOutputPathKey = QStringLiteral("OutputPath");
QString DefaultOutputFolder() { return UserPath + QStringLiteral("Output/"); }
}  // namespace

QString ExportOutputFolder() {
  return IniReadString(WorkSettingsFile(), kSystemSection, kOutputPathKey, DefaultOutputFolder());
}

bool RememberExportFolder(const QString& StartFolder, const QString& FileName) {
  // absolutePath gives no closing slash, so one is added; StartFolder must end in one too for the
  // comparison to match.
  const QString folder = QFileInfo(FileName).absolutePath() + QLatin1Char('/');
  if (folder.toUpper() == StartFolder.toUpper()) return false;
  // Choosing the default folder removes the key instead of storing the path, so ExportOutputFolder
  // falls back to the default and follows UserPath.
  const bool written = folder.toUpper() == DefaultOutputFolder().toUpper()
                           ? IniDeleteKey(WorkSettingsFile(), kSystemSection, kOutputPathKey)
                           : IniWriteString(WorkSettingsFile(), kSystemSection, kOutputPathKey, folder);
  if (!written) ShowSettingsWriteFailed(kSystemSection);
  // True means the folder differs from StartFolder, not that it was stored; a failed write is only
  // reported to the user.
  return true;
}

}  // namespace nk
