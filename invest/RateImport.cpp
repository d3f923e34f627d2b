/*
 * Lets the user read a text file of dated values into a grid and merge them into the stored
 * history of one currency or brand. ReadFile parses the file and, once it accepts the whole of it,
 * switches on the key field and the import button. AccessBtnClick then loads the key's stored
 * rates into the work table of DataForm, lays the grid's rows over them and writes the result
 * back. FRows links the two steps: it counts the filled grid rows, which start at row 1 below the
 * titles. S_Key travels in and out through ExecuteRateImport, which must set it and RateType
 * before the dialog is shown.
 */
#include "invest/RateImport.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <map>
#include <new>

#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/HelpDisp.h"
#include "controls/PopList.h"
#include "controls/ProgBar.h"
#include "data/CatalogueAccess.h"
#include "invest/InvestWidgets.h"
#include "invest/Rate.h"
#include "invest/RateFiles.h"
#include "platform/EnterKey.h"
#include "platform/Exception.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TextFileLines.h"

namespace {

constexpr TColor kTitleRowColor = RGBColor(51, 102, 153);

// Falls back to 7 pixels while CharWidth10 is not positive, so the grid columns sized from it
// never collapse.
int DigitWidth() { return CharWidth10 > 0 ? CharWidth10 : 7; }

// Names the value column in the grid title, in the questions and in the note on left-out lines, so
// all three use the same word.
QString ValueTitle(TRateType type) { return type == rtMType ? QStringLiteral("通貨レート") : QStringLiteral("相場価格"); }

// Restores a disabled form on every way out.
struct FormDisabled {
  QWidget* form;
  explicit FormDisabled(QWidget* f) : form(f) { form->setEnabled(false); }
  ~FormDisabled() { form->setEnabled(true); }
};

}  // namespace

TRateImportForm::TRateImportForm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(ProgramTitle);
  setFixedSize(nk::kRateImportFormWidth, nk::kRateImportFormHeight);
  HeaderPanel = nk::MakeHeaderBand(this);

  Label7 = nk::MakeLabel(this, QStringLiteral("読み込むファイルを指定してください。"), 16, 54, width() - 32);
  OpenBtn = new QPushButton(this);
  OpenBtn->setGeometry(16, 76, 200, 26);
  nk::PressOnEnter(OpenBtn);
  connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenBtnClick(); });
  Label2 = nk::MakeLabel(this, QStringLiteral("ファイル名："), 16, 110, 80);
  FileNameLabel = nk::MakeLabel(this, QString(), 96, 110, width() - 112);
  FileNameLabel->setObjectName(QStringLiteral("FileNameLabel"));

  RateFrame = new TEditGridFrame(this);
  // With a digit width of 7 the date column is 10 * 7 + 22 = 92 pixels wide and the value column
  // 15 * 7 = 105.
  const int w0 = 10 * DigitWidth() + 22;
  const int w1 = 15 * DigitWidth();
  RateFrame->setGeometry(16, 134, w0 + w1 + nk::kEditGridBarWidth + 6, 242);
  TFileGrid* grid = RateFrame->Grid;
  grid->SetColCount(2);
  grid->SetRowCount(2);
  grid->SetColWidths(0, w0);
  grid->SetColWidths(1, w1);
  grid->SetFixedColor(kTitleRowColor);
  RateFrame->FFixedFontColor = clWhite;
  RateFrame->FFixedRowIs3D = false;
  RateFrame->Addable = false;
  // The grid keeps the value as the text AppendRow was given and formats it only while painting,
  // so AccessBtnClick parses that text and not the displayed form. An empty cell is painted empty
  // instead of being parsed as a number.
  RateFrame->OnShowGridCell = [this](QObject*, int c, int r, const TRect& rect) {  // ShowGridCell
    const QString cell = RateFrame->Grid->Cells(c, r);
    if (c == 0)
      RateFrame->F_ShowGridCell(r, cell, rect, 1, clWindow);
    else
      RateFrame->F_ShowGridCell(
          r, cell.isEmpty() ? QString() : FormatValue(2, 6, QStringLiteral("n"), ParseFloat(cell), QString()), rect, 2,
          clWindow);
  };

  Label1 = nk::MakeLabel(this, QString(), 16, 386, width() - 32);
  KeyEdit = new TEditEs(this);
  KeyEdit->setObjectName(QStringLiteral("KeyEdit"));
  KeyEdit->setGeometry(16, 408, 200, 24);
  // Read-only because the field only shows the name that belongs to S_Key; typed text would have
  // no key behind it.
  KeyEdit->setReadOnly(true);
  KeyEdit->OnDblClickEs = [this](QObject*) { KeyBtnClick(); };
  KeyEdit->OnKeyDown = [this](QObject*, int& Key, TShiftState Shift) {  // KeyEditKeyDown
    // Down opens the list only without Ctrl and Shift. Key is set to 0 first, the VCL convention
    // for a key that has been handled.
    if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) {
      Key = 0;
      KeyBtnClick();
    }
  };
  KeyBtn = nk::MakeFieldButton(this, nk::FieldGlyph::Popup);
  KeyBtn->move(217, 409);
  connect(KeyBtn, &QToolButton::clicked, this, [this] { KeyBtnClick(); });
  AccessBtn = new QPushButton(QStringLiteral("取り込み"), this);
  AccessBtn->setGeometry(width() - 112, 406, 96, 28);
  connect(AccessBtn, &QPushButton::clicked, this, [this] { AccessBtnClick(); });

  HelpBtn = new QPushButton(QStringLiteral("ヘルプ"), this);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  HelpBtn->setGeometry(16, height() - 36, 84, 26);
  CancelBtn->setGeometry(width() - 104, height() - 36, 88, 26);
  for (QPushButton* b : {AccessBtn, HelpBtn, CancelBtn}) nk::PressOnEnter(b);
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

void TRateImportForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt can send a show event again, for example when a minimised window is restored; without this
  // flag FormShow would then clear a file already read.
  if (FShown) return;
  FShown = true;
  FormShow();
}

// Runs at the first showing and not in the constructor, because RateType and S_Key are assigned
// after construction and decide the captions, the key name and the grid name. It ends with an
// empty grid and the import controls off.
void TRateImportForm::FormShow() {
  const bool currency = RateType == rtMType;
  HeaderPanel->setText(currency ? QStringLiteral("通貨レートファイルの読み込み") : QStringLiteral("相場価格ファイルの読み込み"));
  OpenBtn->setText(currency ? QStringLiteral("通貨レートファイルの指定") : QStringLiteral("相場価格ファイルの指定"));
  Label1->setText(currency ? QStringLiteral("通貨タイプを指定してください。") : QStringLiteral("銘柄を指定してください。"));
  KeyEdit->setText(nk::RateKeyName(RateType, S_Key));
  RateFrame->GridName = currency ? QStringLiteral("MRate") : QStringLiteral("BRate");
  RateFrame->Grid->SetCells(0, 0, QStringLiteral("日  付"));
  RateFrame->Grid->SetCells(1, 0, ValueTitle(RateType));
  RateFrame->FrameInit({etNone, etNone}, {0, 0}, {});
  RateFrame->Grid->MoveTo(0, 1);
  ImportGridClear();
  OpenBtn->setFocus();
}

// Switches the grid, the key field and the import button together. ImportGridClear turns them off
// and only the end of a successful ReadFile turns them on, so the button cannot start an import of
// a refused or half-read file.
void TRateImportForm::EnableImport(bool on) {
  RateFrame->setEnabled(on);
  KeyEdit->setEnabled(on);
  KeyBtn->setEnabled(on);
  AccessBtn->setEnabled(on);
  nk::SetFieldColor(KeyEdit, false);
}

// Returns to the state before a file was read. The grid keeps two rows, the titles and one blank
// row; FRows = 0 records that the blank row is not data.
void TRateImportForm::ImportGridClear() {
  TFileGrid* grid = RateFrame->Grid;
  RateFrame->FrameShow();
  grid->SetRowCount(2);
  grid->SetCells(0, 1, QString());
  grid->SetCells(1, 1, QString());
  grid->SetTopRow(1);
  FRows = 0;
  FileNameLabel->clear();
  RateFrame->SetBarSize();
  EnableImport(false);
}

void TRateImportForm::AppendRow(const QString& date, const QString& value) {
  TFileGrid* grid = RateFrame->Grid;
  // FRows is also the number of the last filled row, since row 0 holds the titles. A grid of 100
  // rows grows to 150 when row 100 is needed; a grid of 2 rows grows to 3. ReadFile trims the
  // spare rows afterwards.
  const int row = ++FRows;
  // The rows grow by half again at a time: one row at a time made a large file's read quadratic.
  if (grid->RowCount() <= row) grid->SetRowCount(std::max(row + 1, grid->RowCount() + grid->RowCount() / 2));
  const QString cells[2] = {date, value};
  grid->SetRowCells(row, cells, 2);
}

// An empty path, from a cancelled dialog or because no FileDialog link is set, leaves the file
// already in the grid untouched: the clearing happens only in ReadFile.
void TRateImportForm::OpenBtnClick() {
  const QString initial = nk::ImportFolder();
  nk::FileDialogRequest request;
  request.filter = nk::RateImportFilter();
  request.defaultExt = QStringLiteral("TXT");
  request.startFolder = initial;
  const QString path = nk::LifecycleLinks().FileDialog ? nk::LifecycleLinks().FileDialog(request) : QString();
  if (path.isEmpty()) return;
  ReadFile(path, initial);
}

// Clears the grid first, so an early return leaves nothing to import. The file is read twice, once
// to count lines for the progress bar and once to parse them. A failure or a cancel empties the
// grid again, a refused question leaves the rows visible but the import off, and only a complete
// pass with at least one row enables the import.
void TRateImportForm::ReadFile(const QString& path, const QString& initialFolder) {
  ImportGridClear();
  const QString ext = QFileInfo(path).suffix().toUpper();
  if (ext != u"TXT" && ext != u"CSV") {
    ShowInfoMessage(QStringLiteral("拡張子が TXT または CSV のファイルを指定してください。"));
    return;
  }
  if (!QFileInfo(path).isFile()) {
    ShowInfoMessage(QStringLiteral("ファイルが見つかりませんでした。"));
    return;
  }
  const bool csv = ext == u"CSV";
  // A lone LF inside a quoted cell of a CR LF file stays inside its line: the lines are counted as read.
  const nk::TRecordQuotes quotes = csv ? nk::TRecordQuotes::Comma : nk::TRecordQuotes::Tab;
  TFileGrid* grid = RateFrame->Grid;
  QString failure;
  int lines = 0;  // counted in a first pass that keeps nothing: the bar runs over the lines
  try {
    nk::ForEachTextRecord(path, quotes, [&lines](QString&) {
      ++lines;
      return true;
    });
  } catch (const Exception& e) {
    failure = e.Message();
  } catch (const std::bad_alloc&) {
    failure = nk::OutOfMemoryReadMessage();
  }
  // Opened even when the count failed: the second pass is then skipped and the common closing
  // steps below still apply.
  ProgBarOpen(nk::LifecycleLinks().MainWindow, QStringLiteral("データを読み込んでいます。　　しばらくお待ちください。"), lines,
              100, false);
  nk::ProgBarOfferCancel();
  const QString ask = QStringLiteral("が登録されていないデータがあります。\rこのデータは読み込まれません。\r\r次のデータの読み込みを続行しますか？");
  bool refused = false;  // a question answered with Cancel
  int leftOut[nk::kRateLineLeftOutKinds] = {};
  bool cut = false;  // the last line stopped inside a character and was left out
  int lineNo = 0;
  int unclosedLine = 0;  // the first comma line whose quote did not close on it
  nk::TUnendedLastLine unended;  // a last line without its line end
  bool lastTaken = false;        // the last line read became a row
  grid->BeginUpdate();
  // Both exception types caught here become a failure text, so EndUpdate and ProgBarClose below
  // still run after them.
  try {
    if (failure.isEmpty())
      nk::ForEachTextRecord(
          path, quotes,
          [&](QString& text) {
            ++lineNo;
            // A true result means the user cancelled; returning false from the callback ends the
            // reading.
            if (ProgBarStep(QStringLiteral(" %1 / %2").arg(lineNo).arg(lines), lineNo, true)) return false;
            const nk::RateFileLine line = nk::ReadRateFileLine(text, csv);
            // Reset before the early returns, so a blank or left-out last line does not inherit
            // the answer of the line before it.
            lastTaken = false;
            if (line.blank) return true;
            // These lines raise no question; they are counted by kind and reported together after
            // the pass.
            if (line.leftOut != nk::RateLineLeftOut::None) {
              ++leftOut[static_cast<int>(line.leftOut)];
              return true;
            }
            // A line raises one question at most: the date is checked first, so a line with
            // neither date nor value is asked about once. The negated test on the value also
            // catches NaN, which a test for value <= 0 would let through.
            QString question;
            if (line.date == 0)
              question = QStringLiteral("日付") + ask;
            // Zero, unreadable or out of range: no value. A negative value is asked about too, not
            // taken: as a rate or price it would turn every converted or valued amount to the other sign.
            else if (!(line.value > 0))
              question = ValueTitle(RateType) + ask;
            lastTaken = question.isEmpty();
            if (lastTaken) {
              AppendRow(FormatDateText(line.date), line.text);
              return true;
            }
            ProgBarHide();
            const int answer = MessageDlg(question, mtConfirmation, mbYes | mbCancel);
            ProgBarShow();
            // Anything but Yes refuses the file and stops the pass. Yes drops only this line and
            // goes on with the next.
            refused = answer != mrYes;
            return !refused;
          },
          {}, &cut, &unclosedLine, &unended);
    // The reader reports a cut last line through the flag and not through the callback, so it is
    // added to the counts here.
    if (cut) ++leftOut[static_cast<int>(nk::RateLineLeftOut::CutLine)];
  } catch (const Exception& e) {
    failure = e.Message();
  } catch (const std::bad_alloc&) {
    failure = nk::OutOfMemoryReadMessage();
  }
  grid->EndUpdate();
  const bool cancelled = ProgBarCancelled();
  ProgBarClose();
  // A cancel takes precedence over a failure in the message. The out-of-memory text is shown
  // alone, without the general sentence put before other failures.
  if (!failure.isEmpty() || cancelled) {
    ImportGridClear();
    ShowInfoMessage(cancelled                                        ? nk::ReadCancelledMessage()
                    : failure == nk::OutOfMemoryReadMessage() ? failure
                                                              : QStringLiteral("ファイルを読み込めませんでした。\r\r") + failure);
    return;
  }
  FileNameLabel->setText(QFileInfo(path).fileName());
  // Drops the spare rows AppendRow reserved but keeps one blank row when nothing was taken: 25
  // rows give a row count of 26, none gives 2.
  grid->SetRowCount(std::max(FRows, 1) + 1);
  const QString leftOutNote = nk::RateLeftOutMessage(leftOut, ValueTitle(RateType));
  if (!leftOutNote.isEmpty()) ShowInfoMessage(leftOutNote);
  if (unclosedLine > 0) ShowInfoMessage(nk::UnclosedQuoteNote(unclosedLine));
  // A last line that became a row is told; one left out or asked about was named so.
  if (unended.line > 0 && lastTaken && !refused) ShowInfoMessage(nk::UnendedLastLineNote(unended));
  if (refused) {
    // The rows read so far stay in sight; nothing of this file can be imported.
    RateFrame->SetBarSize();
    grid->InvalidateGrid();
    return;
  }
  if (FRows == 0) {
    ShowInfoMessage(QStringLiteral("ファイルに有効なデータがありませんでした。"));
    return;
  }
  RateFrame->SetBarSize();
  grid->InvalidateGrid();
  EnableImport(true);
  // The folder is remembered only for a file that could be read and held usable rows.
  nk::RememberFolder(QStringLiteral("ImportPath"), nk::FolderOf(path), initialFolder);
  KeyEdit->setFocus();
}

// The list is rebuilt at each opening for the current RateType; the choice comes back to
// PopupSelected as an index into PopupItems.
void TRateImportForm::KeyBtnClick() {
  nk::MakeRateKeyPickList(RateType);
  ExecutePopList(KeyEdit, PopupItems, -1, [this](QObject* s, int i) { PopupSelected(s, i); }, KeyBtn, false);
}

void TRateImportForm::PopupSelected(QObject* Sender, int Index) {
  // An index outside the list, or a call for another field, leaves the present key as it was.
  if (Sender != KeyEdit || Index < 0 || Index >= PopupItems.size()) return;
  // The key is the second tab-separated field of the item. The displayed name is then looked up
  // from the key, as in FormShow, so the two stay in step.
  S_Key = GetTabField(PopupItems.at(Index), 2);
  KeyEdit->setText(nk::RateKeyName(RateType, S_Key));
  AccessBtn->setFocus();
}

void TRateImportForm::AccessBtnClick() {
  const bool currency = RateType == rtMType;
  // The base currency is refused like a missing key, with the same message.
  if (IsZeroText(S_Key) || (currency && IsBaseMType(S_Key))) {
    ShowInfoMessage(currency ? QStringLiteral("通貨タイプが指定されていません。\r\r通貨タイプを指定してから\"取り込み\"を行ってください。")
                             : QStringLiteral("銘柄が指定されていません。\r\r銘柄を指定してから\"取り込み\"を行ってください。"));
    KeyEdit->setFocus();
    return;
  }
  if (DataForm == nullptr) return;
  {
    // The inner block ends before done(), so the form is enabled again by the time it closes. An
    // early return or an exception enables it too.
    FormDisabled disabled(this);
    ProgBarOpen(this, currency ? QStringLiteral("ノカルに通貨レートを取り込み中です。") : QStringLiteral("ノカルに相場価格を取り込み中です。"),
                FRows, 1, false);
    nk::ProgBarOfferCancel();
    // The rows are read in one pass over the grid's records and only the last value of each date
    // reaches the work table (the rows of a large file repeat their dates many times over); the
    // stored rates change only in the write after it, so a cancel before then stores nothing.
    std::map<TDateTime, double> byDate;
    try {
      // The stored rates must be loaded before the file's values are written over them; otherwise
      // the final write would lose the dates the file does not mention.
      if (currency)
        DataForm->MRateRead(S_Key, this);
      else
        DataForm->BRateRead(S_Key, this);
      // Starts at 1 to pass over the titles and ends at FRows.
      RateFrame->Grid->ScanRows(1, FRows, [&](int, const TFileGridRecord& row) {
        const QString date = row.Cell(0).toString();
        if (ProgBarStep(date, 1, false)) return false;
        // Assignment lets a later row win: two rows of one day with 100 and then 101 leave 101,
        // written once. The map also hands the days to RateSWrite in ascending order. A date text
        // that is not ten characters long is skipped.
        if (date.size() == 10) byDate[ParseDate(date)] = static_cast<double>(ParseFloat(row.Cell(1).toString()));
        return true;
      });
      if (!ProgBarCancelled()) {
        // The work table stays open over the writes (opened and closed for each, a large file
        // took minutes).
        TSRateTable& work = *DataForm->SRateTable;
        work.Open(1);
        // Closes the table when a RateSWrite throws as well as after the last one.
        const auto close = qScopeGuard([&work] { work.Close(); });
        for (const auto& [date, value] : byDate) DataForm->RateSWrite(date, value);
      }
    } catch (...) {
      // The bar must go before the exception leaves, since no later line would close it.
      ProgBarClose();
      throw;
    }
    const bool cancelled = ProgBarCancelled();
    ProgBarClose();
    if (cancelled) {
      ShowInfoMessage(QStringLiteral("取り込みを中止しました。\r\r") +
                      (currency ? QStringLiteral("通貨レートは取り込まれていません。") : QStringLiteral("相場価格は取り込まれていません。")));
      return;
    }
    // From here on the import can no longer be cancelled.
    if (currency)
      DataForm->MRateWrite(S_Key);
    else
      DataForm->BRateWrite(S_Key);
    // Set only after the write has returned, so a cancelled or failed import leaves both flags as
    // they were.
    ViewReshowNeeded = true;
    DataChanged = true;
  }
  done(mrOk);
}

void TRateImportForm::HelpBtnClick() {
  ExecuteHelpDisp(RateType == rtMType ? QStringLiteral("h24") : QStringLiteral("h71"), this);
}

// The active modal window is preferred as owner, so the dialog opens above the one that called it.
// Key is copied back after a cancel too, so the caller must look at the result to know whether
// anything was stored.
int ExecuteRateImport(const QString& CalledForm, TRateType RateType, QString& Key) {
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TRateImportForm form(owner);
  form.CalledForm = CalledForm;
  form.RateType = RateType;
  form.S_Key = Key;
  const int result = form.exec();
  Key = form.S_Key;
  QCoreApplication::processEvents();
  return result == mrOk ? mrOk : mrCancel;
}
