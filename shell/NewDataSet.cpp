/*
 * Turns the guide's answers into a new, empty data set in the work folder. The page checks only
 * report a refusal and CreateNewDataSet does not repeat them, so they have to be asked beforehand.
 * CreateNewDataSet takes the folder, file name and tables from program-wide variables and replaces
 * what was open. Account and category lists are built as TAB rows in memory, turned into comma
 * text and stored in the settings file. The tables are created last, once they point into the
 * refilled folder.
 */
#include "shell/NewDataSet.h"

#include <QDir>
#include <QFileInfo>

#include "controls/TStringListEs.h"
#include "platform/IniFile.h"
#include "store/Backup.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"
#include "store/WorkFolderStamp.h"

namespace nk {
namespace {

QString Row(const QStringList& fields) { return fields.join(QLatin1Char('\t')); }

// Field n (from 0) of a TAB row.
QString Field(const QString& row, int n) { return row.section(QLatin1Char('\t'), n, n); }

// Code-carrying first field, name, empty comment and type.
QString ListRow(const QString& code, const QString& name, const QString& type) {
  // The empty comment keeps its place between two TABs, so the type is field 3, the same field
  // NewCategoryRows reads from a template row.
  return Row({code, name, QString(), type});
}

// The typed opening balance as money text: rounded to the ten-thousandth, 0 when empty.
QString CarryMoneyText(const QString& typed) {
  // Thousands commas are dropped before the conversion: "1,234.56789" becomes 1234.56789 and is
  // rounded to 1234.5679.
  QString text = TrimSpaces(typed);
  text.remove(QLatin1Char(','));
  bool ok = false;
  long double value = text.isEmpty() ? 0 : static_cast<long double>(text.toDouble(&ok));
  // ok is still false for an empty text and is set false for one that is no number or overflows,
  // so these cases end as 0.
  if (!ok) value = 0;
  value = RoundHalfUp(4, value);
  return FormatValueZero(QString(), 0, 4, value, QStringLiteral("f"), QString());
}

// Keys count from 1 while the list counts from 0: six rows give the keys "1" to "6" and COUNT 6.
// COUNT stays 0 until the last row is in.
void WriteList(MemIniFile& ini, const QString& section, const QStringList& rows) {
  ini.WriteInteger(section, QStringLiteral("COUNT"), 0);
  for (int i = 0; i < rows.size(); ++i) ini.WriteString(section, QString::number(i + 1), TabToCommaText(rows[i]));
  ini.WriteInteger(section, QStringLiteral("COUNT"), static_cast<int>(rows.size()));
}

}  // namespace

GuideCheck CheckUserPage(const QString& userName) {
  // Trimming is for the test only; a name of nothing but spaces is refused, while the stored name
  // stays as typed.
  if (TrimSpaces(userName).isEmpty()) return {GuideField::UserName, QStringLiteral("利用者名を入力してください。")};
  return {};
}

GuideCheck CheckAccountPage(const QString& cashName, const QString& startDateText) {
  if (TrimSpaces(cashName).isEmpty())
    return {GuideField::CashName, QStringLiteral("アカウントの名前を入力してください。")};
  // A text that is no day ("2026/13/01") counts as none: it would be stored as the start date.
  if (startDateText.isEmpty() || nk::TextToDate(startDateText) == 0)
    return {GuideField::StartDate, QStringLiteral("開始日付を入力してください。")};
  // Comparing the texts gives the order of the days only because year, month and day have fixed
  // widths with leading zeros. 1980/01/01 is the first day accepted and 2099/12/31 the last.
  if (startDateText < QStringLiteral("1980/01/01"))
    return {GuideField::StartDate, QStringLiteral("開始日付は、1980年より前の日付は設定できません。")};
  if (!(startDateText < QStringLiteral("2100/01/01")))
    return {GuideField::StartDate, QStringLiteral("開始日付は、2100年以降の日付は設定できません。")};
  return {};
}

QString CheckTemplatesFile(const QString& resourceFile) {
  // Category rows: code, name, comment and type; currency rows: key, name, symbol, decimals, code.
  constexpr int kCategoryFields = 4;
  constexpr int kCurrencyFields = 5;
  const MemIniFile ini(resourceFile);
  QStringList names, rows;
  // Only wholeness counts here: rows is a scratch list whose content is not used, and the && skips
  // the remaining reads after the first failure.
  bool whole = ReadIniListWhole(ini, QStringLiteral("CATEGORY"), names, 1) &&
               ReadIniListWhole(ini, QStringLiteral("MTYPE"), rows, 0, kCurrencyFields);
  // The number of template names decides which sections must exist: three names require
  // CATEGORY_1, CATEGORY_2 and CATEGORY_3.
  for (int n = 1; whole && n <= names.size(); ++n)
    whole = ReadIniListWhole(ini, QStringLiteral("CATEGORY_%1").arg(n), rows, 0, kCategoryFields);
  if (whole) return QString();
  return QStringLiteral("テンプレートファイルが見つからないか、壊れています。\r%1\r\r新しいデータは作成できません。")
      .arg(QDir::toNativeSeparators(resourceFile));
}

// The name is only looked up and no file is created, so it stays free only until something else
// writes a file of that name.
QString FreeDataFileName(const QString& DataFolder) {
  QString name = DataFolder + QStringLiteral("新しいデータ.bts");
  for (int k = 1; QFileInfo::exists(name); ++k)
    name = DataFolder + QStringLiteral("新しいデータ") + QString::number(k) + QStringLiteral(".bts");
  return name;
}

// A code is one mark, one level digit and an eight-character key: ".21A000001" is level 2 with key
// 1A000001. WriteNewSettingsFile stores that same key as CashAccStr, so the two must change
// together. Only the cash account row takes its values from choices; it has seven fields, the
// opening balance last.
QStringList NewAccountRows(const NewDataSetChoices& choices) {
  return {
      ListRow(QStringLiteral("-00H900000"), QStringLiteral("アカウントの残高"), QStringLiteral("0H")),
      ListRow(QStringLiteral("-11H900000"), QStringLiteral("資産アカウント"), QStringLiteral("1H")),
      Row({QStringLiteral(".21A000001"), choices.CashName, choices.CashComment, QStringLiteral("11"),
           choices.BaseMTypeKey, choices.StartDateText, CarryMoneyText(choices.CarryText)}),
      ListRow(QStringLiteral("-12H900000"), QStringLiteral("負債アカウント"), QStringLiteral("2H")),
      ListRow(QStringLiteral("+14H900000"), QStringLiteral("計算アカウント"), QStringLiteral("4H")),
      ListRow(QStringLiteral(".24N900000"), QStringLiteral("新しい計算ｱｶｳﾝﾄを作る..."), QStringLiteral("4N")),
  };
}

QStringList NewCategoryRows(const QStringList& templateRows) {
  TStringListEs tpl;
  // The key starts at the third character, after mark and level, which is why the loop below tests
  // code[2] for the kind of row.
  tpl.KeyPos = 3;
  tpl.KeyLen = 8;
  tpl.Assign(templateRows);
  const QString n6 = tpl.NewKey(QStringLiteral("6A0"), 0, 99999);
  const QString n7 = tpl.NewKey(QStringLiteral("7A0"), 0, 99999);
  // tpl does not receive the first new row, so the second expense key is counted up by hand:
  // 7A000012 is followed by 7A000013, padded to five digits to keep the key eight characters long.
  const QString n7next = QStringLiteral("7A0") + QStringLiteral("%1").arg(n7.mid(3).toInt() + 1, 5, 10, QLatin1Char('0'));

  // The income heading stands last in this block because the template's income rows are appended
  // right behind it.
  QStringList rows = {
      ListRow(QStringLiteral("-05H900000"), QStringLiteral("アクチュアルデータ"), QStringLiteral("5H")),
      ListRow(QStringLiteral("+1MH900000"), QStringLiteral("資金移動"), QStringLiteral("MH")),
      ListRow(QStringLiteral(".2MS911000"), QStringLiteral("資産ｱｶｳﾝﾄ ⇒ 資産ｱｶｳﾝﾄ"), QStringLiteral("MS")),
      ListRow(QStringLiteral(".2MS912000"), QStringLiteral("資産ｱｶｳﾝﾄ ⇒ 負債ｱｶｳﾝﾄ （返済）"), QStringLiteral("MS")),
      ListRow(QStringLiteral(".2MS921000"), QStringLiteral("負債ｱｶｳﾝﾄ ⇒ 資産ｱｶｳﾝﾄ （借入）"), QStringLiteral("MS")),
      ListRow(QStringLiteral(".2MS922000"), QStringLiteral("負債ｱｶｳﾝﾄ ⇒ 負債ｱｶｳﾝﾄ"), QStringLiteral("MS")),
      ListRow(QStringLiteral("-16H900000"), QStringLiteral("収　入"), QStringLiteral("6H")),
  };
  bool incomeDone = false;
  // Closes the income part and opens the expense part with its heading. It must run exactly once,
  // between the last income row and the first expense row; incomeDone guards that.
  auto incomeTail = [&] {
    rows << ListRow(QStringLiteral("+26F800000"), QStringLiteral("利子・配当など"), QStringLiteral("68"))
         << ListRow(QStringLiteral(".3") + n6, QStringLiteral("預金利子"), QStringLiteral("6A"))
         << ListRow(QStringLiteral(".36A800000"), QStringLiteral("その他"), QStringLiteral("68"))
         << ListRow(QStringLiteral(".26N900000"), QStringLiteral("新しい収入カテゴリーを作る．．．"), QStringLiteral("6N"))
         << ListRow(QStringLiteral("-17H900000"), QStringLiteral("支　出"), QStringLiteral("7H"));
    incomeDone = true;
  };
  for (const QString& row : templateRows) {
    const QString code = Field(row, 0);
    // The length test comes first because code[1] and code[2] are read next. Level-1 headings are
    // dropped since this function supplies its own.
    if (code.size() < 3 || code[1] == QLatin1Char('1')) continue;
    // The first row whose key does not start with 6 ends the income part. With keys 6A, 6A, 7A the
    // tail goes in before the third row.
    if (!incomeDone && code[2] != QLatin1Char('6')) incomeTail();
    rows << ListRow(code, Field(row, 1), Field(row, 3));
  }
  // A template without expense rows never triggers the tail in the loop, and the expense heading
  // would be absent.
  if (!incomeDone) incomeTail();
  rows << ListRow(QStringLiteral("+27F800000"), QStringLiteral("利息・手数料など"), QStringLiteral("78"))
       << ListRow(QStringLiteral(".3") + n7, QStringLiteral("借入金利息"), QStringLiteral("7A"))
       << ListRow(QStringLiteral(".3") + n7next, QStringLiteral("振込手数料"), QStringLiteral("7A"))
       << ListRow(QStringLiteral(".37A800000"), QStringLiteral("その他"), QStringLiteral("78"))
       << ListRow(QStringLiteral(".27N900000"), QStringLiteral("新しい支出カテゴリーを作る．．．"), QStringLiteral("7N"))
       << ListRow(QStringLiteral("+19H900000"), QStringLiteral("計算カテゴリー"), QStringLiteral("9H"))
       << ListRow(QStringLiteral("+29S600000"), QStringLiteral("キャッシュフロー:入金"), QStringLiteral("9S"))
       << ListRow(QStringLiteral(".39S600001"), QStringLiteral("収入による入金"), QStringLiteral("9S"))
       << ListRow(QStringLiteral(".39S600002"), QStringLiteral("資金移動による入金"), QStringLiteral("9S"))
       << ListRow(QStringLiteral("+29S700000"), QStringLiteral("キャッシュフロー:出金"), QStringLiteral("9S"))
       << ListRow(QStringLiteral(".39S700001"), QStringLiteral("支出による出金"), QStringLiteral("9S"))
       << ListRow(QStringLiteral(".39S700002"), QStringLiteral("資金移動による出金"), QStringLiteral("9S"))
       << ListRow(QStringLiteral(".29N900000"), QStringLiteral("新しい計算カテゴリーを作る．．．"), QStringLiteral("9N"));
  return rows;
}

bool WriteNewSettingsFile(const QString& fileName, const NewDataSetChoices& choices,
                          const QStringList& templateRows, TDateTime now) {
  // The file has to exist before MemIniFile opens it. The values below are then collected in
  // memory and reach the disk in UpdateFile, whose result is returned.
  if (!CreateUnicodeFile(fileName)) return false;
  MemIniFile ini(fileName);
  const QString sys = QStringLiteral("SYSTEM");
  ini.WriteString(sys, QStringLiteral("DataVersion"), QStringLiteral("Ver. 6.2"));
  // In this format mm is the month and nn the minutes.
  ini.WriteString(sys, QStringLiteral("SaveDate"), FormatDateTime(u"yyyy/mm/dd hh:nn:ss", now));
  ini.WriteString(sys, QStringLiteral("AccessDate"), FormatDateTime(u"yyyy/mm/dd", now));
  ini.WriteString(sys, QStringLiteral("UserName"), choices.UserName);
  ini.WriteInteger(sys, QStringLiteral("StartMonthOfYear"), choices.StartMonthOfYear);
  ini.WriteInteger(sys, QStringLiteral("StartDayOfMonth"), choices.StartDayOfMonth);
  ini.WriteInteger(sys, QStringLiteral("StartDayOfWeek"), choices.StartDayOfWeek);
  ini.WriteString(sys, QStringLiteral("MonthOfStartDay"),
                  choices.MonthOfStartDayNext ? QStringLiteral("Next") : QStringLiteral("Current"));
  ini.WriteInteger(sys, QStringLiteral("TaxRate"), 8);
  const QString graph = QStringLiteral("ACCGRAPH");
  ini.WriteInteger(graph, QStringLiteral("COUNT"), 0);
  ini.WriteInteger(graph, QStringLiteral("AccGraphIndex"), 0);
  ini.WriteInteger(graph, QStringLiteral("AccGraphMode"), 0);
  ini.WriteInteger(graph, QStringLiteral("AccGraphHeight"), 70);
  ini.WriteString(sys, QStringLiteral("CashAccStr"), QStringLiteral("1A000001"));
  WriteList(ini, QStringLiteral("ACCOUNT"), NewAccountRows(choices));
  WriteList(ini, QStringLiteral("CATEGORY"), NewCategoryRows(templateRows));
  return ini.UpdateFile();
}

void CreateNewDataSet(const NewDataSetChoices& choices, const QStringList& templateRows) {
  // The lock entry is closed while DataFileName still names the old data set, and the table names
  // are cleared before their folder is deleted.
  DataForm->DBConfigClose(DataFileName);
  DataForm->SetTableName(QString());
  DeleteFolder(TempDBPath, nullptr);
  QDir().mkpath(TempDBPath);
  StampWorkFolder(TempDBPath);  // without it the save refuses and says so
  SessionDate = DateOf(Now());
  DataFileTime = 0;
  WriteNewSettingsFile(TempDBPath + QStringLiteral("Nokaru.BTF"), choices, templateRows, Now());
  // The settings file has just been started anew, so the currency list can only be added after it.
  DataForm->BaseMTypeWrite();
  DataFileName = FreeDataFileName(UserPath + QStringLiteral("Data/"));
  // The tables need the new folder before CreateTable, which makes them there.
  DataForm->SetTableName(TempDBPath);
  for (TRecordTableBase* table :
       std::initializer_list<TRecordTableBase*>{DataForm->ActualTable, DataForm->BudgetTable, DataForm->NotesTable,
                                                DataForm->LoanTable, DataForm->TradeTable, DataForm->MRateTable,
                                                DataForm->BRateTable, DataForm->DiaryTable})
    table->CreateTable();
}

}  // namespace nk
