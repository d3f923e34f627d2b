#pragma once
// A small data set in a scratch work folder for the graph library's tests: yen and dollar
// accounts, a card, an account that opens in March 2020 and one that opens in 2021, an
// investment account that opens in 2021 with a brand row, a loan, a calculated account; income,
// expense and calculated categories; dollar rates that change on 2020/03/10; journal lines,
// budgets and loan lines around March 2020. The requests are written as the host writes them.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QWidget>
#include <QMap>

#include <memory>
#include <utility>
#include <vector>

#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/Periods.h"
#include "data/ReportRequest.h"
#include "graphs/GraphForm.h"
#include "graphs/GrfData.h"
#include "graphs/GrfExec.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfStart.h"
#include "graphs/SeriesTable.h"
#include "platform/Gdi.h"
#include "platform/IniFile.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "tests/common/TestSupport.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(" | ").toStdString() << ']'; }

namespace nktest {

// Rows with "|" for TAB.
inline QStringList GraphRows(std::initializer_list<const char16_t*> rows) {
  QStringList out;
  for (const char16_t* r : rows) out << QString::fromUtf16(r).replace(u'|', u'\t');
  return out;
}

using RowList = std::vector<std::pair<QString, Currency>>;

// The page a graph window draws, into an image of the size given: its paint box that size.
inline QImage PaintBoxPicture(nkgrf::TGraphForm& f, QSize size) {
  QWidget area;
  area.resize(size);
  f.MakePageData(&area);
  QImage image(size, QImage::Format_RGB32);
  TCanvas canvas(&image);
  f.DrawPaintBox(&area, canvas, nullptr);
  return image;
}

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nk::SetProgBarWindowless(true);
    const QString user = MakeScratchSubdir(QStringLiteral("graph"));
    qputenv("NK_USER_PATH", user.toLocal8Bit());
    nkgrf::RestartGraphLibrary();
    ASSERT_EQ(UserPath, user + u'/');
    QDir().mkpath(TempDBPath);
    BaseMTypeKey = QStringLiteral("JP");
    BaseMTypeSymbol = QStringLiteral("円");
    BaseMTypeDecimals = 0;
    DecimalMode = 0;
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    StartDayOfWeek = 2;
    MonthOfStartDay = QStringLiteral("Current");
    CurMonthStart = GetPeriodDate(duMonthly, 0, nk::Today());
    ViewerLimitDate = GetPeriodDate(duYearly, 3, nk::Today());
    SystemStartDate = nk::EncodeDate(2015, 1, 1);
    FillLists();
    WriteSettings({});
    // No printer is installed: a print asks for the PDF file, and the user takes the name the
    // save dialog proposes (the file the test's PDF printer was set to, when it was).
    nk::LifecycleLinks().FileDialog = [](const nk::FileDialogRequest& r) {
      return r.startFolder + u'/' + r.fileName + QStringLiteral(".pdf");
    };
    engine_ = std::make_unique<TDataForm>();
    DataForm = engine_.get();
    for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
             engine_->ActualTable, engine_->BudgetTable, engine_->NotesTable, engine_->TradeTable, engine_->ViewerTable,
             engine_->MRateTable, engine_->BRateTable, engine_->LoanTable, engine_->DiaryTable})
      t->CreateTable();
    MRateCacheClear();
    BRateCacheClear();
    nk::InvalidateAccInfoCache();
  }
  void TearDown() override {
    nk::ResetLifecycleLinks();
    DataForm = nullptr;
    engine_.reset();
    work_ = {};
  }

  static void FillLists() {
    AccountList->Assign(GraphRows({
        u"-11H900000|資産アカウント||1H",
        u".21A000001|普通預金||12|JP|2020/01/01|1000",
        u".21A000002|ドル預金||12|US|2020/02/01|50.2",
        u".21A000010|新口座||12|JP|2020/03/15|500",
        u".21A000011|来年の口座||12|JP|2020/04/01|0",
        u"-21A000003|証券||13|JP|2021/06/01|0",
        u".31A500004|トヨタ|10001|15||2019/05/01|100",
        u".21A000020|小口Ａ||12|JP|2020/01/01|99.8",
        u".21A000021|小口Ｂ||12|JP|2020/01/01|100.2",
        u"-12H900000|負債アカウント||2H",
        u".22A000007|カード||21|JP|2020/01/01|0",
        u".22A000008|住宅ローン||22|JP|2015/04/01|-30000000",
        u"+14H900000|計算アカウント||4H",
        u".24A100001|純資産||4A|1A000001;2A000007",
        u".24A200003|負債計||4A|2A000007",
    }));
    CategoryList->Assign(GraphRows({
        u"-16H900000|収　入||6H",
        u".26A000001|給与||6A",
        u"-17H900000|支　出||7H",
        u".27A000001|食費||7A",
        u".27A000002|交通費||7A",
        u".27A000003|日用品||7A",
        u".27A000004|雑費||7A",
        u"+19H900000|計算カテゴリー||9H",
        u".29A600001|収支||9A|6A000001;7A000001",
        u"+1MH900000|振替||MH",
        u".2MS912000|資産から負債へ||MS",
    }));
    MTypeList->Assign(GraphRows({u"JP|日本円|円|0|JPY", u"US|米ドル|$|2|USD"}));
    BrandList->Assign(GraphRows({u"10001|トヨタ|7203|0|JP|1|0|1"}));
  }

  // The work folder's settings file: [SYSTEM] (defaults plus extra) and the four lists.
  static void WriteSettings(const QList<QPair<QString, QString>>& extra) {
    const QString file = TempDBPath + QStringLiteral("Nokaru.BTF");
    {
      nk::MemIniFile ini(file);
      ini.WriteString(QStringLiteral("SYSTEM"), QStringLiteral("StartMonthOfYear"), QStringLiteral("4"));
      for (const auto& [k, v] : extra) ini.WriteString(QStringLiteral("SYSTEM"), k, v);
      ASSERT_TRUE(ini.UpdateFile());
    }
    ASSERT_TRUE(WriteIniList(file, QStringLiteral("ACCOUNT"), *AccountList, 0));
    ASSERT_TRUE(WriteIniList(file, QStringLiteral("CATEGORY"), *CategoryList, 0));
    ASSERT_TRUE(WriteIniList(file, QStringLiteral("MTYPE"), *MTypeList, 0));
    ASSERT_TRUE(WriteIniList(file, QStringLiteral("BRAND"), *BrandList, 0));
  }

  static TActData Line(const QString& date, const QString& acc, const QString& cat, double amount,
                       const QString& type = QStringLiteral("0000000"), double counter = 0) {
    TActData l;
    ActDataClear(l);
    l.JDate = date;
    l.AccNo = acc;
    l.CatNo = cat;
    l.AValue = Currency::FromDouble(amount);
    l.CValue = Currency::FromDouble(counter);
    l.ActType = type;
    return l;
  }
  QString Store(TActData l) {
    QString actNo = QStringLiteral("000000000000");
    bool moved = false, renewed = false;
    engine_->ActualWrite(actNo, l, moved, renewed);
    return actNo;
  }
  void Budget(const QString& month, const QString& cat, double amount) {
    TBudData b;
    b.BDate = month;
    b.CatNo = cat;
    b.Value = Currency::FromDouble(amount);
    QString key = QStringLiteral("00000000");
    bool order = false, changed = false;
    engine_->BudDataWrite(key, b, order, changed);
  }

  // The March 2020 data: rates, lines, budgets, the loan's lines, then the viewer table.
  void MakeMarchData() {
    engine_->PutMRate(QStringLiteral("US"), QStringLiteral("2020/01/01"), 100);
    engine_->PutMRate(QStringLiteral("US"), QStringLiteral("2020/03/10"), 110);
    Store(Line(QStringLiteral("2020/02/20"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 300000));
    TActData food = Line(QStringLiteral("2020/03/05"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -1200);
    food.Group = QStringLiteral("家族");
    const QString foodNo = Store(food);
    {
      nk::OpenedTable open(*engine_->ActualTable, 2);
      ASSERT_TRUE(engine_->ActualExist(foodNo));
      foodGroup_ = engine_->ActualTable->JGrpNo();
      ASSERT_FALSE(IsZeroText(foodGroup_));
    }
    Store(Line(QStringLiteral("2020/03/12"), QStringLiteral("1A000002"), QStringLiteral("6A000001"), 10));
    Store(Line(QStringLiteral("2020/03/20"), QStringLiteral("2A000007"), QStringLiteral("7A000002"), -5000));
    Store(Line(QStringLiteral("2020/03/25"), QStringLiteral("1A000001"), QStringLiteral("2A000007"), -3000,
               QStringLiteral("0000100"), 3000));
    Store(Line(QStringLiteral("2020/04/02"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -700));
    Budget(QStringLiteral("2020/03"), QStringLiteral("7A000001"), -1500);
    Budget(QStringLiteral("2020/03"), QStringLiteral("6A000001"), 2000);
    Budget(QStringLiteral("2020/04"), QStringLiteral("7A000001"), -9999);
    ASSERT_TRUE(nk::WriteAccInfo(QStringLiteral("2A000008"), QStringLiteral("銀行\t支店\t00000123")));
    {
      nk::OpenedTable open(*engine_->ActualTable, 2);
      engine_->LoanActualWrite(QStringLiteral("000001230001"),
                               Line(QStringLiteral("2020/03/27"), QStringLiteral("2A000008"), QStringLiteral("1A000001"),
                                    50000, QStringLiteral("2000000"), -50000));
      engine_->LoanActualWrite(QStringLiteral("000001230002"),
                               Line(QStringLiteral("2020/03/27"), QStringLiteral("2A000008"), QStringLiteral("7A000004"),
                                    -800, QStringLiteral("3000000")));
      engine_->LoanActualWrite(QStringLiteral("000001230003"),
                               Line(QStringLiteral("2020/04/27"), QStringLiteral("2A000008"), QStringLiteral("7A000004"),
                                    -790, QStringLiteral("3000000")));
    }
    engine_->ViewerMake(false);
  }

  // A request as the host writes it.
  static void Request(const QString& name, const QString& date1, const QString& date2,
                      const QList<QStringList>& keys, const QList<QPair<QString, QString>>& extra = {}) {
    nk::ReportRequest r;
    r.library = nk::ReportLibrary::Graph;
    r.reportName = name;
    r.keys = {{QStringLiteral("REPORTDATE1"), date1}, {QStringLiteral("REPORTDATE2"), date2},
              {QStringLiteral("REPORTSDATE1"), QString()}, {QStringLiteral("REPORTSDATE2"), QString()},
              {QStringLiteral("CATLEVEL"), QStringLiteral("3")}, {QStringLiteral("ORDER1"), QStringLiteral("0")},
              {QStringLiteral("ORDER2"), QStringLiteral("0")}, {QStringLiteral("ORDER3"), QStringLiteral("0")}};
    for (const auto& [k, v] : extra) {
      bool replaced = false;
      for (auto& kv : r.keys)
        if (kv.first == k) {
          kv.second = v;
          replaced = true;
        }
      if (!replaced) r.keys.append({k, v});
    }
    r.keyList = keys;
    ASSERT_TRUE(nk::WriteReportFile(nk::ReportRequestPath(), r));
  }
  // A key line of the request: code, caption, members (the code itself unless given).
  static QStringList Key(const QString& code, const QString& members = QString()) {
    return {code, QStringLiteral("名前 ") + code, members.isEmpty() ? code : members};
  }

  // Makes the call one of graph Graph (the request's kind and title), as a request naming it does.
  void HandKind(nkgrf::Kind Graph) {
    request_.Kind = Graph;
    request_.Title = nk::TitleOf(Graph);
  }

  // Reads the request as GraphExec does into request_ and work_; false (a message shown) when it
  // is refused.
  bool PrepareRequest() { return nkgrf::PrepareGraphRequest(request_, work_); }

  // Reads the request and builds the rows; the rows of the work table in key order.
  bool Build(RowList* rows = nullptr) {
    if (!PrepareRequest()) return false;
    nkgrf::TDataForm form(request_, work_);
    const bool made = form.MakeReportTable();
    work_ = form.Work;
    if (rows != nullptr) *rows = RowsOf(form.Rows());
    return made;
  }
  static RowList RowsOf(const nkgrf::WorkTable& table) {
    RowList out;
    for (const nkgrf::WorkTable::Row& r : table.Ordered()) out.push_back({r.Key(), r.Value});
    return out;
  }
  static Currency SumOf(const RowList& rows, const QString& prefix) {
    nk::WideSum s;
    for (const auto& [k, v] : rows)
      if (k.startsWith(prefix)) s += v;
    return s.Within();
  }
  static Currency Yen(double v) { return Currency::FromDouble(v); }

  // The series table beside the key list the data step left: a row for every line, and each
  // amount the line's text carries (fields 4 on, the year-over-year months ";"-joined) in its
  // row's columns in order, zero in the columns after them.
  void ExpectAmountsAsWritten() const {
    ASSERT_EQ(work_.Series.Rows(), work_.KeyList.size());
    ExpectLinesDescribed();
    for (int i = 0; i < work_.KeyList.size(); ++i) {
      const QStringList fields = work_.KeyList[i].split(u'\t');
      const QStringList texts = fields.size() > 3 ? fields.mid(3).join(u';').split(u';') : QStringList();
      ASSERT_LE(texts.size(), work_.Series.Columns()) << work_.KeyList[i].toStdString();
      for (int c = 0; c < work_.Series.Columns(); ++c)
        EXPECT_EQ(work_.Series.Amount(i, c), c < texts.size() ? Yen(ParseFloat(texts[c])) : Currency())
            << work_.KeyList[i].toStdString() << " column " << c;
    }
  }

  // Each row's name as its line's caption (field 2), a header for "H" after the group character,
  // the gathered small keys for "W", a key's line otherwise.
  void ExpectLinesDescribed() const {
    for (int i = 0; i < work_.KeyList.size(); ++i) {
      const QStringList fields = work_.KeyList[i].split(u'\t');
      const QChar mark = fields[0].size() > 1 ? fields[0][1] : QChar();
      EXPECT_EQ(work_.Series.Name(i), fields.value(1)) << work_.KeyList[i].toStdString();
      EXPECT_EQ(work_.Series.IsHeader(i), mark == u'H') << work_.KeyList[i].toStdString();
      EXPECT_EQ(work_.Series.IsGathered(i), mark == u'W') << work_.KeyList[i].toStdString();
    }
  }

  // The trend and loan graphs' series table beside the key list: a row for every line, holding
  // the work table's rows of the line's code (rows, in table order) as its dated amounts, each
  // with the day, flag and amount of its row.
  void ExpectDatedAsWritten(const RowList& rows) const {
    ASSERT_EQ(work_.Series.Rows(), work_.KeyList.size());
    ExpectLinesDescribed();
    for (int i = 0; i < work_.KeyList.size(); ++i) {
      const QString code = work_.KeyList[i].left(8);
      RowList own;
      for (const auto& r : rows)
        if (r.first.startsWith(code)) own.push_back(r);
      const std::vector<nkgrf::TDatedAmount>& dated = work_.Series.Dated(i);
      ASSERT_EQ(dated.size(), own.size()) << code.toStdString();
      for (std::size_t j = 0; j < own.size(); ++j) {
        const QString& key = own[j].first;
        EXPECT_EQ(dated[j].Date, ParseDate(key.mid(8, 10))) << key.toStdString();
        EXPECT_EQ(dated[j].Flag, key.size() > 18 ? key.at(18) : QChar()) << key.toStdString();
        EXPECT_EQ(dated[j].Amount, own[j].second) << key.toStdString();
      }
    }
  }

  // Digest of every file of the work folder.
  static QMap<QString, QByteArray> WorkFolderDigest() {
    QMap<QString, QByteArray> out;
    QDirIterator it(TempDBPath, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      out.insert(path, QCryptographicHash::hash(ReadAllBytes(path), QCryptographicHash::Sha256));
    }
    return out;
  }

  std::unique_ptr<TDataForm> engine_;
  nkgrf::GraphRequest request_;  // the request last read
  nkgrf::GraphWork work_;         // its key lines and series table (as the data step left them)
  QString foodGroup_;  // memo group of the food line of 2020/03/05
};

}  // namespace nktest
