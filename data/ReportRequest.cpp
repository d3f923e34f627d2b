#include "data/ReportRequest.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QSet>
#include <QSaveFile>
#include <QWidget>

#include <optional>

#include "controls/TStringListEs.h"
#include "data/CataloguePickLists.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "platform/ProgramLibrary.h"
#include "platform/StrToInt.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nk {

namespace {

using ReportExecProc = int (*)(intptr_t);

// Gives the calling window back to the user whatever happened: enabled, focused, in front.
class DisabledWindow {
 public:
  explicit DisabledWindow(QWidget* window) : window_(window) {
    if (window_ != nullptr) window_->setEnabled(false);
  }
  ~DisabledWindow() {
    if (window_ == nullptr) return;
    window_->setEnabled(true);
    window_->setFocus();
    window_->activateWindow();
    window_->window()->raise();
  }
  DisabledWindow(const DisabledWindow&) = delete;
  DisabledWindow& operator=(const DisabledWindow&) = delete;

 private:
  QWidget* window_;
};

const char* ExportName(ReportLibrary library) {
  return library == ReportLibrary::Graph ? "GraphExec" : "ReportExec";
}

// Calls the library's export (the library is loaded once and kept for the next request).
int CallLibrary(ReportLibrary library, intptr_t windowId, QString& error) {
  const QString what = library == ReportLibrary::Graph ? QStringLiteral("グラフ") : QStringLiteral("帳票");
  const auto proc = reinterpret_cast<ReportExecProc>(ProgramLibraryFunction(ReportLibraryPath(library), ExportName(library), what, error));
  if (proc == nullptr) return -1;
  return proc(windowId);
}

bool RemoveIfExists(const QString& path) { return !QFile::exists(path) || QFile::remove(path); }

// One row as one line of the rows file: a line break inside a cell would split the row in two
// for the reader, and a NUL would end the text there; breaks become blanks, NULs are dropped.
QString RowFileLine(QString line) {
  for (QChar& c : line)
    if (c == u'\r' || c == u'\n') c = u' ';
  line.remove(QChar(u'\0'));
  return line;
}

// The KEYn lines of [KEYLIST] in the file's lines (see ReadReportFile).
QList<QStringList> ScanKeyList(const QStringList& lines, int count) {
  QMap<int, QStringList> keys;
  bool inKeyList = false;
  for (const QString& line : lines) {
    if (line.startsWith(u'[')) {
      inKeyList = line.compare(QLatin1String("[KEYLIST]"), Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inKeyList) continue;
    QString value = line, name;
    CutField(value, QStringLiteral("="), name);
    name = name.toUpper();
    if (name == QLatin1String("KEYCOUNT") || !name.startsWith(QLatin1String("KEY"))) continue;
    const int n = ParseInt(name.mid(3, 99));
    if (n < 1 || n > count) continue;
    keys.insert(n, SplitCommaText(value));
  }
  const int last = keys.isEmpty() ? 0 : keys.lastKey();
  if (last > lines.size()) return keys.values();
  QList<QStringList> list;
  list.reserve(last);
  for (int n = 1; n <= last; ++n) list.append(keys.value(n));
  return list;
}

// The value of the last GROUPLIST line of [REPORT] in the file's lines, as written; none when
// the section holds no such line.
std::optional<QString> ScanGroupList(const QStringList& lines) {
  std::optional<QString> last;
  bool inReport = false;
  for (const QString& line : lines) {
    if (line.startsWith(u'[')) {
      inReport = line.compare(QLatin1String("[REPORT]"), Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inReport) continue;
    QString value = line, name;
    CutField(value, QStringLiteral("="), name);
    if (name.compare(kGroupListKey, Qt::CaseInsensitive) == 0) last = value;
  }
  return last;
}

}  // namespace

QString PeriodText(const QString& from, const QString& to) { return from + QStringLiteral(" ～ ") + to; }

QString ReportRequest::Text(QLatin1String key) const {
  for (const auto& [name, value] : keys)
    if (name.compare(key, Qt::CaseInsensitive) == 0) return value;
  return QString();
}

bool ReportRequest::Has(QLatin1String key) const {
  for (const auto& entry : keys)
    if (entry.first.compare(key, Qt::CaseInsensitive) == 0) return true;
  return false;
}

int ReportRequest::Number(QLatin1String key, int def) const { return StrToIntDef(Text(key), def); }

void ReportRequest::Set(QLatin1String key, const QString& value) {
  for (auto& entry : keys) {
    if (entry.first.compare(key, Qt::CaseInsensitive) != 0) continue;
    entry.second = value;
    return;
  }
  keys.append({QString(key), value});
}

QStringList ReportRequest::GroupList() const {
  return Has(kGroupListKey) ? SplitCommaText(Text(kGroupListKey)) : QStringList();
}

TDateTime ReportRequest::StartDate() const {
  const QString text = Text(kSystemStartDateKey);
  return text.isEmpty() ? 0 : ParseDate(text);
}

RequestBounds ReportRequest::Bounds() const { return ReadRequestBounds(Text(kBoundsKey)); }

QString ReportRequest::PeriodText() const { return nk::PeriodText(Date1(), Date2()); }

bool ReadReportFile(const QString& path, ReportRequest& request) {
  if (!QFileInfo(path).isFile()) return false;
  const auto file = std::make_shared<const MemIniFile>(path);
  const MemIniFile& ini = *file;
  if (ini.LoadFailed()) return false;
  request.reportName = ini.ReadString(kReportSection, kReportNameKey, QString());
  request.keys.clear();
  // A name given twice counts once; the set keeps a request of many keys linear to read.
  QSet<QString> seen{QString(kReportNameKey).toCaseFolded()};
  for (const QString& name : ini.ReadSection(kReportSection)) {
    const QString folded = name.toCaseFolded();
    if (seen.contains(folded)) continue;
    seen.insert(folded);
    request.keys.append({name, ini.ReadString(kReportSection, name, QString())});
  }
  const QStringList lines = ini.GetStrings();
  // A later GROUPLIST line replaces an earlier one (where a name given twice otherwise counts once).
  if (const std::optional<QString> groups = ScanGroupList(lines)) request.Set(kGroupListKey, *groups);
  const int count = std::max(0, ini.ReadInteger(kKeyListSection, kCountKey, 0));
  request.keyList = ScanKeyList(lines, count);
  request.file = file;
  return true;
}

QString ReportBoundsText(int left, int top, int width, int height) {
  return QStringLiteral("%1,%2,%3,%4")
      .arg(left + width / 6)
      .arg(top + height / 6)
      .arg((width / 6) * 4)
      .arg((height / 6) * 4);
}

QString ReportBounds(const QWidget* reference) {
  if (reference != nullptr) {
    const QRect r = reference->frameGeometry();
    SelectMonitor(r.left() + r.width() / 2, r.top() + r.height() / 2);
  } else {
    SelectMonitor(-9999, 0);
  }
  TRect area;
  GetWorkArea(area);
  return ReportBoundsText(area.Left, area.Top, area.Width(), area.Height());
}

void AddCommonReportKeys(ReportRequest& request, const QWidget* reference, bool withStartDate) {
  if (withStartDate) {
    request.keys.append({kSystemStartDateKey, FormatDateText(SystemStartDate)});
    request.keys.append({kOperationModeKey, QString::number(MaintenanceMode)});
  }
  request.keys.append({kBoundsKey, ReportBounds(reference)});
}

QString ReportRequestPath() { return UserPath + QStringLiteral("Temp/Report.BTF"); }
QString RepoDataPath() { return UserPath + QStringLiteral("Temp/RepoData.BTF"); }

QString ReportLibraryPath(ReportLibrary library) {
  return ProgramPath + QLatin1String(library == ReportLibrary::Graph ? kGraphLibraryFile : kReportLibraryFile);
}

bool WriteReportFile(const QString& path, const ReportRequest& request) {
  // UTF-16 with a mark, not ANSI: a brand or account name ANSI cannot carry would reach the report as "?".
  if (!RemoveIfExists(path) || !CreateUnicodeFile(path)) return false;
  MemIniFile ini(path);
  if (ini.LoadFailed() || ini.Encoding() != IniEncoding::Utf16LE) return false;
  ini.WriteString(kReportSection, kReportNameKey, request.reportName);
  for (const auto& [key, value] : request.keys) ini.WriteString(kReportSection, key, value);
  if (!request.keyList.isEmpty()) {
    for (qsizetype i = 0; i < request.keyList.size(); ++i)
      ini.WriteString(kKeyListSection, QStringLiteral("KEY%1").arg(i + 1), JoinCommaText(request.keyList[i]));
    ini.WriteInteger(kKeyListSection, kCountKey, static_cast<int>(request.keyList.size()));
  }
  return ini.UpdateFile();
}

bool WriteRepoDataFile(const QString& path, const ReportRequest& request) {
  if (!request.rows) return RemoveIfExists(path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray bytes;
  if (!request.ansiRows) bytes.append("\xFF\xFE", 2);
  for (const QStringList& row : *request.rows) {
    const QString line = RowFileLine(request.plainRows ? row.value(0) : JoinCommaText(row)) + QStringLiteral("\r\n");
    bytes.append(request.ansiRows ? ToAnsi(line) : ToUtf16LE(line));
  }
  return file.write(bytes) == bytes.size() && file.commit();
}

bool FlushReportLists() {
  const QString settings = TempDBPath + QStringLiteral("Nokaru.BTF");
  const QStringList none;
  const bool accounts =
      WriteIniList(settings, QStringLiteral("ACCOUNT"), AccountList ? AccountList->Lines() : none, 0);
  return accounts &&
         WriteIniList(settings, QStringLiteral("CATEGORY"), CategoryList ? CategoryList->Lines() : none, 0);
}

int ExecuteReportRequest(const ReportRequest& request) {
  DisabledWindow guard(request.window);
  SelectedReportName = request.reportName;
  const auto refuse = [](const QString& text) {
    ShowInfoMessage(text, ProgramTitle);
    return -1;
  };
  // A request that could not be written whole is not handed on (the library would report from
  // stale lists or an older request): the user is told instead.
  if (request.flushLists && !FlushReportLists())
    return refuse(QStringLiteral("アカウントとカテゴリーの一覧を書き込めませんでした。\rレポートを作成できません。"));
  const QString requestFile = ReportRequestPath();
  // A request that could not be written stops here rather than hand the library a stale or
  // partial request from an earlier call, which it would print as if it were this one.
  if (!WriteReportFile(requestFile, request) || (request.addSections && !request.addSections(requestFile))) {
    QFile::remove(requestFile);
    return refuse(QStringLiteral("レポートの依頼ファイル「Report.BTF」を書き込めませんでした。\rレポートを作成できません。"));
  }
  if (!WriteRepoDataFile(RepoDataPath(), request)) {
    QFile::remove(requestFile);
    return refuse(QStringLiteral("ファイルの書き出しが失敗しました。"));
  }
  QString error;
  const intptr_t windowId =
      request.window != nullptr ? static_cast<intptr_t>(request.window->window()->winId()) : 0;
  const int result = ReportLibraryServices().Call(request.library, windowId, error);
  if (result < 0) return refuse(error);
  if (result != 0) DataChanged = true;
  QCoreApplication::processEvents();
  return result;
}

ReportLibraryCalls& ReportLibraryServices() {
  static ReportLibraryCalls calls = [] {
    ReportLibraryCalls c;
    c.Call = CallLibrary;
    return c;
  }();
  return calls;
}

void ResetReportLibraryCalls() { ReportLibraryServices().Call = CallLibrary; }

}  // namespace nk
