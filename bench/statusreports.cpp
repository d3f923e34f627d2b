// The today's-status report and the investment analysis' tables, timed:
//
//   QT_QPA_PLATFORM=offscreen bench_statusreports [RUNS]
//
// Status page: the window made from the 66 lines and its page drawn (the band's labels and
// shapes and the pie, rendered into an image as a paint would), then printed at 600 dpi into a
// PDF file (the page recorded and played onto the printer). Investment tables: 2,000 trade lines
// (100 accounts of two brands with ten trades each) paged (the page list and every page's rows),
// the window's page of rows drawn, and a group closed and the pages made again.
// RUNS times (default 11); fastest / median / slowest in milliseconds. A small timed program.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "controls/ProgBar.h"
#include "data/ReportRequest.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/Hatching.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportForm.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportPrint.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report34.h"
#include "reports/views/Report35.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

using namespace nk::repo;

void Report(const char* label, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("%-58s %8.2f / %8.2f / %8.2f ms (fastest / median / slowest)\n", label, ms.front(), ms[ms.size() / 2],
              ms.back());
}

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

void List(TStringListEs*& list, int pos, int len, const QStringList& rows) {
  if (list == nullptr) list = new TStringListEs;
  list->KeyPos = pos;
  list->KeyLen = len;
  QStringList tabbed;
  for (const QString& r : rows) tabbed << QString(r).replace(u'|', u'\t');
  list->Assign(tabbed);
}

// A call of the report whose layout is in use.
nk::repo::ReportCall LayoutCall() {
  nk::repo::ReportCall call;
  call.SetTitle(ReportLayout.RequestTitle);
  return call;
}

void UseLayout(const QString& name, const char* id) {
  ReportLayout = TReportLayout();
  ReportLayout.LayoutID = QString::fromLatin1(id);
  ReportLayout.RequestTitle = name;
  SetLayoutDefaults();
  PrinterEx->SetPaperSize(ReportLayout.PaperSize, OrientationCode(ReportLayout.Orientation));
  LoadLayout(true);
}

QStringList StatusLines() {
  QStringList l = {"2024/05/20", "0", "0", "3", "2024/05/01", "2024/05/31", "41,800", "1,285,500", "310,000",
                   "----- ", "1,637,300", "23,800", "15,000,000", "----- ", "15,023,800", "118500", "300,000",
                   "(300,000)", "186,500", "(115,000)", "113,500", "(185,000)", "50,000", "(0)", "68,200",
                   "(25,000)", "-18,200", "(-25,000)"};
  for (int k = 0; k < 5; ++k) l << QStringLiteral("7A00000%1").arg(k + 1) << "5,000" << "15,000" << "300.00";
  const char* colours[] = {"41449699", "16711680", "65280", "8421631", "12632256", "33554431"};
  const char* amounts[] = {"90,000", "38,000", "17,000", "15,000", "14,500", "12,000"};
  for (int k = 0; k < 6; ++k) l << colours[k] << QStringLiteral("7A00000%1").arg(k + 1) << amounts[k];
  return l;
}

QString InvestRow(const char* key, const QString& name, const QString& trade) {
  return QStringList{QString::fromLatin1(key), name, trade, "100", "2500.5", "250050", "1200", "100", "251250",
                     "251250", "2512.5", "0", "0", "3000", "300000", "0", "48750", "0.194"}
      .join(u'\t');
}

QStringList InvestRows() {
  QStringList rows;
  const QString codes[] = {QString::fromLatin1(TRTypeCodeText(ttBuy)), QString::fromLatin1(TRTypeCodeText(ttDiv))};
  for (int a = 0; a < 100; ++a) {
    rows << InvestRow("-10000010000", QStringLiteral("証券口座%1").arg(a + 1), QString());
    for (int b = 0; b < 2; ++b) {
      rows << InvestRow(b == 0 ? "-20000011000" : "-20000011001", b == 0 ? QStringLiteral("トヨタ") : QStringLiteral("米国株ファンド"),
                        QString());
      for (int t = 0; t < 10; ++t) rows << InvestRow(".30000011000", QStringLiteral("2024/%1/10").arg(t + 1), codes[t % 2]);
    }
    rows << InvestRow(".00000000000", QString(), QString());
  }
  return rows;
}

// Renders a widget as its paint event draws it.
void Render(QWidget* w) {
  static QImage surface;
  if (surface.size() != w->size()) surface = QImage(w->size(), QImage::Format_ARGB32_Premultiplied);
  w->render(&surface);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
  QTemporaryDir scratch;
  setenv("NK_USER_PATH", scratch.path().toLocal8Bit().constData(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("NK_NO_MODAL", "1", 1);
  QApplication app(argc, argv);
  nk::InstallFontSubstitutions();
  nk::SetProgBarWindowless(true);
  StartReportLibrary();
  UserPath = scratch.path() + "/";
  TempDBPath = UserPath + "Temp/TempDB/";
  QDir().mkpath(TempDBPath);
  CreateUnicodeFile(nk::WorkSettingsFile());
  ReportCharWidth = 6;
  BaseMTypeKey = QStringLiteral("JP");
  BaseMTypeSymbol = QStringLiteral("￥");
  BaseMTypeDecimals = 0;
  MinusColor = clRed;
  nk::PrinterType = 1;
  List(MTypeList, 1, 2, {"JP|円|￥|0|JPY", "US|ドル|$|2|USD"});
  List(BrandList, 1, 5, {"10001|トヨタ|7203|0|JP|1|0|0", "20002|米国株ファンド|0000|0|US|2|0|0"});
  List(AccountList, 3, 8, {"-11H900000|資産アカウント||1H", "-21A000004|証券||13|JP|2024/01/01|0"});
  List(CategoryList, 3, 8,
       {"-17H900000|支出||7H", ".27A000001|外食||7A", ".27A000002|食材||7A", ".27A000003|住居||7A",
        ".27A000004|水道光熱費||7A", ".27A000005|通信費||7A", ".27A000006|交際費||7A"});
  delete PrinterEx;
  PrinterEx = new TPrinterEx(TPrinterEx::Device::Pdf);
  PrinterEx->Printer().setResolution(600);
  PrinterEx->TakeMetrics();
  const QString pdf = UserPath + "status.pdf";
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest&) { return pdf; };
  RegisterReportPrinting();

  // ---- today's status ----
  UseLayout(QStringLiteral("今日の状況　報告書"), "REPORT34");
  const StatusPage page = *ReadStatusPage(StatusLines());
  std::vector<double> made, drawn, printed;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    auto form = std::make_unique<TReport34Form>(LayoutCall(), page);
    form->show();
    QCoreApplication::processEvents();
    made.push_back(Ms(t));
    t.restart();
    Render(form->ReportPagePanel);
    drawn.push_back(Ms(t));
    QFile::remove(pdf);
    t.restart();
    ReportPrint().Print(*form);
    printed.push_back(Ms(t));
    if (!QFile::exists(pdf)) {
      std::fprintf(stderr, "bench_statusreports: nothing was printed\n");
      return 1;
    }
  }
  std::printf("today's status, one page\n");
  Report("window made and shown (layout, labels)", made);
  Report("page drawn (labels, shapes, pie)", drawn);
  Report("page printed, 600 dpi PDF", printed);

  // ---- investment tables ----
  const QStringList rows = InvestRows();
  {
    nk::ReportRequest request;
    request.reportName = QStringLiteral("投資の分析　報告書");
    request.keys = {{nk::kInvestDateKey, "2024/06/28"}, {nk::kInvTypeKey, "0"}, {nk::kInvKindKey, "0"}, {nk::kAsBaseMTypeKey, "1"}};
    nk::WriteReportFile(nk::ReportRequestPath(), request);
    WriteIniList(nk::ReportRequestPath(), QStringLiteral("INVEST"), rows, 0);
  }
  UseLayout(QStringLiteral("投資の分析　報告書"), "REPORT35");
  nk::repo::ReportCall investRequest = LayoutCall();  // InvType 0: the holdings table
  std::vector<double> paged, shownPage, refolded, windowPaged;
  int pages = 0;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    const QStringList list = BuildInvestPages(rows, 600);
    size_t shown = 0;
    for (const QString& p : list) shown += InvestPageRows(rows, p.toInt(), 600).size();
    paged.push_back(Ms(t));
    pages = static_cast<int>(list.size());
    if (shown == 0) return 1;

    t.restart();
    auto form = std::make_unique<TReport35Form>(investRequest);
    form->show();
    QCoreApplication::processEvents();
    windowPaged.push_back(Ms(t));
    t.restart();
    Render(form->ReportPagePanel);
    shownPage.push_back(Ms(t));
    t.restart();
    form->Work.KeyList[1][0] = u'+';  // the first brand closed
    form->RePage();
    refolded.push_back(Ms(t));
  }
  std::printf("investment tables, %lld lines (%lld trade lines), %d pages of 600 pixels\n",
              static_cast<long long>(rows.size()), 100LL * 2 * 10, pages);
  Report("page list and every page's rows", paged);
  Report("window made, read from the request and paged", windowPaged);
  Report("one page of rows drawn", shownPage);
  Report("a group closed and the pages made again", refolded);
  nk::ResetLifecycleLinks();
  return 0;
}
