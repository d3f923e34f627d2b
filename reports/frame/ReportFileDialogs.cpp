#include "reports/frame/ReportFileDialogs.h"

#include <QFileInfo>

#include "data/ExportWriters.h"
#include "platform/MessageDlg.h"
#include "print/ExportWriter.h"
#include "print/Printer.h"
#include "reports/frame/TypeDef.h"
#include "store/AtomicFile.h"
#include "store/DataLifecycle.h"

namespace nk::repo {

namespace {

const QString kCaption = QStringLiteral("ノカル６");

QString ExtensionOf(int FileType) {
  switch (FileType) {
    case rfText: return QStringLiteral(".txt");
    case rfCsv: return QStringLiteral(".csv");
    case rfHtml: return QStringLiteral(".htm");
    default: return QStringLiteral(".slk");
  }
}

}  // namespace

QString GetTextFileName(const QString& Title) {
  ReportFileType = rfSylk;
  ReportFileTitle = Title;
  const QString start = nk::ExportOutputFolder();
  nk::FileDialogRequest request;
  request.save = true;
  request.title = nk::SaveDialogTitle();
  request.filter = QStringLiteral(
      "ＳＹＬＫ(*.slk)|*.slk|テキスト(タブ区切り) (*.txt)|*.txt|ＣＳＶ(カンマ区切り) (*.csv)|*.csv|"
      "Webページ (*.htm;*.html)|*.htm");
  request.filterIndex = ReportFileType;
  request.defaultExt = QStringLiteral("slk");
  request.filterExts = {QStringLiteral("slk"), QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("htm")};
  request.startFolder = start;
  request.fileName = Title;
  int chosen = rfSylk;
  request.chosenFilter = &chosen;
  const nk::FileDialogFn dialog = nk::LifecycleLinks().FileDialog;
  QString name = dialog ? dialog(request) : QString();
  if (name.isEmpty()) return {};
  ReportFileType = chosen >= rfSylk && chosen <= rfHtml ? chosen : rfSylk;
  // A name with an extension keeps it; the format still follows the filter.
  if (QFileInfo(name).suffix().isEmpty()) name += ExtensionOf(ReportFileType);
  if (nk::RememberExportFolder(start, name)) SettingsChanged = true;
  return name;
}

void SaveTextFile(const QString& FileName) {
  if (nk::CopyFileAtomically(ReportWorkFile(), FileName)) {
    // Characters the file's code page cannot hold were replaced: told before the file is
    // announced as written, so the file differs from the window knowingly and a changed text is
    // never reported as plain success.
    if (const qsizetype replaced = ReplacedReportCharacters(); replaced > 0)
      MessageBoxCaption(nk::ReplacedCharactersNotice(replaced), kCaption, mtWarning, mbOK);
    MessageBoxCaption(FileName + QStringLiteral("\r\r  ファイルの書き出しが終了しました。           "), kCaption,
                      mtInformation, mbOK);
    return;
  }
  const QString hint = QFileInfo::exists(FileName) ? QStringLiteral("（ファイルが使用中の可能性があります）         ")
                                                   : QStringLiteral("（出力フォルダが書込不可の可能性があります）   ");
  MessageBoxCaption(FileName + QStringLiteral("\r\r  ファイルの書き出しが失敗しました。           \r") + hint, kCaption,
                    mtError, mbOK);
}

}  // namespace nk::repo
