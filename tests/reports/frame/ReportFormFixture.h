#pragma once
// A small report window on the report window base for tests: accounts of a few entries each,
// paged as the row-paged reports page (an account heading row, its entries, a blank row between
// accounts), drawn as the account detail draws its columns. The fixture sets up the account
// detail's layout, the request's period and a PDF printer with unprintable edges.
#include <QLocale>
#include <QStringList>

#include <functional>
#include <vector>

#include "PdfPrinterFixture.h"
#include "RequestFixture.h"
#include "platform/DrawGrid.h"
#include "print/EditLabel.h"
#include "print/ExportWriter.h"
#include "print/Printer.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/ReportForm.h"
#include "reports/frame/ReportLayout.h"
#include "store/FuncsScreen.h"

namespace nktest {

// One account of the sample: its kind ('1' asset, '2' liability), name and entry rows (the seven
// cells of the account detail's columns).
struct SampleAccount {
  QChar kind;
  QString name;
  std::vector<QStringList> entries;
};

class TSampleReportForm : public nk::repo::TReportForm {
 public:
  TSampleReportForm(const nk::repo::ReportCall& Request, const nk::repo::ReportWork& Work, QWidget* parent = nullptr)
      : TReportForm(Request, Work, parent) {}

  static inline std::vector<SampleAccount> Accounts;
  static inline bool PageByAccount = false;

  // The class of the page's first account (read from the page list: the rows are made after).
  QString GetTypeCaption() override {
    if (PageIndex < 0 || PageIndex >= PageList.size()) return QString();
    const QChar kind = Accounts[PageList[PageIndex].section(u';', 0, 0).toInt()].kind;
    return kind == u'1' ? QStringLiteral("資　産") : kind == u'2' ? QStringLiteral("負　債") : QString();
  }
  bool PageBreak() const override { return PageByAccount; }
  bool TitleRightAligned(int Index) const override { return Index >= 5; }

  // Rows of the page: "H" + name for a heading, "E" + cells for an entry, "" for the blank row.
  void MakePageData(TDrawGrid* Grid) override {
    Rows.clear();
    ++MakeCalls;
    if (PageIndex < 0 || PageIndex >= PageList.size()) {
      Grid->SetRowCount(0);
      return;
    }
    const QStringList entry = PageList[PageIndex].split(u';');
    int k = entry.value(0).toInt();
    int skip = entry.value(1).toInt();
    PageKeyType = Accounts[k].kind;
    for (; k < static_cast<int>(Accounts.size()) && static_cast<int>(Rows.size()) < LinePerPage; ++k) {
      const SampleAccount& a = Accounts[k];
      if (a.kind != PageKeyType) break;
      std::vector<QStringList> rows;
      if (!PageByAccount) rows.push_back({QStringLiteral("H"), a.name});
      for (const QStringList& e : a.entries) rows.push_back(QStringList{QStringLiteral("E")} + e);
      for (size_t r = skip; r < rows.size() && static_cast<int>(Rows.size()) < LinePerPage; ++r) Rows.push_back(rows[r]);
      skip = 0;
      if (PageByAccount) break;
      if (k + 1 < static_cast<int>(Accounts.size()) && static_cast<int>(Rows.size()) < LinePerPage) Rows.push_back({});
    }
    Grid->SetRowCount(static_cast<int>(Rows.size()));
  }

  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override {
    PCanvas.Brush.Color = ARow % 2 == 1 ? 0x02F8F8F8 : clWhite;
    PCanvas.Brush.Style = bsSolid;
    PCanvas.FillRect(::PageRect(PRect, Control));
    if (ARow >= static_cast<int>(Rows.size()) || Rows[ARow].isEmpty()) return;
    const QStringList& row = Rows[ARow];
    PCanvas.Font.Assign(Grid->font());
    PCanvas.Brush.Style = bsClear;
    if (row[0] == u'H') {
      // The account's name across the first four columns, each cell showing its part.
      if (ACol > 3) return;
      int left = PRect.Left;
      for (int c = 0; c < ACol; ++c) left -= Grid->ColWidths(c);
      PCanvas.Font.Color = clMaroon;
      PCanvas.Font.Style = fsBold;
      PCanvas.Painter().save();
      PCanvas.Painter().setClipRect(::PageRect(PRect, Control).ToQRect());
      ::PageDrawText(PCanvas, row.value(1), TRect{left + 2, PRect.Top, left + 400, PRect.Bottom},
                     DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, Control);
      PCanvas.Painter().restore();
      return;
    }
    const QString text = row.value(ACol + 1);
    const unsigned align = ACol >= 4 ? DT_RIGHT : DT_LEFT;
    PCanvas.Font.Color = text.startsWith(u'-') ? clRed : clBlack;
    ::PageDrawText(PCanvas, text, TRect{PRect.Left + 2, PRect.Top, PRect.Right - 2, PRect.Bottom},
                           DT_SINGLELINE | DT_VCENTER | align | DT_NOPREFIX, Control);
  }

  // The file rows: the title, then what KeyWriter writes per key.
  static inline std::function<void(int)> KeyWriter;
  void FileOutHeading() override { nk::WriteFieldsLine({ReportTitleLabel->Caption()}); }
  void FileOutKey(int KeyIndex) override {
    if (KeyWriter) KeyWriter(KeyIndex);
  }

  std::vector<QStringList> Rows;
  int MakeCalls = 0;
};

// A month of a household's entries in Japanese, for the accounts the tests page through.
inline std::vector<QStringList> SampleEntries(int count, int seed) {
  static const char* const kCategories[] = {"食料品", "外食", "日用品", "交通費", "水道光熱費", "通信費", "給与"};
  static const char* const kMemos[] = {"スーパーまるやま", "駅前の定食屋", "ドラッグストア", "定期券（６か月）",
                                       "電気料金　１２月分", "携帯電話", "１２月分給与"};
  std::vector<QStringList> rows;
  long long balance = 150000;
  for (int i = 0; i < count; ++i) {
    const int c = (i + seed) % 7;
    const long long amount = 380 + ((i * 7919 + seed * 104729) % 9000);
    const bool in = c == 6;
    balance += in ? amount * 30 : -amount;
    const auto money = [](long long v) { return QLocale(QLocale::English).toString(v); };
    rows.push_back({QStringLiteral("12/%1(%2)").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(QString("月火水木金土日")[i % 7]),
                    QString::fromUtf8(kCategories[c]), QString::fromUtf8(kMemos[c]), i % 3 == 0 ? QStringLiteral("家族") : QString(),
                    in ? money(amount * 30) : QString(), in ? QString() : money(amount), money(balance)});
  }
  return rows;
}

// 100 printer pixels at 600 dpi: the printer's unprintable edge on every side.
constexpr double kReportEdgeMm = 100 * 25.4 / 600;

class ReportFormTest : public ReportRequestTest {
 protected:
  void SetUp() override {
    ReportRequestTest::SetUp();
    keptLayout_ = ReportLayout;
    keptWidth_ = ReportCharWidth;
    int h = 0;
    GetDigitSize(9, ReportCharWidth, h);  // as the library's start-up measures it
    request_.SetTitle(QStringLiteral("アカウント(口座)の明細　報告書"));
    ReportLayout.RequestTitle = request_.Title;
    request_.Date1 = QStringLiteral("2024/12/01");
    request_.Date2 = QStringLiteral("2024/12/31");
    ReportLayout.LayoutID = QStringLiteral("REPORT02");
    ::SetLayoutDefaults();
    ::LoadLayout(true);
    TSampleReportForm::PageByAccount = false;
    TSampleReportForm::Accounts.clear();
    nk::repo::ReportPrint() = {};
  }
  void TearDown() override {
    nk::repo::ReportPrint() = {};
    TSampleReportForm::Accounts.clear();
    ReportLayout = keptLayout_;
    ReportCharWidth = keptWidth_;
    ReportRequestTest::TearDown();
  }
  // The accounts of the sample as its key list (field 4: the rows an account shows).
  void UseAccounts(std::vector<SampleAccount> accounts) {
    TSampleReportForm::Accounts = std::move(accounts);
    work_.KeyList.clear();
    int n = 0;
    for (const SampleAccount& a : TSampleReportForm::Accounts)
      work_.KeyList << QStringLiteral("%1%2\t%3\t\t%4")
                           .arg(a.kind)
                           .arg(++n, 7, 10, QLatin1Char('0'))
                           .arg(a.name)
                           .arg(a.entries.size() + 1);
  }
  // The [REPORT02] value as stored in the data set's settings file, or "(none)".
  QString Stored(const QString& key) const {
    return nk::MemIniFile(settings_).ReadString(QStringLiteral("REPORT02"), key, QStringLiteral("(none)"));
  }
  nk::repo::ReportWork work_;  // the sample's key lines, handed to its window
  TReportLayout keptLayout_;
  int keptWidth_ = 0;
  ScopedPdfPrinter printer_{600, QMarginsF(kReportEdgeMm, kReportEdgeMm, kReportEdgeMm, kReportEdgeMm)};
};

}  // namespace nktest
