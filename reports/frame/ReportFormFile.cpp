// The report window's buttons beyond paging: layout, printer, print, preview, and the file
// output frame whose rows each report window writes.
#include <QApplication>

#include <algorithm>
#include <memory>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/ProgBar.h"
#include "platform/Exception.h"
#include "platform/MessageDlg.h"
#include "print/EditLabel.h"
#include "print/ExportWriter.h"
#include "print/Printer.h"
#include "reports/frame/LayoutForm.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/ReportFileDialogs.h"
#include "reports/frame/ReportForm.h"
#include "reports/frame/TypeDef.h"

namespace nk::repo {

void TReportForm::LayoutBtnClick() {
  EndLabelEdit();
  ShowLayoutForm();
  if (LayoutReset) {
    FormShow();
    FormResize();
  } else {
    LayoutEdited();
  }
}

void TReportForm::PrinterBtnClick() {
  EndLabelEdit();
  const TPaperSetup shown = PagePaper();
  TPaperSetup paper = shown;
  int from = FromPage, to = ToPage;
  if (!SetPrinter(1, PageCount, from, to, paper)) return;
  // The printer and the range are the dialog's; the paper stays the page's (the layout's A4 in
  // its orientation), as in the preview's own set-up: the pages are laid out for that paper, and
  // another paper chosen in the dialog is put back on the printer.
  if (paper != shown) CreatePrinterEx().SetPaperSize(shown.PaperSize, shown.Orientation);
  FromPage = std::clamp(from, 1, std::max(1, PageCount));
  ToPage = std::clamp(to, FromPage, std::max(FromPage, PageCount));
}

TPaperSetup TReportForm::PagePaper() const {
  return {ReportPagePanel->RepoPage.PaperSize,
          ReportPagePanel->width() > ReportPagePanel->height() ? poLandscape : poPortrait};
}

void TReportForm::PrintBtnClick() {
  EndLabelEdit();
  if (ReportPrint().Print) ReportPrint().Print(*this);
}

void TReportForm::PreviewBtnClick() {
  EndLabelEdit();
  ClearButtonHints(FormBtn, PreviewBtn);
  repaint();
  QCoreApplication::processEvents();
  if (ReportPrint().Preview) ReportPrint().Preview(*this);
}

bool TReportForm::FileOutRows() {
  for (int k = 0; k < Work.KeyList.size(); ++k) {
    if (!FileOutWritesKey(k)) continue;
    if (ProgBarStep(FileOutStepText(k), 1, false) || ProgBarCancelled()) return false;
    FileOutKey(k);
  }
  return true;
}

QString TReportForm::FileOutStepText(int KeyIndex) const {
  const QStringList fields = Work.KeyList[KeyIndex].split(QLatin1Char('\t'));
  return fields.size() > 1 ? fields[1] : fields[0];
}

QString TReportForm::WriteFileOut(const QString& WorkFile, bool& Cancelled) {
  std::unique_ptr<TFont> font;
  if (FileOutUsesFont()) font = std::make_unique<TFont>();
  FileFont = font.get();
  Cancelled = false;
  QString failure;
  try {
    if (!CheckUnicodeText(ReportTitleLabel->Caption(), true)) FileOutScanTexts();
    OpenReportFile(WorkFile);
    FileOutHeading();
    Cancelled = !FileOutRows();
  } catch (const Exception& e) {
    failure = e.Message();
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  // The work file is closed whatever happened; a failed work file is never copied on.
  if (ReportFileOpen()) {
    try {
      CloseReportFile();
    } catch (const Exception& e) {
      if (failure.isEmpty()) failure = e.Message();
    }
  }
  FileFont = nullptr;
  return failure;
}

void TReportForm::FileOut() {
  const QString name = GetTextFileName(Request.Title);
  if (name.isEmpty()) return;
  // The window in front owns the progress: the preview when its file button asked, so it is the
  // one given back the keyboard afterwards, not this window beneath it.
  QWidget* front = QApplication::activeModalWidget();
  ProgBarOpen(front != nullptr ? front : this, QStringLiteral("ファイルを作成しています。　　しばらくお待ちください。"),
              FileOutRowCount(), 1, true);
  bool cancelled = false;
  const QString failure = WriteFileOut(ReportWorkFile(), cancelled);
  ProgBarClose();
  if (!failure.isEmpty()) {
    MessageDlg(QStringLiteral("ファイルを作成できませんでした。\r%1").arg(failure), mtError, mbOK);
    return;
  }
  if (!cancelled) SaveTextFile(name);
}

bool WriteReportFormFile(TReportForm& Form, const QString& OutPath, QString& Error) {
  Form.FormShow();  // the layout's title into the title label, the pages as the window has them
  return WriteReportFileByExtension(OutPath, Form.Request.Title, Error, [&](const QString& work) {
    ProgBarOpen(nullptr, QStringLiteral("ファイルを作成しています。　　しばらくお待ちください。"),
                Form.FileOutRowCount(), 1, true);
    bool cancelled = false;
    const QString failure = Form.WriteFileOut(work, cancelled);
    ProgBarClose();
    if (!failure.isEmpty()) Error = failure;
    return failure.isEmpty() && !cancelled;
  });
}

}  // namespace nk::repo
