// The reports and graphs of the gallery: each report and graph the program offers, on the
// household's data set at the font size of the run (NK_GALLERY_FONT), for a reader to look at;
// reports of many pages also over the large generated set NK_GALLERY_BIG (names "Large_...").
// Each one is opened as a user opens it (the report and graph menus from the money viewer; the
// viewers' reports from their viewer; the investment analysis' reports from each of its analyses
// and kinds; the registers' list reports from a register and a budget register), and kept in
// NK_GALLERY_DIR/reports/font<size>: its option page, every page of its window, the window's
// display settings where it has them, every page of its print preview, and the PDF file its print
// button writes (scripts/gallery.sh renders the PDF pages to pictures). Not a test: nothing is
// asserted about the pictures; index.txt lists them, faults.txt the texts that do not fit,
// messages.txt the message boxes met on the way, and missing.txt the reports that could not be
// shown, with the reason.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextStream>

#include <cstdio>

#include "common/Steps.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/ShutGrid.h"
#include "data/LineRecords.h"
#include "invest/InvView.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "shell/MainFormMenus.h"
#include "shell/PrnMenu.h"
#include "tests/gallery/Shots.h"
#include "tests/tour/HouseholdFixture.h"
#include "viewers/ViewPop.h"

namespace nktest {
namespace {

// Pages of a window or a preview kept from the first: enough for every page of the household's
// reports; of a longer report these and its last page.
constexpr int kMaxPages = 12;

// One report or graph as a user reaches it.
struct ReportStop {
  const char* name;  // the pictures' prefix
  View view;         // the view the report is chosen in
  const char* top;   // the top menu of the item
  const char* item;  // the menu item
  int invType = -1;  // the investment analysis shown first (-1: none)
  int invKind = 0;   // its kind: by account (0) or by brand (1)
  bool pick = false;  // the option page starts with nothing checked: two rows are checked
  bool budgetRegister = false;  // chosen in the budget register of a budget cell
  bool large = false;            // over the large generated data set (NK_GALLERY_BIG)
  bool pastRange = false;        // the stock also bought twice for 900 trillion: figures past the amount range
};

void PrintTo(const ReportStop& s, std::ostream* os) { *os << s.name; }

const ReportStop kStops[] = {
    {"ReportMenu01", kBase, "ReportMenu0", "ReportMenu01"},
    {"ReportMenu02", kBase, "ReportMenu0", "ReportMenu02"},
    {"ReportMenu03", kBase, "ReportMenu0", "ReportMenu03"},
    {"ReportMenu04", kBase, "ReportMenu0", "ReportMenu04"},
    {"ReportMenu05", kBase, "ReportMenu0", "ReportMenu05"},
    {"ReportMenu06", kBase, "ReportMenu0", "ReportMenu06"},
    {"ReportMenu07", kBase, "ReportMenu0", "ReportMenu07"},
    {"ReportMenu08", kBase, "ReportMenu0", "ReportMenu08"},
    {"ReportMenu09", kBase, "ReportMenu0", "ReportMenu09"},
    {"ReportMenu10", kBase, "ReportMenu0", "ReportMenu10"},
    {"ReportMenu11", kBase, "ReportMenu0", "ReportMenu11"},
    {"ReportMenu25", kBase, "ReportMenu0", "ReportMenu25"},
    {"ReportMenu24", kBase, "ReportMenu0", "ReportMenu24"},
    {"ReportMenu25S", kBase, "TradeMenu", "ReportMenu25S"},
    {"ReportMenu24S", kBase, "TradeMenu", "ReportMenu24S"},
    {"GraphMenu01", kBase, "ReportMenu0", "GraphMenu01"},
    {"GraphMenu02", kBase, "ReportMenu0", "GraphMenu02", -1, 0, true},
    {"GraphMenu10", kBase, "ReportMenu0", "GraphMenu10"},
    {"GraphMenu03", kBase, "ReportMenu0", "GraphMenu03"},
    {"GraphMenu04", kBase, "ReportMenu0", "GraphMenu04", -1, 0, true},
    {"GraphMenu05", kBase, "ReportMenu0", "GraphMenu05"},
    {"GraphMenu06", kBase, "ReportMenu0", "GraphMenu06"},
    {"GraphMenu07", kBase, "ReportMenu0", "GraphMenu07"},
    {"GraphMenu08", kBase, "ReportMenu0", "GraphMenu08"},
    {"GraphMenu09", kBase, "ReportMenu0", "GraphMenu09"},
    {"MoneyViewer", kBase, "ReportMenu0", "BaseViewReportMenu"},
    {"BudgetViewer", kBud, "ReportMenu0", "BudViewReportMenu"},
    {"TodayStatus", kInfo, "ReportMenu0", "InfoViewReportMenu"},
    {"InvestHoldingsByAccount", kInv, "ReportMenu0", "InvViewReportMenu", 0, 0},
    {"InvestHoldingsByBrand", kInv, "ReportMenu0", "InvViewReportMenu", 0, 1},
    {"InvestForecastByAccount", kInv, "ReportMenu0", "InvViewReportMenu", 1, 0},
    {"InvestForecastByBrand", kInv, "ReportMenu0", "InvViewReportMenu", 1, 1},
    {"InvestActualByAccount", kInv, "ReportMenu0", "InvViewReportMenu", 2, 0},
    {"InvestActualByBrand", kInv, "ReportMenu0", "InvViewReportMenu", 2, 1},
    {"InvestPriceHistory", kInv, "ReportMenu0", "InvViewReportMenu", 3, 0},
    {"InvestPortfolio", kInv, "ReportMenu0", "InvViewReportMenu", 4, 0},
    // A holding whose investment and value lie past what an amount holds: "#" marks in their cells.
    {"InvestHoldingsPastTheRange", kInv, "ReportMenu0", "InvViewReportMenu", 0, 1, false, false, false, true},
    {"InvestPriceHistoryPastTheRange", kInv, "ReportMenu0", "InvViewReportMenu", 3, 0, false, false, false, true},
    {"ActualData", kCellRegister, "ReportMenu0", "ActualReportMenu"},
    {"BudgetData", kBud, "ReportMenu0", "BudgetReportMenu", -1, 0, false, true},
};

// Reports of many pages over the large generated data set.
const ReportStop kLargeStops[] = {
    {"Large_ReportMenu01", kBase, "ReportMenu0", "ReportMenu01", -1, 0, false, false, true},
    {"Large_ReportMenu02", kBase, "ReportMenu0", "ReportMenu02", -1, 0, false, false, true},
    {"Large_ReportMenu04", kBase, "ReportMenu0", "ReportMenu04", -1, 0, false, false, true},
    {"Large_ReportMenu07", kBase, "ReportMenu0", "ReportMenu07", -1, 0, false, false, true},
    {"Large_ReportMenu08", kBase, "ReportMenu0", "ReportMenu08", -1, 0, false, false, true},
    {"Large_GraphMenu01", kBase, "ReportMenu0", "GraphMenu01", -1, 0, false, false, true},
    {"Large_GraphMenu03", kBase, "ReportMenu0", "GraphMenu03", -1, 0, false, false, true},
    {"Large_GraphMenu06", kBase, "ReportMenu0", "GraphMenu06", -1, 0, false, false, true},
    {"Large_MoneyViewer", kBase, "ReportMenu0", "BaseViewReportMenu", -1, 0, false, false, true},
    {"Large_BudgetViewer", kBud, "ReportMenu0", "BudViewReportMenu", -1, 0, false, false, true},
    {"Large_TodayStatus", kInfo, "ReportMenu0", "InfoViewReportMenu", -1, 0, false, false, true},
};

// The shown, enabled button of the window with this tool tip, caption or own caption.
QAbstractButton* ButtonOf(QWidget* window, const QString& hintOrCaption) {
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (!b->isVisible()) continue;
    // The library's own copy of the class: known by its name, its layout is the same.
    const bool own = b->inherits("TSpeedButtonEs") && static_cast<TSpeedButtonEs*>(b)->SCaption() == hintOrCaption;
    if (own || b->toolTip() == hintOrCaption || b->text() == hintOrCaption) return b;
  }
  return nullptr;
}

bool IsReportWindow(QWidget* w) { return ButtonOf(w, QStringLiteral("印刷プレビュー")) != nullptr; }

class ReportGallery : public HouseholdTest, public ::testing::WithParamInterface<ReportStop> {
 protected:
  void SetUp() override {
    HouseholdTest::SetUp();
    nk::InstallFontSubstitutions();  // as the program does at its start
    hostUser_ = qgetenv("NK_USER_PATH");
    shots_ = std::make_unique<nkgallery::Shots>(nkgallery::GalleryFolder() +
                                                QStringLiteral("/reports/font%1").arg(nkgallery::GalleryFont()));
  }
  void TearDown() override {
    delete ViewPopForm;
    ViewPopForm = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != form.get() && w->isVisible()) w->close();
    QApplication::processEvents();
    qputenv("NK_NO_MODAL", "1");
    qputenv("NK_USER_PATH", hostUser_);
    qunsetenv("NK_ROOT_PATH");
    HouseholdTest::TearDown();
  }

  // The household (or the large set) in a window at a size a user's screen gives it, the run's
  // font size chosen; false when the large set is not there.
  bool Prepare() {
    if (GetParam().large) {
      const QString big = qEnvironmentVariable("NK_GALLERY_BIG");
      if (big.isEmpty() || !QFileInfo::exists(big)) return false;
      const QString file = UserPath + QStringLiteral("Data/large.bts");
      QFile::remove(file);
      if (!QFile::copy(big, file)) return false;
      MakeWindow();
      OpenInWindow(file);
    } else {
      OpenHousehold();
      StoreSmallBudget();
      if (GetParam().pastRange) StorePurchasesPastTheRange();
    }
    GraphColors = nk::DefaultGraphColors();  // the series colours the program's start-up sets
    form->resize(1280, 900);
    QApplication::processEvents();
    // The cell pop-up list the program makes at its start, over the main window.
    if (ViewPopForm == nullptr) ViewPopForm = new TViewPopForm(form.get());
    if (nkgallery::GalleryFont() != FontSize)
      Choose("ViewerMenu", {"FontMenu", QStringLiteral("Font%1Menu").arg(nkgallery::GalleryFont())});
    // The libraries come from the program folder of the build and find the data set's work
    // folder where this window keeps it.
    ProgramPath = QStringLiteral(NK_PROGRAM_DIR "/");
    qputenv("NK_USER_PATH", UserPath.toLocal8Bit());
    qputenv("NK_ROOT_PATH", QByteArrayLiteral(NK_PROGRAM_DIR));
    return FrameType != ftNone;
  }

  // A leisure category on a small budget its spending far outruns (1,000 % and more in the ratio
  // columns), with two lines this month and last.
  void StoreSmallBudget() {
    const QStringList rows = CategoryList->Lines();
    QString leisure;
    for (int i = 0; i + 1 < rows.size() && leisure.isEmpty(); ++i)
      if (GetTabField(rows[i], 2) == QStringLiteral("交際・娯楽") && rows[i + 1].at(1) > rows[i].at(1)) leisure = rows[i + 1].mid(2, 8);
    if (leisure.isEmpty()) return;
    int y = 0, m = 0, d = 0;
    nk::DecodeDate(nk::Today(), y, m, d);
    for (int month = 1; month <= 12; ++month) {
      TBudData b;
      b.BDate = QStringLiteral("%1/%2").arg(y).arg(month, 2, 10, QLatin1Char('0'));
      b.CatNo = leisure;
      b.Value = Currency::FromInt(-1000);
      QString key = QStringLiteral("00000000");
      bool order = false, changed = false;
      DataForm->BudDataWrite(key, b, order, changed);
    }
    Store(Day(1, 5), wallet_, leisure, -12000, QStringLiteral("0000000"), QStringLiteral("コンサート"));
    Store(Day(0, 1), wallet_, leisure, -36261, QStringLiteral("0000000"), QStringLiteral("温泉旅行（家族四人・二泊三日）"));
    DataForm->ViewerMake(false);
    nk::MainFormServices().FrameReshow();
  }

  // Two purchases of the stock for 900,000,000,000,000 each (300,000,000,000 shares at 3,000): its
  // investment and value lie past what an amount holds, its profit and prices inside it.
  void StorePurchasesPastTheRange() {
    for (const int back : {3, 2}) {
      TTradeData buy;
      TradeDataClear(buy);
      buy.RDate = Day(back, 10);
      buy.CatNo = QStringLiteral("00000000");
      buy.Brand = QStringLiteral("10001");
      buy.TRType = ttBuy;
      buy.BCount = 300000000000;
      buy.BBRate = 3000;
      buy.IValue = Currency::FromInt(900000000000000);
      buy.Notes = QStringLiteral("買い増し");
      buy.AccNo = deposit_;
      bool changed = false;
      DataForm->TradeWrite(DataForm->GetNewMActNo(false) + QStringLiteral("0000"), buy, changed);
    }
    DataForm->ViewerMake(false);
    nk::MainFormServices().FrameReshow();
  }

  QString Name(const QString& what) const { return QLatin1String(GetParam().name) + u'_' + what; }

  void Note(const QString& file, const QString& line) {
    QFile f(shots_->Folder() + u'/' + file);
    if (f.open(QIODevice::Append | QIODevice::Text)) QTextStream(&f) << line << '\n';
  }
  void Missing(const QString& why) {
    std::fprintf(stderr, "gallery: %s not shown: %s\n", GetParam().name, qPrintable(why));
    Note(QStringLiteral("missing.txt"), QLatin1String(GetParam().name) + QStringLiteral(": ") + why);
  }

  // The view the report is chosen in, as a user reaches it; false when it could not be reached.
  bool Reach(const ReportStop& s) {
    if (s.budgetRegister) return EnterBudgetRegister();
    if (s.view != kBase) Enter(s.view);
    if (!InView(s.view)) return false;
    if (s.invType < 0) return true;
    auto* frame = qobject_cast<TInvViewFrame*>(form->InvViewFrame);
    if (frame == nullptr) return false;
    if (frame->InvTypeCombo->ItemIndex() != s.invType) RunSteps({ChooseComboItem(frame->InvTypeCombo, s.invType)});
    if (s.invType <= 2 && frame->InvKindCombo->ItemIndex() != s.invKind)
      RunSteps({ChooseComboItem(frame->InvKindCombo, s.invKind)});
    QTest::qWait(50);
    shots_->Take(form.get(), Name(QStringLiteral("view")));
    return frame->InvTypeCombo->ItemIndex() == s.invType;
  }

  // The budget register of the food group's budget cell in the budget viewer: a click on the cell and
  // Enter (the first columns in sight, until one opens the budget register).
  bool EnterBudgetRegister() {
    QStringList food;
    for (const QString& row : CategoryList->Lines())
      if (GetTabField(row, 2) == QStringLiteral("食費")) food << row.mid(2, 8);
    for (int col = 0; col < 3; ++col) {
      Leave();
      Enter(kBud);
      if (!InView(kBud)) return false;
      TBudViewFrame* bud = form->BudView;
      for (int r = 1; r < bud->BudGrid->RowCount(); ++r) {
        if (!food.contains(bud->GetRowData(r).mid(2, 8))) continue;
        const TRect cell = bud->BudGrid->CellRect(std::max(3, bud->BudGrid->LeftCol()) + col, r);
        if (cell.Right <= cell.Left) break;
        UserClick(bud->BudGrid->viewport(), QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
        QTest::qWait(30);
        UserKey(bud->BudGrid, Qt::Key_Return);
        // The cell's list of lines: its first line, by Enter.
        if (QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000))
          UserKey(QApplication::activePopupWidget(), Qt::Key_Return);
        (void)QTest::qWaitFor([] { return FrameType == ftActual && QApplication::activeModalWidget() == nullptr; }, 4000);
        break;
      }
      if (FrameType == ftActual && BudgetMode == amBudget) return true;
    }
    return false;
  }

  // The pages of a window or a preview from its first, each next page by its button; of a longer
  // one the first kMaxPages and the last.
  void TakePages(QWidget* w, const QString& what) {
    shots_->Take(w, Name(what));
    for (int page = 2; page <= kMaxPages; ++page) {
      QAbstractButton* next = ButtonOf(w, QStringLiteral("次のﾍﾟｰｼﾞ"));
      if (next == nullptr || !next->isEnabled()) return;
      UserClick(next);
      QTest::qWait(30);
      shots_->Take(w, Name(what + QStringLiteral("_p%1").arg(page)));
    }
    QAbstractButton* last = ButtonOf(w, QStringLiteral("最後のﾍﾟｰｼﾞ"));
    if (last == nullptr || !last->isEnabled()) return;
    UserClick(last);
    QTest::qWait(30);
    shots_->Take(w, Name(what + QStringLiteral("_last")));
  }

  // The print button, then the PDF file dialog the library shows with no printer installed, given
  // a file beside the pictures (the dialog proposes the last printed file's name, which a run of
  // many reports in one program would be asked to replace).
  void Print(QWidget* window) {
    QAbstractButton* print = ButtonOf(window, QStringLiteral("印刷"));
    if (print == nullptr) return Missing(QStringLiteral("no print button"));
    const QString file = shots_->Folder() + u'/' + GetParam().name + QStringLiteral(".pdf");
    QFile::remove(file);
    qunsetenv("NK_NO_MODAL");
    const bool asked = RunOnModal([&] { UserClick(print); },
                                  {[&](QWidget* d) {
                                    qputenv("NK_NO_MODAL", "1");
                                    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                    if (qobject_cast<QFileDialog*>(d) == nullptr || name == nullptr) return;
                                    name->selectAll();
                                    QTest::keyClicks(name, file);
                                    UserKey(name, Qt::Key_Return);
                                  }});
    qputenv("NK_NO_MODAL", "1");
    if (!asked || !QFileInfo::exists(file)) Missing(QStringLiteral("no printed file"));
  }

  // The report or graph window: its pages, its display settings, the printed file, the preview.
  void TakeWindow(QWidget* w) {
    shown_ = true;
    TakePages(w, QStringLiteral("window"));
    if (QAbstractButton* set = ButtonOf(w, QStringLiteral("表示設定"))) {
      RunOnModal([&] { UserClick(set); }, {[this](QWidget* d) {
                   shots_->Take(d, Name(QStringLiteral("display_settings")));
                   UserKey(d, Qt::Key_Escape);
                 }});
    }
    Print(w);
    QAbstractButton* preview = ButtonOf(w, QStringLiteral("印刷プレビュー"));
    if (preview == nullptr) return Missing(QStringLiteral("no preview button"));
    const bool previewed = RunOnModal([&] { UserClick(preview); },
                                      {[this](QWidget* p) {
                                         TakePages(p, QStringLiteral("preview"));
                                         if (QAbstractButton* close = ButtonOf(p, QStringLiteral("閉じる(&C)"))) UserClick(close);
                                       }});
    if (!previewed) Missing(QStringLiteral("no preview"));
  }

  // A window the item opened: the report window, or an option page taken and accepted.
  void Drive(QWidget* w) {
    if (IsReportWindow(w)) return TakeWindow(w);
    auto* prn = qobject_cast<TPrnMenuForm*>(w);
    if (prn == nullptr) {
      shots_->Take(w, Name(QStringLiteral("asked_") + QLatin1String(w->metaObject()->className())));
      return UserKey(w, Qt::Key_Escape);
    }
    if (GetParam().pick) CheckFirstRows(prn);
    shots_->Take(prn, Name(QStringLiteral("options")));
    RunOnModal([&] { UserClick(prn->NextBtn); }, {[this](QWidget* next) { Drive(next); }});
    if (prn->isVisible()) UserClick(prn->CancelBtn);
  }

  // A click in the check boxes of the first two rows under the list's first folder.
  static void CheckFirstRows(TPrnMenuForm* prn) {
    for (TShutGridFrame* frame : {prn->AccFrame, prn->CatFrame}) {
      if (frame == nullptr || !frame->isVisible()) continue;
      for (const int row : {2, 3}) {
        const TRect cell = frame->Grid->CellRect(0, row);
        UserClick(frame->Grid->viewport(), QPoint(cell.Left + nk::kShutCheckColumn / 2, (cell.Top + cell.Bottom) / 2));
      }
    }
  }

  QByteArray hostUser_;
  std::unique_ptr<nkgallery::Shots> shots_;
  bool shown_ = false;
};

TEST_P(ReportGallery, Report) {
  const ReportStop& s = GetParam();
  std::fprintf(stderr, "gallery: report %s\n", s.name);
  if (!Prepare()) return Missing(QStringLiteral("no data set (NK_GALLERY_BIG names the large one)"));
  if (!Reach(s)) return Missing(QStringLiteral("its view could not be reached"));
  ScopedMessageResponder answers(mrOk);
  QAction* action = form->MenuItem(s.item);
  if (action == nullptr) return Missing(QStringLiteral("no menu item"));
  // The menu's opening decides which items are enabled.
  const std::map<QString, QChar> items = Read(Top(s.top));
  if (items.count(QLatin1String(s.item)) == 0 || items.at(QLatin1String(s.item)) != u'1')
    return Missing(QStringLiteral("its menu item is disabled here"));
  const bool opened =
      RunOnModal([&] { Choose(s.top, PathTo(Top(s.top), QLatin1String(s.item))); }, {[this](QWidget* w) { Drive(w); }});
  for (const QString& t : answers.Texts()) Note(QStringLiteral("messages.txt"), QLatin1String(s.name) + QStringLiteral(": ") + t);
  if (!opened || !shown_) Missing(answers.Texts().isEmpty() ? QStringLiteral("no window opened") : answers.Texts().join(u' '));
}

const auto kStopName = [](const ::testing::TestParamInfo<ReportStop>& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Menu, ReportGallery, ::testing::ValuesIn(kStops), kStopName);
INSTANTIATE_TEST_SUITE_P(LargeSet, ReportGallery, ::testing::ValuesIn(kLargeStops), kStopName);

}  // namespace
}  // namespace nktest
