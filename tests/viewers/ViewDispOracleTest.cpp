// The viewer matrices against brute-force sums: for every first day of the fiscal month (1 to
// 31), fiscal years starting in April and in February, every display unit and view dates around
// CurMonthStart, CurYearStart, ViewerLimitDate and the data's first year, every cell of the five
// matrices equals what the journal lines and opening balances give when summed directly (no
// viewer table, no column search). The column dates come from the periods fixture
// (tests/fixtures/periods, a model written apart from the program).
//
// The data: yen and dollar accounts with rates, a brand holding with prices, a folder with an
// account that opens inside the shown range and one that opens after ViewerLimitDate, a card,
// credit sales that post to an unsettled-cash row before and after ViewerLimitDate,
// calculation rows on both sides, budgets, lines up to after ViewerLimitDate, and the balance
// graph of the dollar account and the folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <map>
#include <random>

#include "common/DateText.h"
#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTrees.h"
#include "data/MoneyConvert.h"
#include "data/Periods.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/ViewerCalls.h"
#include "viewers/ViewerMatrices.h"
#include "viewers/ViewerPeriods.h"

namespace {

using nktest::ParsedDate;

// Cells are written with '|' where the program has tabs, so no field may itself hold a '|'.
// GetTabField counts fields from 1: in an account row, field 6 is the opening date and field 7 the
// opening balance, while field 5 of a calculation row lists its members.
QStringList OracleRows(std::initializer_list<const char*> rows) {
  QStringList out;
  for (const char* r : rows) out << QString::fromUtf8(r).replace(u'|', u'\t');
  return out;
}

// Creates the list only when the global pointer is still null and otherwise refills it, so the
// lists outlive each test. With position 3 and length 8 the key of ".21A000001" is "1A000001",
// without the branch mark and the level digit.
void MakeOracleList(TStringListEs*& list, int pos, int len, const QStringList& rows) {
  if (!list) list = new TStringListEs;
  list->Clear();
  list->KeyPos = pos;
  list->KeyLen = len;
  list->Assign(rows);
}

// Month starts of the fixture by start day: [day][(year - 2022) * 12 + month - 1].
const std::map<int, std::vector<TDateTime>>& OracleMonthStarts() {
  // Read once for the whole run and shared by all start days. Index 0 is January 2022, so January
  // 2024 is index 24. If the file does not open the map stays empty, and Starts() then throws from
  // at().
  static const std::map<int, std::vector<TDateTime>> starts = [] {
    std::map<int, std::vector<TDateTime>> s;
    QFile f(nktest::FixturePath(QStringLiteral("periods/month_starts.txt")));
    if (!f.open(QIODevice::ReadOnly)) return s;
    QTextStream in(&f);
    while (!in.atEnd()) {
      const QStringList l = in.readLine().trimmed().split(u' ');
      // Months are kept in the order of the file. The binary searches in MonthStartOf and
      // MonthIndexOf need them ascending for each start day.
      if (l.size() == 2) s[l[0].toInt()].push_back(ParseDate(l[1]));
    }
    return s;
  }();
  return starts;
}

// In each tree row the second character is the level and the third the class of the code.
// IsAncestor and Receives read the tree from these alone, so the order of the rows matters: a row
// belongs to the nearest row above it with a lower level.
void FillOracleLists() {
  BaseMTypeKey = QStringLiteral("JP");
  BaseMTypeDecimals = 0;
  CashAccStr = QStringLiteral("1A000001");
  MakeOracleList(MTypeList, 1, 2, OracleRows({"JP|円|￥|0|JPY", "US|ドル|$|2|USD"}));
  MakeOracleList(BrandList, 1, 5, OracleRows({"10001|トヨタ|7203|0|JP|1|0|0"}));
  MakeOracleList(AccountList, 3, 8, OracleRows({
      "-00H900000|アカウントの残高||0H",
      "-11H900000|資産アカウント||1H",
      ".21A000001|現金||11|JP|2023/01/15|1000",
      ".21A000002|普通預金||12|JP|2023/03/20|250000",
      ".21A000003|ドル預金||12|US|2023/02/01|50.25",
      "-21F000001|貯金箱||1F",
      ".31A000005|青い箱||12|JP|2023/09/05|7000",
      ".31A000006|赤い箱||12|JP|2024/06/01|300",
      "-21A000004|証券||13|JP|2023/01/20|0",
      ".31A400004|預り金|00000|14||2023/01/20|0",
      ".31A500004|トヨタ|10001|15||2023/01/20|10",
      ".31S400004|未決済金||1S||2023/01/20|",
      "-12H900000|負債アカウント||2H",
      ".22A000007|カード||21|JP|2023/01/31|-3000",
      "-14H900000|計算アカウント||4H",
      ".24A100001|純資産||4A|1A000001;2A000007;1F000001",
      ".24N900000|新しい計算ｱｶｳﾝﾄを作る...||4N",
  }));
  MakeOracleList(CategoryList, 3, 8, OracleRows({
      "-05H900000|アクチュアルデータ||5H",
      "-16H900000|収　入||6H",
      ".26A000001|給与||6A",
      "-17H900000|支　出||7H",
      "-27F000001|食費||7F",
      ".37A000001|外食||7A",
      ".37A000002|食材||7A",
      ".27A000003|住居||7A",
      "-19H900000|計算カテゴリー||9H",
      ".29A600001|収支||9A|6A000001;7F000001",
      ".29A600002|食費計||9A|7A000001;7A000002",
      ".29S600001|収入||9S",
      ".29S600002|振替入||9S",
      ".29S700001|支出||9S",
      ".29S700002|振替出||9S",
      ".1MS911000|振替||MS",
      ".1MS912000|振替||MS",
      ".1MS921000|振替||MS",
  }));
  // One empty entry per currency and per brand, so that no rate read in an earlier test is carried
  // into this one.
  MRateCache.assign(std::size_t(MTypeList->Count()), {});
  BRateCache.assign(std::size_t(BrandList->Count()), {});
  AccGraphList = QStringList{QStringLiteral("推移\t1A000003;1F000001")};
}

// One amount a line or an opening balance posts: code, date, amount (own currency or units for
// balance codes, base currency for the others).
struct Posting {
  // One journal line gives several postings, one per side with an amount, and each leaf account
  // gives one more for its opening balance.
  QString code;
  TDateTime date;
  Currency amount;
};

struct OracleBudget {
  // Compared as text with the month labels, which works because year and zero-padded month sort in
  // date order.
  QString month;  // "yyyy/mm"
  QString code;
  Currency amount;
};

// WriteData draws from these with rng() % 5 and rng() % 4, so a new entry needs the divisor
// changed too. 1A000006 is left out: it has an opening balance but no lines.
const char* const kOracleAccounts[] = {"1A000001", "1A000002", "1A000003", "2A000007", "1A000005"};
const char* const kOracleCategories[] = {"6A000001", "7A000001", "7A000002", "7A000003"};

// The parameter is the first day of the fiscal month. SetUp stores the data once, SetPeriods then
// derives dates, viewer table and postings for one pair of settings, and CheckView compares one
// fill with sums over those postings. SetPeriods must run before any check.
class ViewDispOracleTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Comes first because WriteData reads the accounts' opening dates and currencies from these
    // lists.
    FillOracleLists();
    MonthOfStartDay = QStringLiteral("Current");
    StartDayOfWeek = 1;
    DecimalMode = 0;
    SystemStartDate = ParsedDate("2023/01/15");
    TempDBPath = nktest::MakeScratchSubdir("work") + "/";
    form = new TDataForm;
    DataForm = form;
    form->SetTableName(TempDBPath);
    for (auto* t : std::initializer_list<nk::TRecordTableBase*>{form->ActualTable, form->TradeTable, form->MRateTable,
                                                                form->BRateTable, form->ViewerTable, form->BudgetTable})
      t->CreateTable();
    form->MRateTable->Open(1);
    // The first rate is dated before the earliest data, and the later ones change inside the shown
    // range, so a balance valued on the wrong day gives a different yen amount.
    for (auto [date, rate] : {std::pair{"2022/01/01", 130.0}, {"2023/06/15", 141.5}, {"2024/02/01", 150.0},
                              {"2024/07/31", 155.25}}) {
      form->MRateTable->Append();
      form->MRateTable->SetMKey(QStringLiteral("US") + date);
      form->MRateTable->SetMRate(rate);
      form->MRateTable->Post();
    }
    form->MRateTable->Close();
    form->BRateTable->Open(1);
    for (auto [date, price] : {std::pair{"2023/01/01", 2000.0}, {"2023/10/02", 2300.0}, {"2024/03/29", 2650.0},
                               {"2024/09/30", 2500.0}}) {
      form->BRateTable->Append();
      form->BRateTable->SetBKey(QStringLiteral("10001") + date);
      form->BRateTable->SetBRate(price);
      form->BRateTable->Post();
    }
    form->BRateTable->Close();
    // Clears the handlers before setting this fixture's own. These capture this, which is why
    // TearDown resets them again before the fixture goes away.
    nk::ResetViewerCalls();
    nk::ViewerCalls& calls = nk::ViewerServices();
    calls.AccGraphMode = [] { return true; };
    calls.AccGraphIndex = [] { return 0; };
    // Read when the fill asks for it, not here, so CheckView has to set graphSize before it calls
    // BaseViewDisp.
    calls.AccGraphSize = [this] { return graphSize; };
    calls.SetAccGraphCarryMax = [this](Currency m) { carryMax = m; };
    // The same last day as in DataYears() and in the range of the random lines; the three must
    // change together, or the expected number of columns no longer fits.
    calls.LastDataDate = [] { return ParsedDate("2024/12/31"); };
    WriteData();
  }
  void TearDown() override {
    nk::ResetViewerCalls();
    DataForm = nullptr;
    delete form;
  }

  // Random lines from the first account's start to the end of 2024, a purchase of the brand,
  // budgets; stored in the tables and kept as postings.
  void WriteData() {
    // The fixed seed gives the same data in every run. One more or one fewer rng() call shifts
    // everything drawn after it.
    std::mt19937 rng(77);
    TActualTable& a = *form->ActualTable;
    a.Open(2);
    int serial = 0;
    // Writes a line to the table and keeps the same line in memory, so that the program and the
    // brute-force sums start from equal data. The running serial keeps the keys of lines on the
    // same day apart.
    const auto store = [&](const TActData& l) {
      a.Append();
      a.SetJKey(l.JDate + QStringLiteral("0000") + QStringLiteral("%1").arg(++serial, 8, 10, QLatin1Char('0')) + "0000");
      a.SetJAccNo(l.AccNo);
      a.SetJCatNo(l.CatNo);
      a.SetJActType(l.ActType);
      a.SetJAValue(l.AValue);
      a.SetJCValue(l.CValue);
      a.Post();
      lines.push_back(l);
    };
    for (int n = 0; n < 160; ++n) {
      TActData l;
      l.AccNo = QString::fromLatin1(kOracleAccounts[rng() % 5]);
      const TDateTime start = ParseDate(AccountList->FieldOfKey(l.AccNo, 6));
      // Dates run from the account's opening day to the day before 2024/12/31, so no line precedes
      // its account. The max keeps the divisor of the remainder from being zero.
      l.JDate = FormatDateText(start + int(rng() % std::max(1, int(ParsedDate("2024/12/31") - start))));
      // Whole amounts from -12000 to 7999, so both signs occur.
      l.AValue = Currency::FromInt(int64_t(rng() % 20000) - 12000);
      l.ActType = QStringLiteral("0000000");
      // About one line in four is a transfer to another account; the rest go to a category.
      if (rng() % 4 == 0) {
        // Draws again while the other account is the line's own or opens after the line's date.
        do l.CatNo = QString::fromLatin1(kOracleAccounts[rng() % 5]);
        while (l.CatNo == l.AccNo || ParseDate(AccountList->FieldOfKey(l.CatNo, 6)) > ParseDate(l.JDate));
        const bool cross = GetAccMType(l.AccNo) != GetAccMType(l.CatNo);
        l.ActType = cross ? QStringLiteral("0000200") : QStringLiteral("0000100");
        // The other side is a third of the amount with the opposite sign, in whole units: raw
        // holds four decimals, so -10000 has raw -100000000, and -(-10000) / 3 gives 3333. Only
        // transfers between currencies need this second amount.
        if (cross) l.CValue = Currency::FromInt(-(l.AValue.raw / 10000) / 3);
      } else {
        l.CatNo = QString::fromLatin1(kOracleCategories[rng() % 4]);
      }
      store(l);
    }
    // The price is for the whole trade, not per unit. A negative count is a sale: -3 units at
    // -7900 puts +7900 on the cash account. With the opening 10 units the holding ends at 10 + 5 -
    // 3 + 4 = 16.
    for (auto [date, units, price] : {std::tuple{"2023/05/10", 5, 11000}, {"2024/03/01", -3, 7900}, {"2024/08/20", 4, 10000}}) {
      TActData l;
      l.JDate = QString::fromLatin1(date);
      l.AccNo = QStringLiteral("1A000002");
      l.CatNo = QStringLiteral("1A500004");
      l.ActType = QStringLiteral("0000000");
      l.AValue = Currency::FromInt(-price);
      l.CValue = Currency::FromInt(units);
      store(l);
    }
    // Credit sales of the brand (margin trades): they post to the unsettled-cash row only, one
    // before ViewerLimitDate and one after it.
    TTradeTable& t = *form->TradeTable;
    t.Open(1);
    for (auto [date, count] : {std::pair{"2023/11/15", 3.0}, {"2024/09/10", 2.0}}) {
      TActData l;
      l.JDate = QString::fromLatin1(date);
      l.AccNo = QStringLiteral("1A400004");
      l.CatNo = QStringLiteral("00000000");
      l.ActType = QStringLiteral("0001000");
      l.TRType = ttCreSell;
      l.Brand = QStringLiteral("10001");
      // The line carries the value of the sale: 3 units at 2100 give 6300, 2 units give 4200. The
      // trade record below holds the same count and price.
      l.IValue = Currency::FromDouble(count * 2100.0);
      store(l);
      t.Append();
      // Uses the serial of the line just stored, which ties the trade to its line. store() raises
      // the serial, so it has to run first.
      t.SetRKey(QStringLiteral("110001") + l.JDate + QStringLiteral("%1").arg(serial, 8, 10, QLatin1Char('0')) + "0000");
      t.SetRAccNo(QStringLiteral("1A400004"));
      t.SetRTrade(TRTypeToCode(ttCreSell));
      t.SetRBCount(count);
      t.SetRBBRate(2100.0);
      t.Post();
    }
    t.Close();
    a.Close();
    // Several budgets can fall on the same month and category; they are then expected to add up.
    for (int n = 0; n < 40; ++n) {
      OracleBudget b;
      b.month = FormatDateText(QStringLiteral("yyyy/mm"), ParsedDate("2023/01/01") + int(rng() % 730));
      b.code = QString::fromLatin1(kOracleCategories[rng() % 4]);
      b.amount = Currency::FromInt(int64_t(rng() % 50000) - 40000);
      budgets.push_back(b);
    }
    TBudgetTable& bt = *form->BudgetTable;
    bt.Open(1);
    for (const OracleBudget& b : budgets) {
      bt.Append();
      // The serial goes on from the journal lines: after 160 random lines, 3 trades and 2 credit
      // sales the first budget gets 166.
      bt.SetBKey(b.month + QStringLiteral("0001") + QStringLiteral("%1").arg(++serial, 8, 10, QLatin1Char('0')));
      bt.SetBCatNo(b.code);
      bt.SetBValue(b.amount);
      bt.Post();
    }
    bt.Close();
  }

  // Sets the periods and rebuilds the viewer table; the postings follow the new fiscal months.
  void SetPeriods(int startDay, int firstMonth) {
    // These two must be set before anything below, since MonthStartOf and YearStartOf read them.
    StartDayOfMonth = startDay;
    StartMonthOfYear = firstMonth;
    const TDateTime today = ParsedDate("2024/01/10");
    CurMonthStart = MonthStartOf(today);
    CurYearStart = YearStartOf(today);
    // 400 days are more than one year and less than two, so this is the start of the next fiscal
    // year. With an April start on day 1: 2023/04/01 + 400 is 2024/05/05, whose fiscal year starts
    // on 2024/04/01.
    ViewerLimitDate = YearStartOf(CurYearStart + 400);
    MRateCache.assign(std::size_t(MTypeList->Count()), {});
    BRateCache.assign(std::size_t(BrandList->Count()), {});
    // Must follow the dates above, so that the table is built for the new periods and not for
    // those of the previous round.
    form->ViewerMake(false);
    postings.clear();
    for (const QString& row : AccountList->Lines())
      if (IsLeafAccRow(row))
        postings.push_back({nk::RowCode(row), ParseDate(GetTabField(row, 6)),
                            Currency::FromDouble(ParseFloat(GetTabField(row, 7)))});
    // GetActSideValue decides which codes a line posts to and with what amount, so the test judges
    // the summing of the postings and not this split. Sides without an amount are dropped.
    for (const TActData& l : lines)
      for (int side = 1; side <= 5; ++side) {
        Posting p{QString(), ParseDate(l.JDate), {}};
        if (GetActSideValue(side, l, p.code, p.amount) && !p.amount.IsZero()) postings.push_back(p);
      }
  }

  // ---- the fixture's periods ----
  const std::vector<TDateTime>& Starts() const { return OracleMonthStarts().at(StartDayOfMonth); }
  // The last start not after d: upper_bound finds the first later one and the step back gives the
  // month holding d. A start day belongs to its own month. d must not lie before the first start
  // of the fixture.
  TDateTime MonthStartOf(TDateTime d) const {
    const auto& s = Starts();
    return *(std::upper_bound(s.begin(), s.end(), d) - 1);
  }
  int MonthIndexOf(TDateTime d) const {
    const auto& s = Starts();
    return int(std::upper_bound(s.begin(), s.end(), d) - s.begin()) - 1;
  }
  // Index 0 is a January, so i % 12 is the month less one. For 2024/01/10 with start day 1 and
  // first month 4 the search goes from index 24 back to 15, April 2023. Returns 0 when no fiscal
  // year starts early enough in the fixture.
  TDateTime YearStartOf(TDateTime d) const {
    const auto& s = Starts();
    for (int i = MonthIndexOf(d); i >= 0; --i)
      if (i % 12 == StartMonthOfYear - 1) return s[std::size_t(i)];
    return 0;
  }
  // The column dates of a unit for a view date, from the fixture alone.
  std::vector<TDateTime> ColumnDates(TDispUnit unit, TDateTime view) const {
    // Holds one date more than there are columns: column k runs from dates[k - 1] up to, but not
    // including, dates[k].
    std::vector<TDateTime> dates;
    const auto& s = Starts();
    if (unit == duMonthly) {
      const int i = MonthIndexOf(view);
      // The <= takes in the first day of the next month as the closing bound, so a month of 31
      // days gives 32 dates.
      for (TDateTime d = s[std::size_t(i)]; d <= s[std::size_t(i) + 1]; d += 1) dates.push_back(d);
    } else if (unit == duWeekly) {
      // Goes back to the first day of the week. Adding 7 keeps the remainder from turning
      // negative: weekday 3 with a week starting on 1 gives 9 % 7, two days back.
      const TDateTime first = view - (nk::DayOfWeek(view) - StartDayOfWeek + 7) % 7;
      for (int k = 0; k <= 7; ++k) dates.push_back(first + k);
    } else {
      // Only the yearly unit follows the view date. The longer units always start at the fiscal
      // year of the first data.
      const TDateTime fy = YearStartOf(unit == duYearly ? view : SystemStartDate);
      const int step = unit == duYearly ? 1 : unit == duQuarter ? 3 : unit == duHalfYear ? 6 : 12;
      const int count = unit == duYearly ? 12 : DataYears() * 12 / step;
      for (int k = 0; k <= count; ++k) dates.push_back(s[std::size_t(MonthIndexOf(fy) + k * step)]);
    }
    return dates;
  }
  // Fiscal years from the first data's to one past the last line's.
  int DataYears() const {
    int y0 = 0, y1 = 0, m = 0, d = 0;
    nk::DecodeDate(YearStartOf(SystemStartDate), y0, m, d);
    nk::DecodeDate(YearStartOf(ParsedDate("2024/12/31")), y1, m, d);
    // Only the years of the two starts count. With an April start on day 1 they are 2022 and 2024,
    // so 2024 - 2022 + 2 = 4 years, which makes 16 quarters, 8 half years or 4 years of columns.
    return y1 - y0 + 2;
  }

  // ---- brute force ----
  Currency BalanceBefore(const QString& code, TDateTime date) const {
    // Postings on the date itself are left out, as the callers pass the first day after the
    // period. The sum is kept wide and narrowed once at the end.
    nk::WideSum sum;
    for (const Posting& p : postings)
      if (p.code == code && p.date < date) sum += p.amount;
    return sum.Within();
  }
  Currency FlowsIn(int row, TDateTime from, TDateTime to) const {
    nk::WideSum sum;
    for (const Posting& p : postings) {
      const QChar c = p.code[0];
      // The range is half open, so a line on a column's bound counts in the later column only. The
      // first letter keeps the category side of the lines and drops the account side.
      if (p.date < from || p.date >= to || !(c == u'6' || c == u'7' || c == u'9' || c == u'M')) continue;
      if (Receives(*CategoryList, row, p.code)) sum += p.amount;
    }
    return sum.Within();
  }
  static Currency Convert(const QString& code, Currency amount, TDateTime date) {
    const QString text = FormatDateText(date);
    // Amounts of a brand row are units and need a price, all others are money and need a currency
    // rate. The data has a single brand, so its code is fixed here.
    if (IsBrandCode(code)) return GetBrandBaseValue(QStringLiteral("10001"), text, amount.ToDouble());
    return ToBaseValue(GetAccMType(code), text, amount);
  }
  static bool IsAncestor(const TStringListEs& list, int r, int i) {
    // A row between the two at r's level or above ends r's branch. In the account list the folder
    // 1F000001 (level 2) holds the two level 3 rows after it, but not 1A400004, because 1A000004
    // at level 2 comes in between.
    if (r >= i || list[r][1] >= list[i][1]) return false;
    for (int k = r + 1; k < i; ++k)
      if (list[k][1] <= list[r][1]) return false;
    return true;
  }
  // Whether list row r shows the amounts of code: its own row, an ancestor below the title, or
  // a calculation row naming one of those or another calculation row that shows it.
  static bool Receives(const TStringListEs& list, int r, const QString& code) {
    const int i = list.IndexOfKey(code);
    if (i < 0) return false;
    // Level 0 is the title row, which shows no sums even though every row lies below it.
    if (r == i || (list[r][1] >= u'1' && IsAncestor(list, r, i))) return true;
    const QChar cls = list[r][2];
    if (cls != u'4' && cls != u'9') return false;
    for (const QString& m : GetTabField(list[r], 5).split(u';', Qt::SkipEmptyParts)) {
      const int mi = list.IndexOfKey(m);
      // Skips a member that names its own row, which would recurse without end, and members not in
      // the list. Calculation rows must not name each other in a circle.
      if (mi == r || mi < 0) continue;
      // Stops at the first member that leads to the code, so an amount counts once in a row even
      // if two members cover it. 9A600001 gets 7A000001 through the folder 7F000001.
      if (mi == i || (list[mi][1] >= u'1' && IsAncestor(list, mi, i)) || Receives(list, mi, code)) return true;
    }
    return false;
  }

  // Compares every cell of the fill of unit at the view date with the brute-force sums.
  void CheckView(TDispUnit unit, TDateTime view) {
    const std::vector<TDateTime> dates = ColumnDates(unit, view);
    const int cs = int(dates.size()) - 1;
    const std::string what = "unit " + std::to_string(int(unit)) + " view " + FormatDateText(view).toStdString() +
                             " start day " + std::to_string(StartDayOfMonth) + " first month " +
                             std::to_string(StartMonthOfYear);
    // A failed ASSERT leaves only this method, and CheckAllViews goes on with the next view; the
    // test body looks at HasFatalFailure afterwards.
    ASSERT_EQ(GetColSize(unit, view), cs) << what;
    std::array<TDateTime, kColDatesCount> filled{};
    FillColDates(unit, view, cs, filled);
    for (int k = 0; k <= cs; ++k) ASSERT_EQ(filled[std::size_t(k)], dates[std::size_t(k)]) << what << " column " << k;
    graphSize = GraphPointCount(unit, cs, dates);
    form->BaseViewDisp(*AccountList, *CategoryList, unit, cs, dates);
    ASSERT_EQ(MatrixColSize, cs);
    const bool weekly = unit == duWeekly;
    // The fiscal month of the first column and the start of the one after it. The weekly view
    // shows that whole month beside its seven days, also when the week runs into the next month.
    const TDateTime ms0 = MonthStartOf(dates[0]), ms1 = Starts()[std::size_t(MonthIndexOf(dates[0])) + 1];
    const bool longUnit = unit == duQuarter || unit == duHalfYear || unit == duAllYear;

    // Accounts: leaf balances per column, then folders and calculation rows as their sums.
    const TStringListEs& acc = *AccountList;
    // Columns 0 to cs hold the carried balance and the periods, cs + 1 the closing balance, and cs
    // + 2 and cs + 3 are filled by the weekly view only.
    std::vector<std::vector<nk::WideSum>> expected(std::size_t(acc.Count()), std::vector<nk::WideSum>(std::size_t(cs) + 4));
    for (int i = 1; i < acc.Count(); ++i) {
      if (!IsLeafAccRow(acc[i])) continue;
      const QString code = nk::RowCode(acc[i]);
      auto& e = expected[std::size_t(i)];
      // A balance counts the postings before the column's end date and is valued at the rate of
      // the day before it, the last day of the column. Column 0 is thus the balance carried into
      // the first column.
      for (int c = 0; c <= cs; ++c) e[std::size_t(c)] = Convert(code, BalanceBefore(code, dates[std::size_t(c)]), dates[std::size_t(c)] - 1);
      if (longUnit) e[0] = {};
      // For balances the total column repeats the last one; adding balances up would mean nothing.
      e[std::size_t(cs) + 1] = e[std::size_t(cs)];
      if (weekly) {
        // The month's closing balance is valued on ms1 itself, not on the day before as in the
        // columns. The opening one in cs + 3 stays in the account's own currency.
        e[std::size_t(cs) + 2] = Convert(code, BalanceBefore(code, ms1), ms1);
        e[std::size_t(cs) + 3] = BalanceBefore(code, ms0);
      }
      const TDateTime start = ParseDate(GetTabField(acc[i], 6));
      // An opening balance is expected only when the account opens inside the shown range, and it
      // is valued at the rate of its opening day.
      const Currency opening = start >= dates[0] && start < dates[std::size_t(cs)]
                                   ? Convert(code, Currency::FromDouble(ParseFloat(GetTabField(acc[i], 7))), start)
                                   : Currency{};
      EXPECT_EQ(AccStartValues[std::size_t(i)], opening) << what << " opening of " << code.toStdString();
    }
    // Folders and calculation rows add up amounts already converted, so rounding happens per leaf.
    // The loop stops at cs + 2, because cs + 3 holds different currencies that cannot be added; it
    // is expected to stay zero for these rows.
    for (int r = 1; r < acc.Count(); ++r) {
      if (IsLeafAccRow(acc[r])) continue;
      for (int i = 1; i < acc.Count(); ++i)
        if (IsLeafAccRow(acc[i]) && Receives(acc, r, nk::RowCode(acc[i])))
          for (int c = 0; c <= cs + 2; ++c) expected[std::size_t(r)][std::size_t(c)] += expected[std::size_t(i)][std::size_t(c)];
    }
    for (int r = 0; r < acc.Count(); ++r)
      for (int c = 0; c <= cs + 3; ++c)
        ASSERT_EQ(GetAccViewValue(r, c), expected[std::size_t(r)][std::size_t(c)].Within())
            << what << " account " << acc[r].left(10).toStdString() << " column " << c;

    // Categories and budgets.
    const TStringListEs& cat = *CategoryList;
    for (int r = 0; r < cat.Count(); ++r) {
      nk::WideSum total;
      for (int c = 1; c <= cs; ++c) {
        const Currency flows = FlowsIn(r, dates[std::size_t(c) - 1], dates[std::size_t(c)]);
        total += flows;
        ASSERT_EQ(GetCatViewValue(r, c), flows) << what << " category " << cat[r].left(10).toStdString() << " column " << c;
      }
      // Categories have flows and no carried balance, so column 0 has to stay empty.
      ASSERT_EQ(GetCatViewValue(r, 0), Currency{}) << what;
      ASSERT_EQ(GetCatViewValue(r, cs + 1), total.Within()) << what << " category total " << cat[r].left(10).toStdString();
      if (weekly) {
        ASSERT_EQ(GetCatViewValue(r, cs + 2), FlowsIn(r, ms0, ms1)) << what << " month " << cat[r].left(10).toStdString();
      }
      std::vector<nk::WideSum> budget(std::size_t(cs) + 2);
      // Budgets belong to whole months, so they are chosen by month label and not by day. The
      // weekly view takes the budgets of the month its first day lies in.
      const QString fromLabel = GetMonthName(weekly ? ms0 : dates[0]);
      const QString toLabel = GetMonthName(weekly ? ms1 : dates[std::size_t(cs)]);
      for (const OracleBudget& b : budgets) {
        if (b.month < fromLabel || !(b.month < toLabel) || !Receives(cat, r, b.code)) continue;
        int col = cs;
        // A budget goes to the first column whose end date has a later month label, or to the last
        // column if none has. In a year from April, with start day 1, "2023/06" goes to column 3,
        // which ends on 2023/07/01.
        for (int c = 1; c <= cs; ++c)
          if (GetMonthName(dates[std::size_t(c)]) > b.month) {
            col = c;
            break;
          }
        budget[std::size_t(col)] += b.amount;
        budget[std::size_t(cs) + 1] += b.amount;
      }
      for (int c = 0; c <= cs + 1; ++c)
        ASSERT_EQ(GetBudViewValue(r, c), budget[std::size_t(c)].Within()) << what << " budget " << cat[r].left(10).toStdString() << " column " << c;
    }

    // The balance graph: one row per code of the chosen graph, row 0 their total.
    const QStringList graphCodes = GetCalcMembers(acc, QStringLiteral("1A000003")).split(u';', Qt::SkipEmptyParts) +
                                   GetCalcMembers(acc, QStringLiteral("1F000001")).split(u';', Qt::SkipEmptyParts);
    ASSERT_EQ(AccGraphMatrixSize, graphSize);
    std::vector<TDateTime> bounds;  // first day of point i at i - 1
    const auto& s = Starts();
    // Points are months for quarter, half year and all years, and single days for the other units,
    // the yearly one included.
    for (int i = 0; i <= graphSize + 1; ++i)
      bounds.push_back(longUnit ? s[std::size_t(MonthIndexOf(dates[0]) + i)] : dates[0] + i);
    Currency largest;
    for (int i = 0; i <= graphSize; ++i) {
      const TDateTime end = i == 0 ? dates[0] : bounds[std::size_t(i)];
      // A point is valued at the rate of its first day, while its balance runs to its end. For
      // monthly points this differs from the columns above, which use the last day. Point 0 is the
      // balance before the range, at the rate of the day before.
      const TDateTime rate = i == 0 ? dates[0] - 1 : bounds[std::size_t(i) - 1];
      nk::WideSum total;
      for (int r = 1; r <= graphCodes.size(); ++r) {
        const QString& code = graphCodes[r - 1];
        Currency v;
        if (IsLeafAccRow(acc.DataOfKey(code)) && !(longUnit && i == 0)) v = Convert(code, BalanceBefore(code, end), rate);
        ASSERT_EQ(GetAccGraphValue(r, i), v) << what << " graph " << code.toStdString() << " point " << i;
        total += v;
      }
      const Currency shown = total.Within();
      ASSERT_EQ(GetAccGraphValue(0, i), shown) << what << " graph total, point " << i;
      // Only the totals count, by size without sign, so a deep negative total can set the scale as
      // well.
      largest = std::max(largest, shown.raw < 0 ? -shown : shown);
    }
    EXPECT_EQ(carryMax, AccGraphCarryMax(largest)) << what;
  }

  // The views checked for the current periods.
  void CheckAllViews() {
    const TDateTime first = SystemStartDate;
    // ParsedDate("2023/09/05"): the month in which the folder's first account opens.
    for (TDateTime v : {first, ParsedDate("2023/09/05"), CurMonthStart - 1, CurMonthStart, CurMonthStart + 35, ViewerLimitDate - 1,
                        ViewerLimitDate, ViewerLimitDate + 40, ParsedDate("2024/12/20")})
      CheckView(duMonthly, v);
    for (TDateTime v : {first, CurMonthStart - 3, CurMonthStart + 2, CurMonthStart + 9, ViewerLimitDate - 2,
                        ViewerLimitDate + 3, MonthStartOf(ParsedDate("2023/09/20")) + 2})
      CheckView(duWeekly, v);
    for (TDateTime v : {first, CurYearStart - 1, CurYearStart, ViewerLimitDate - 1, ViewerLimitDate})
      CheckView(duYearly, v);
    // The columns of these units do not depend on the view date, so one date is enough.
    for (TDispUnit u : {duQuarter, duHalfYear, duAllYear}) CheckView(u, CurMonthStart);
  }

  TDataForm* form = nullptr;
  // Written once per test by WriteData, whereas postings is rebuilt from it by each SetPeriods.
  std::vector<TActData> lines;
  std::vector<OracleBudget> budgets;
  std::vector<Posting> postings;
  int graphSize = 0;
  // Set by the SetAccGraphCarryMax handler during the fill and compared at the end of CheckView.
  Currency carryMax;
};

TEST_P(ViewDispOracleTest, EveryCellEqualsTheBruteForceSums) {
  for (int firstMonth : {4, 2}) {
    SetPeriods(GetParam(), firstMonth);
    CheckAllViews();
    // Without this the second first month would still run and bury the first failure under more of
    // the same.
    if (HasFatalFailure()) return;
  }
}

// The end of Range is left out, so this gives the days 1 to 31.
INSTANTIATE_TEST_SUITE_P(StartDays, ViewDispOracleTest, ::testing::Range(1, 32));

}  // namespace

namespace {

// The same data, for what the fill leaves alone and when it refreshes the viewer.
class ViewDispTest : public ViewDispOracleTest {};

// Not a parameterized test, so nothing on its way may call GetParam(); the start day and first
// month are passed outright.
TEST_F(ViewDispTest, GraphOffLeavesTheGraphAndEveryFillRefreshes) {
  SetPeriods(1, 4);
  int refreshed = 0;
  nk::ViewerServices().RefreshActiveViewer = [&] { ++refreshed; };
  CheckView(duMonthly, ParsedDate("2024/03/10"));
  ASSERT_EQ(refreshed, 1);
  // Room for the total and three accounts at graphSize + 1 points each, copied so that the later
  // fills can be compared with it.
  const std::vector<Currency> graph(AccGraphValues.begin(), AccGraphValues.begin() + (graphSize + 1) * 4);
  const int graphMatrixSize = AccGraphMatrixSize;
  // The last total must not be zero, or finding the graph unchanged later would prove little.
  ASSERT_NE(GetAccGraphValue(0, graphSize), Currency{});

  // Fills the yearly view where the graph was made for a monthly one, so a fill that touched the
  // graph would change its size and values.
  const auto fill = [&](const TStringListEs& categories) {
    const std::vector<TDateTime> dates = ColumnDates(duYearly, ParsedDate("2024/03/10"));
    form->BaseViewDisp(*AccountList, categories, duYearly, int(dates.size()) - 1, dates);
  };
  nk::ViewerServices().AccGraphMode = [] { return false; };
  fill(*CategoryList);
  EXPECT_EQ(refreshed, 2);
  // The budget viewer's own category list never fills the graph either.
  nk::ViewerServices().AccGraphMode = [] { return true; };
  // Same rows and keys as CategoryList but another object, so only the identity of the list can
  // keep the graph from being filled.
  TStringListEs budgetList;
  budgetList.KeyPos = 3;
  budgetList.KeyLen = 8;
  budgetList.Assign(CategoryList->Lines());
  fill(budgetList);
  EXPECT_EQ(refreshed, 3);
  EXPECT_EQ(AccGraphMatrixSize, graphMatrixSize);
  EXPECT_TRUE(std::equal(graph.begin(), graph.end(), AccGraphValues.begin()));
  // Column 13 is the total after 12 months. A value there shows that the fill did run with this
  // list.
  EXPECT_NE(GetCatViewValue(budgetList.IndexOfKey(QStringLiteral("6A000001")), 13), Currency{});

  // A table that cannot be read: the failure reaches the caller, the viewer is refreshed all the same.
  QFile::remove(TempDBPath + QStringLiteral("Viewer.BTF"));
  QFile(TempDBPath + QStringLiteral("Viewer.BTF")).open(QIODevice::WriteOnly);  // empty: no header
  EXPECT_ANY_THROW(fill(*CategoryList));
  EXPECT_EQ(refreshed, 4);
}

}  // namespace
