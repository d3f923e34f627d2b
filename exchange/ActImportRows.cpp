#include "exchange/ActImportRows.h"

#include <algorithm>

#include <cfenv>
#include <cmath>
#include <optional>

#include <QRegularExpression>

#include "data/Notes.h"
#include "data/RegisterRows.h"
#include "exchange/ConvertName.h"
#include "platform/DateTime.h"
#include "store/BudgetMonths.h"
#include "store/CommonIni.h"
#include "store/CsvCells.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TextFileLines.h"

namespace nk {

const QString kImportUnusedRole = QStringLiteral("------");

namespace {

const QString kDateRole = QStringLiteral("日　付");
const QString kMonthRole = QStringLiteral("年　月");
const QString kCategoryRole = QStringLiteral("カテゴリー");
const QString kAccountRole = QStringLiteral("アカウント");
const QString kIncomeRole = QStringLiteral("入金額");
const QString kExpenseRole = QStringLiteral("出金額");
const QString kBudIncomeRole = QStringLiteral("予算の収入額");
const QString kBudExpenseRole = QStringLiteral("予算の支出額");
const QString kMemoRole = QStringLiteral("メ　モ");
const QString kGroupRole = QStringLiteral("グループ");

// Comma text whose blanks and control characters belong to the cells (quotes group; a TAB separates).
QStringList SplitCsv(const QString& Line) { return SplitCommaText(Line, /*blankSeparates=*/false); }

// The TAB rule: each TAB ends a cell; the rest after the last TAB is a cell when not empty.
QStringList SplitTabs(const QString& Line, int Limit) {
  QStringList cells;
  qsizetype from = 0;
  while (from < Line.size() && (Limit < 0 || cells.size() < Limit)) {
    const qsizetype tab = Line.indexOf(u'\t', from);
    if (tab < 0) {
      cells << Line.mid(from);
      break;
    }
    cells << Line.mid(from, tab - from);
    from = tab + 1;
  }
  return cells;
}

QString Cell(const QStringList& Cells, int Col) { return Col >= 0 && Col < Cells.size() ? Cells[Col] : QString(); }

QString RowMessage(const QString& Text, int LineNo) {
  return Text + QString::number(LineNo) + QStringLiteral(")\rこのデータは読み込まれません。\r\r次のデータの読み込みを続行しますか？");
}

}  // namespace

QStringList ImportRoleNames(TActualMode Mode) {
  if (Mode == amBudget) return {kMonthRole, kCategoryRole, kBudIncomeRole, kBudExpenseRole, kMemoRole};
  return {kDateRole, kCategoryRole, kAccountRole, kIncomeRole, kExpenseRole, kMemoRole, kGroupRole};
}

bool IsBlankImportLine(const QString& Line) {
  for (QChar c : Line)
    if (c.unicode() > 0x20) return false;
  return true;
}

bool IsCsvImportFile(const QString& FileName) { return FileName.toUpper().endsWith(QStringLiteral(".CSV")); }

int CountImportCells(const QString& Line, bool Csv) {
  return static_cast<int>(Csv ? SplitCsv(Line).size() : SplitTabs(Line, -1).size());
}

QStringList SplitImportLine(const QString& Line, bool Csv, int Count) {
  QStringList cells = Csv ? SplitCsv(Line) : SplitTabs(Line, Count);
  // The apostrophe the CSV export puts before a text a spreadsheet would run comes off again.
  if (Csv)
    for (QString& cell : cells) cell = UnmarkedCsvCell(cell);
  while (cells.size() > Count) cells.removeLast();
  while (cells.size() < Count) cells << QString();
  return cells;
}

QStringList ReadImportLines(const QString& FileName, const std::function<bool(qint64)>& Progress, bool* LastLineCut,
                            int* UnclosedLine, TUnendedLastLine* Unended) {
  QStringList lines;
  ForEachTextRecord(
      FileName, IsCsvImportFile(FileName) ? TRecordQuotes::Comma : TRecordQuotes::Tab,
      [&lines](QString& line) {
        // A NUL would end a cell of the grid; taken out, it would join what stands on either side
        // ("1\0200" read as 1,200, "2025/05/0\05" as the 5th). It stands as another control
        // character instead: a date or amount holding it is refused, a memo loses it with a word.
        if (line.contains(QChar(u'\0'))) {
          if (IsBlankImportLine(QString(line).remove(QChar(u'\0')))) return true;
          line.replace(QChar(u'\0'), kNulStandIn);
        }
        if (!IsBlankImportLine(line)) lines << std::move(line);
        return true;
      },
      Progress, LastLineCut, UnclosedLine, Unended);
  return lines;
}

QString CutLastLineNote() {
  return QStringLiteral("ファイルの最後の行が文字の途中で切れているため、この行は読み込みませんでした。");
}

QString ImportClosingNote(int BeyondRange, int Cut, bool Groups, int Stripped, int Refused) {
  QStringList lines;
  if (Refused > 0)
    lines << QStringLiteral("登録できなかった明細データがあります：%1件\r"
                            "（登録されていない明細として残しています。内容を修正して登録してください。）")
                 .arg(Refused);
  if (BeyondRange > 0)
    lines << QStringLiteral("残高が大きすぎるため取り込まなかった明細データがあります：%1件").arg(BeyondRange);
  if (Cut > 0)
    lines << (Groups ? QStringLiteral("メモまたはグループが長すぎるため、末尾を切り詰めて取り込んだ明細データがあります：%1件")
                     : QStringLiteral("メモが長すぎるため、末尾を切り詰めて取り込んだ明細データがあります：%1件"))
                 .arg(Cut);
  if (Stripped > 0)
    lines << (Groups ? QStringLiteral("メモまたはグループのタブや改行などの制御文字を取り除いて取り込んだ明細データがあります：%1件")
                     : QStringLiteral("メモのタブや改行などの制御文字を取り除いて取り込んだ明細データがあります：%1件"))
                 .arg(Stripped);
  return lines.join(u'\r');
}

QString ImportStartDateText(bool transfer, const QString& start, const QString& name) {
  return (transfer ? QStringLiteral("資金移動のアカウントの開始日： ") : QStringLiteral("アカウントの開始日： ")) + start +
         QStringLiteral(" より前の日付が設定されています。") + QChar(u'\r') + QChar(u'\r') +
         QStringLiteral("アカウントの開始日より前の日付のデータを登録すると、アカウントの開始日が自動的に") +
         QStringLiteral("変更されますので、データ登録後に開始残高を正しい金額に修正してください。") + QChar(u'\r') + QChar(u'\r') +
         QStringLiteral("　・アカウントの開始残高の変更方法：") + QChar(u'\r') + QStringLiteral("　　　マネービュアー上で ") + name +
         QStringLiteral(" をダブルクリックし、") + QChar(u'\r') +
         QStringLiteral("　　　「変更」ボタンをクリックしてから、開始残高を変更します。") + QChar(u'\r') + QChar(u'\r') +
         QStringLiteral("データを登録してもいいですか？");
}

ImportColumns ImportColumnsOf(const QStringList& Roles, TActualMode Mode) {
  ImportColumns c;
  for (int col = 0; col < Roles.size(); ++col) {
    const QString& r = Roles[col];
    if (r == kDateRole || r == kMonthRole) c.date = col;
    else if (r == kCategoryRole) c.category = col;
    else if (r == kAccountRole && Mode == amActual) c.account = col;
    else if (r == kIncomeRole || r == kBudIncomeRole) c.income = col;
    else if (r == kExpenseRole || r == kBudExpenseRole) c.expense = col;
    else if (r == kMemoRole) c.memo = col;
    else if (r == kGroupRole && Mode == amActual) c.group = col;
  }
  return c;
}

QString MissingRolesMessage(const ImportColumns& Cols, TActualMode Mode) {
  const bool amount = Cols.income >= 0 || Cols.expense >= 0;
  if (Mode == amBudget) {
    if (Cols.date >= 0 && Cols.category >= 0 && amount) return QString();
    return QStringLiteral("年月、カテゴリー、予算の収入額または支出額は必須項目です。");
  }
  if (Cols.date >= 0 && Cols.category >= 0 && Cols.account >= 0 && amount) return QString();
  return QStringLiteral("日付、カテゴリー、アカウント、入金額または出金額は必須項目です。");
}

QString TImportLookup::AccNo(const QString& Name) {
  const auto it = acc_.constFind(Name);
  if (it != acc_.cend()) return *it;
  QString code;
  FindAccNoByName(accList_, Name, code);
  acc_.insert(Name, code);
  return code;
}

QString TImportLookup::CatNo(const QString& Text, QChar Kind) {
  const QString key = Kind + Text;
  const auto it = cat_.constFind(key);
  if (it != cat_.cend()) return *it;
  QString code;
  FindCatNoByText(catList_, Text, Kind, code, folders_);
  cat_.insert(key, code);
  return code;
}

QString ImportQuoteMessage(const QString& Line, bool Csv, const ImportColumns& Cols, int LineNo) {
  if (!Csv) return QString();
  const int moved = CommaQuoteMovesFrom(Line, /*blankSeparates=*/false);
  const int last = std::max({Cols.date, Cols.category, Cols.account, Cols.income, Cols.expense, Cols.memo, Cols.group});
  if (moved < 0 || moved > last) return QString();
  return RowMessage(QStringLiteral("引用符が正しく閉じられていないデータがあります。(No.:"), LineNo);
}

QString ConvertImportRow(const QStringList& Cells, int LineNo, const ImportColumns& Cols, TActualMode Mode,
                         TImportLookup& Lookup, QStringList& Row, bool* Cut, bool* Stripped) {
  Row.clear();
  if (Cut != nullptr) *Cut = false;
  if (Stripped != nullptr) *Stripped = false;
  const bool budget = Mode == amBudget;
  const QString dateText = Cell(Cells, Cols.date);
  const QString catText = Cell(Cells, Cols.category);
  const QString accText = Cell(Cells, Cols.account);
  const Currency income = Cols.income >= 0 ? ImportAmount(Cell(Cells, Cols.income)) : Currency();
  const Currency expense = Cols.expense >= 0 ? ImportAmount(Cell(Cells, Cols.expense)) : Currency();
  bool cut = false, stripped = false;
  const QString memo = ImportFieldText(Cell(Cells, Cols.memo), kImportMemoUnits, cut, &stripped);
  // A group named whole as it is stored keeps its name, longer than the line's field or not.
  bool groupCut = false;
  const QString named = ImportFieldText(Cell(Cells, Cols.group), nk::kNotesTextLength, groupCut, &stripped);
  const QString group = nk::NoteTextToFile(nk::kGroupCode, named, kImportGroupUnits);
  if (groupCut || group != named) cut = true;

  static const TDateTime first = nk::EncodeDate(1980, 1, 1);
  static const TDateTime last = nk::EncodeDate(2100, 1, 1);
  TDateTime date = 0;
  bool yearBelow100 = false;
  const bool dateWhole = ImportDateReadWhole(dateText, budget, yearBelow100);
  if (budget) {
    // A month the reader stops short of is no month the program holds. (TryParseDate: 1899/12,
    // whose first day has the value 0, is an early month, not none.)
    if (!TryParseDate(dateText + QStringLiteral("/01"), date) || !dateWhole)
      return RowMessage(QStringLiteral("年月が登録されていないデータがあります。(No.:"), LineNo);
    // The budget months' range is refused here with its line, in the words of the line import
    // (a year below 100 is early there too), not later when the line is stored: there the
    // refusal named no line.
    if (yearBelow100) return RowMessage(QStringLiteral("1980年より前の日付のデータがあります。(No.:"), LineNo);
    switch (PlaceOfBudgetMonth(FormatDateText(QStringLiteral("yyyy/mm"), date))) {
      case BudgetMonthPlace::Early:
        return RowMessage(QStringLiteral("1980年より前の日付のデータがあります。(No.:"), LineNo);
      case BudgetMonthPlace::Late:
        return RowMessage(QStringLiteral("2100年以降の日付のデータがあります。(No.:"), LineNo);
      case BudgetMonthPlace::Inside:
        break;
    }
  } else {
    if (!TryParseDate(dateText, date)) return RowMessage(QStringLiteral("日付が登録されていないデータがあります。(No.:"), LineNo);
    if (!dateWhole) return RowMessage(QStringLiteral("日付の書き方が正しくないデータがあります。(No.:"), LineNo);
    if (date < first || yearBelow100) return RowMessage(QStringLiteral("1980年より前の日付のデータがあります。(No.:"), LineNo);
    if (date >= last) return RowMessage(QStringLiteral("2100年以降の日付のデータがあります。(No.:"), LineNo);
  }
  // An amount beyond the range has its own message: read as 0 it would store the other amount
  // alone, or be told as no amount at all.
  if ((Cols.income >= 0 && !ImportAmountFits(Cell(Cells, Cols.income))) ||
      (Cols.expense >= 0 && !ImportAmountFits(Cell(Cells, Cols.expense))))
    return RowMessage(QStringLiteral("金額が大きすぎるデータがあります。(No.:"), LineNo);
  // An amount is read whole or not at all: a sign after it, a letter or commas out of place
  // would store another amount than the one written.
  if ((Cols.income >= 0 && !ImportAmountReadWhole(Cell(Cells, Cols.income))) ||
      (Cols.expense >= 0 && !ImportAmountReadWhole(Cell(Cells, Cols.expense))))
    return RowMessage(QStringLiteral("金額の書き方が正しくないデータがあります。(No.:"), LineNo);
  if (income.IsZero() && expense.IsZero())
    return RowMessage(QStringLiteral("金額が登録されていないデータがあります。(No.:"), LineNo);
  if (!income.IsZero() && !expense.IsZero())
    return RowMessage(budget ? QStringLiteral("収入額、支出額が共に登録されているデータがあります。(No.:")
                             : QStringLiteral("入金額、出金額が共に登録されているデータがあります。(No.:"),
                      LineNo);

  const QString catNo = Lookup.CatNo(catText, income.IsZero() ? u'7' : u'6');
  if (budget) {
    Row = {FormatDateText(QStringLiteral("yyyy/mm"), date), catText, catNo, CurrencyText(income), CurrencyText(expense),
           memo};
  } else {
    Row = {FormatDateText(date), catText, catNo, accText, Lookup.AccNo(accText), CurrencyText(income),
           CurrencyText(expense), memo, group};
  }
  if (Cut != nullptr) *Cut = cut;
  if (Stripped != nullptr) *Stripped = stripped;
  return QString();
}

}  // namespace nk
