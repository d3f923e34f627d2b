#include "reports/frame/DiaryKeys.h"

#include <QFile>
#include <QRegularExpression>

#include "data/Journal.h"
#include "data/ReportRequest.h"
#include "platform/Cp932.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/TypeDef.h"
#include "store/Data.h"
#include "store/FuncsScreen.h"
#include "store/NKTable.h"

namespace nk::repo {

::TDataForm* DiaryDataForm = nullptr;

namespace {

::TDataForm& Diaries() { return *(DiaryDataForm ? DiaryDataForm : ::DataForm); }

// The lines of a text file as a string list loads them: the encoding from the byte-order mark
// (CP932 without one), lines ending at CR LF, LF or CR, no empty line after the last break.
QStringList TextFileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  QString text;
  if (bytes.startsWith("\xFF\xFE")) text = nk::FromUtf16LE(bytes.constData() + 2, bytes.size() - 2);
  else if (bytes.startsWith("\xEF\xBB\xBF")) text = QString::fromUtf8(bytes.mid(3));
  else text = nk::FromAnsi(bytes);
  if (text.isEmpty()) return {};
  static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
  QStringList lines = text.split(breaks);
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

void ReadDiaryDays() {
  TDiaryTable& table = *Diaries().DiaryTable;
  const nk::OpenedTable open(table, 1);
  QString previous;
  for (table.Find(ReportDate1); !table.Eof(); table.Next()) {
    const QString day = table.DKey().left(10);
    if (day > ReportDate2) break;
    if (KeyList.isEmpty() || day != previous) KeyList << day;
    previous = day;
  }
}

}  // namespace

bool MakeDiaryKeyList() {
  KeyList.clear();
  const QString days = nk::RepoDataPath();
  if (QFile::exists(days)) KeyList = TextFileLines(days);
  else ReadDiaryDays();
  if (!KeyList.isEmpty()) return true;
  ShowInfoMessage(QStringLiteral("対象データはありませんでした。"));
  return false;
}

void ReportDiaryRead(const QString& DDate, QStringList& DList, int DiaryWidth, bool IsTitle) {
  if (IsTitle) {
    DList.clear();
    QString title = Diaries().DiaryRead(DDate, nullptr, 0);
    if (DiaryWidth > 0) {
      QString head;
      SplitAtWidth(title, DiaryWidth, head);
      title = head;
    }
    DList << DDate + u'\t' + title;
    return;
  }
  Diaries().DiaryRead(DDate, &DList, 0);
  if (DList.isEmpty()) DList << QString();
  if (DiaryWidth > 0) WrapTextLines(DList, DiaryWidth);
  for (qsizetype i = 0; i < DList.size(); ++i) DList[i] = (i == 0 ? DDate : QString()) + u'\t' + DList[i];
}

}  // namespace nk::repo
