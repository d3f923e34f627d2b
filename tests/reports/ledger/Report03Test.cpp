// The category totals report: its tree rules (rows, pages, signs, file amounts) as tables of
// cases, then the window over the data step's lines: its amounts against the journal's sums, a
// real click on every amount opening a drill-down list that adds up to it, the level choice, a
// branch toggled in place, the pages rebuilt when the window is shown again, and the file in the
// four formats.
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QScrollBar>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QApplication>

#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "platform/Cp932.h"
#include "platform/DrawGrid.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportTableMake.h"
#include "reports/ledger/CategoryTree.h"
#include "reports/ledger/Report03.h"
#include "reports/ledger/Report03File.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "reports/frame/ReportPrint.h"
#include "tests/reports/frame/PdfPrinterFixture.h"
#include "tests/reports/ledger/GroupLabelSteps.h"
#include "tests/reports/ledger/LedgerFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

// --- Rules ------------------------------------------------------------------------------------

TEST(CategoryTreeRules, AmountSignsAndColours) {
  const struct {
    char page;
    const char* code;
    int64_t value;
    const char* text;
    TColor color;
  } cases[] = {
      {'6', ".36A000001", 250000, "250,000", clBlack},  // income
      {'6', ".36A000001", -300, "-300", clRed},         // an income shortfall
      {'7', ".27A000001", -1234, "1,234", clBlack},     // expense
      {'7', ".27A000001", 200, "+200", clBlue},         // a refund surplus
      {'7', ".27A000001", 0, "0", clBlack},             // a zero total shows 0
      {'9', ".29A700003", 500, "+500", clBlue},         // calculated, expense kind
      {'9', ".29A700003", -500, "500", clBlack},
      {'9', ".29A600001", -500, "-500", clRed},         // calculated, income kind
  };
  for (const auto& c : cases) {
    const TCatAmount a = CatAmountText(QChar(c.page), QString::fromLatin1(c.code), Currency::FromInt(c.value), 0);
    EXPECT_EQ(a.Text, QString::fromUtf8(c.text)) << c.code << " " << c.value;
    EXPECT_EQ(a.Color, c.color) << c.code << " " << c.value;
  }
}

TEST(CategoryTreeRules, FileAmounts) {
  BaseMTypeDecimals = 0;
  const struct {
    const char* code;
    int64_t value;
    const char* style;
    const char* cell;
    const char* text;
  } cases[] = {
      {".27A000001", -1234, "M28", "1,234", "1,234"},
      {".27A000001", 200, "M30", "200", "-200"},
      {".36A000001", 5000, "M28", "5,000", "5,000"},
      {".36A000001", -300, "M28", "-300", "-300"},
      {".29A700003", 100, "M30", "100", "-100"},
      {".29A600001", 100, "M28", "100", "100"},
  };
  for (const auto& c : cases) {
    QString style, text;
    ExportAmountCell(QString::fromLatin1(c.code), Currency::FromInt(c.value), style, text);
    EXPECT_EQ(style, QString::fromLatin1(c.style)) << c.code << " " << c.value;
    EXPECT_EQ(text, QString::fromLatin1(c.cell)) << c.code << " " << c.value;
    EXPECT_EQ(ExportAmountText(QString::fromLatin1(c.code), Currency::FromInt(c.value)), QString::fromLatin1(c.text));
  }
  EXPECT_EQ(IndentedCatName(QStringLiteral(".27A000001"), QStringLiteral("食費")), QStringLiteral("食費"));
  EXPECT_EQ(IndentedCatName(QStringLiteral(".47A000001"), QStringLiteral("外食")), QStringLiteral("　　外食"));
}

// A small tree: income with a folder of two, expense with one closed branch, calculated.
QStringList Tree() {
  return {
      QStringLiteral("-16H900000\t収　入\t\t1\t5000"),
      QStringLiteral("-26F000001\t給与\t6A000001;6A000002\t1\t5000"),
      QStringLiteral(".36A000001\t基本給\t6A000001\t1\t5000"),
      QStringLiteral(".36A000002\t賞与\t6A000002\t0\t0"),
      QStringLiteral("T26F000001\t給与の計\t6A000001;6A000002\t1\t5000"),
      QStringLiteral("T16H900000\t収 入 の 合 計\t\t1\t5000"),
      QStringLiteral("-17H900000\t支　出\t\t1\t-900"),
      QStringLiteral("+27F000002\t食費\t7A000001;7A000002\t1\t-900"),
      QStringLiteral(".37A000001\t外食\t7A000001\t1\t-1000"),
      QStringLiteral(".37A000002\t食材\t7A000002\t1\t100"),
      QStringLiteral("T27F000002\t食費の計\t7A000001;7A000002\t1\t-900"),
      QStringLiteral(".27A000003\t雑費\t7A000003\t1\t0"),
      QStringLiteral("T17H900000\t支 出 の 合 計\t\t1\t-900"),
      QStringLiteral("-19H900000\t計算カテゴリー\t\t1\t0"),
      QStringLiteral(".29A600001\t収支\t6A000001;7A000001\t1\t4000"),
      QStringLiteral("T19H900000\t計算カテゴリーの合計\t\t1\t4000"),
  };
}

TEST(CategoryTreeRules, RowsAndPages) {
  const QStringList tree = Tree();
  const auto rowsOf = [&](int first, bool amountsOnly, int height) {
    QStringList names;
    for (const TCatRow& r : MakeCatPageRows(tree, first, amountsOnly, height)) names << r.CName;
    return names.join(u',');
  };
  // Group lines and the calculated grand total are never rows; a closed branch hides its lines
  // and its total; amounts-only hides 賞与 but keeps 雑費 (zero, with entries).
  EXPECT_EQ(BuildCatPageList(tree, true, 400), QStringList({"1", "7", "14"}));
  EXPECT_EQ(rowsOf(1, true, 400), QStringLiteral("給与,基本給,給与の計,収 入 の 合 計"));
  EXPECT_EQ(rowsOf(1, false, 400), QStringLiteral("給与,基本給,賞与,給与の計,収 入 の 合 計"));
  EXPECT_EQ(rowsOf(7, true, 400), QStringLiteral("食費,雑費,支 出 の 合 計"));
  EXPECT_EQ(rowsOf(14, true, 400), QStringLiteral("収支"));
  // Three rows a page: the income group takes two pages, each group starts its own.
  EXPECT_EQ(BuildCatPageList(tree, false, 60), QStringList({"1", "4", "7", "14"}));
  EXPECT_EQ(rowsOf(4, false, 60), QStringLiteral("給与の計,収 入 の 合 計"));
  // The file writes group lines and the grand total too.
  std::vector<int> file = Report03FileLines(tree, true);
  EXPECT_EQ(file, std::vector<int>({0, 1, 2, 4, 5, 6, 7, 11, 12, 13, 14, 15}));
}

// --- The window over the data step ------------------------------------------------------------

const QString kReportName = QStringLiteral("カテゴリー(分類)の合計　報告書");

class Report03Test : public LedgerReportTest {
 protected:
  void SetUp() override {
    LedgerReportTest::SetUp();
    request_.SetTitle(kReportName);
    ReportLayout.RequestTitle = request_.Title;
    request_.CatLevel = 3;
    request_.SelectGroup.clear();
    ReportCharWidth = 7;
    Book(QStringLiteral("2024/03/01"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 300000, QStringLiteral("三月分の給与"));
    Book(QStringLiteral("2024/03/10"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -5000, QStringLiteral("八百屋"));
    Book(QStringLiteral("2024/03/12"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), 200, QStringLiteral("返品"));
    Book(QStringLiteral("2024/03/20"), QStringLiteral("2A000007"), QStringLiteral("7A000001"), -3300, QStringLiteral("レストラン"));
    Book(QStringLiteral("2024/03/25"), QStringLiteral("1A000001"), QStringLiteral("7A800000"), 700, QStringLiteral("払い戻し"));
    Book(QStringLiteral("2024/04/01"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -800);
    Rebuild();
    // The request: every category of the catalogue under the three groups, each with its
    // members (itself and the categories below it).
    work_.KeyList.clear();
    const int n = CategoryList->Count();
    for (int i = 0; i < n; ++i) {
      const QString row = (*CategoryList)[i];
      const QString code = row.mid(2, 8);
      if (row.at(1) == u'0' || code.at(1) == u'N' || code.at(1) == u'S') continue;
      QStringList members{code};
      for (int j = i + 1; j < n && (*CategoryList)[j].at(1) > row.at(1); ++j) members << (*CategoryList)[j].mid(2, 8);
      work_.KeyList << code + u'\t' + GetTabField(row, 2) + u'\t' + members.join(u';');
    }
    ReportLayout.LayoutID = QStringLiteral("REPORT03");
    SetLayoutDefaults();
    LoadLayout(true);
    ScopedMessageResponder ok;
    ASSERT_TRUE(MakeReportTable(*module_, request_, work_));
    host = new QDialog;
    host->setGeometry(0, 0, 1920, 1080);
    scope = std::make_unique<ViewPopScope>(host, request_, work_);
  }
  void TearDown() override {
    scope.reset();
    delete host;
    LedgerReportTest::TearDown();
  }
  // Opens the window and runs Steps on it while it runs its modal loop.
  void OnWindow(const std::vector<std::function<void(TReport03Form*)>>& steps) {
    std::vector<std::function<void(QWidget*)>> wrapped;
    for (const auto& s : steps) wrapped.push_back([s](QWidget* w) { s(static_cast<TReport03Form*>(w)); });
    ASSERT_TRUE(RunOnModal([this] { ShowReport<TReport03Form>(request_, work_, nullptr); }, wrapped));
  }
  static QPoint AmountPoint(TReport03Form* f, int row) {
    const TRect r = f->DetailGrid->CellRect(1, row);
    return QPoint(r.Right - 10, (r.Top + r.Bottom) / 2);
  }
  // The sum of the open list's entries and system lines.
  static Currency ListedSum() {
    nk::WideSum s;
    TFileGrid* g = nk::repo::ViewPopForm->Grid;
    for (int r = 1; r < g->RowCount(); ++r)
      if (!g->Cells(0, r).startsWith(u"TOTLINE"))
        s += Currency::FromDouble(double(ParseFloat(GetSemicolonField(g->Cells(5, r), 1))));
    return s.Within();
  }
  static int RowOf(TReport03Form* f, const QString& code) {
    for (std::size_t r = 0; r < f->ValueList.size(); ++r)
      if (f->ValueList[r].Code.mid(2, 8) == code && !f->ValueList[r].Code.startsWith(u'T')) return int(r);
    return -1;
  }
  QDialog* host = nullptr;
  std::unique_ptr<ViewPopScope> scope;
};

TEST_F(Report03Test, AmountsEqualTheJournalAndEveryClickOpensAListThatAddsUpToIt) {
  // Oracle: each category's own lines over the period.
  const struct {
    const char* code;
    const char* shown;
  } expected[] = {{"6A000001", "300,000"}, {"7A000001", "9,300"}, {"7A800000", "+700"}};
  int pages = 0, clicked = 0;
  std::vector<std::function<void(TReport03Form*)>> steps;
  steps.push_back([&](TReport03Form* f) {
    pages = f->PageCount;
    ASSERT_GE(pages, 2);  // income and expense never share a page
    EXPECT_EQ(f->TypeLabel->text(), QStringLiteral("収　入"));
  });
  for (int page = 0; page < 3; ++page) {
    steps.push_back([&, page](TReport03Form* f) {
      if (page >= f->PageCount) return;
      f->PageIndex = page;
      f->ReportDisp();
      f->grab().save(QStringLiteral("/tmp/nk_report03_page%1.png").arg(page + 1));
      for (const auto& e : expected) {
        const int row = RowOf(f, QString::fromLatin1(e.code));
        if (row < 0) continue;
        const TCatRow& r = f->ValueList[std::size_t(row)];
        EXPECT_EQ(r.Value, Sum({QString::fromLatin1(e.code)})) << e.code;
        EXPECT_EQ(CatAmountText(f->PageKeyType, r.Code, r.Value, 0).Text, QString::fromUtf8(e.shown)) << e.code;
      }
    });
    // Every clickable amount of the page: hovered and clicked with the mouse.
    for (int row = 0; row < 12; ++row) {
      steps.push_back([&, page, row](TReport03Form* f) {
        if (page >= f->PageCount || f->PageIndex != page || row >= int(f->ValueList.size())) return;
        const TCatRow& r = f->ValueList[std::size_t(row)];
        if (r.Code.startsWith(u'-') || !r.ActExist) return;
        // From the name to the amount, as a hand moves.
        const TRect name = f->DetailGrid->CellRect(0, row);
        UserMove(f->DetailGrid->viewport(), QPoint(name.Left + 30, (name.Top + name.Bottom) / 2));
        EXPECT_EQ(f->GridRow, -1);
        UserMove(f->DetailGrid->viewport(), AmountPoint(f, row));
        EXPECT_EQ(f->GridRow, row);
        UserClick(f->DetailGrid->viewport(), AmountPoint(f, row));
        ASSERT_TRUE(nk::repo::ViewPopForm->isVisible()) << r.Code.toStdString();
        EXPECT_EQ(ListedSum(), r.Value) << r.Code.toStdString();
        if (r.Code.mid(2, 8) == u"7A000001") nk::repo::ViewPopForm->grab().save(QStringLiteral("/tmp/nk_report03_drill.png"));
        ++clicked;
      });
      steps.push_back([](TReport03Form*) {
        if (nk::repo::ViewPopForm->isVisible()) UserKey(nk::repo::ViewPopForm->Grid, Qt::Key_Escape);
      });
    }
  }
  OnWindow(steps);
  EXPECT_GE(clicked, 5);
}

TEST_F(Report03Test, LevelChoiceBranchToggleAndShowingAgain) {
  OnWindow({[&](TReport03Form* f) {
              // "１階層": only level-2 lines, each closed with its total.
              UserClick(f->CatLevelGroup->Buttons(0));
            },
            [&](TReport03Form* f) {
              EXPECT_EQ(f->CatLevelGroup->ItemIndex(), 0);
              for (const TCatRow& r : f->ValueList) EXPECT_LE(r.Code.at(1), u'2') << r.Code.toStdString();
              UserClick(f->CatLevelGroup->Buttons(3));
            },
            [&](TReport03Form* f) {
              // "全階層": the salary folder is open. Close it with its box.
              const int row = RowOf(f, QStringLiteral("6F000001"));
              ASSERT_GE(row, 0);
              ASSERT_TRUE(f->ValueList[std::size_t(row)].Code.startsWith(u'-'));
              const int page = f->PageIndex;
              const TRect cell = f->DetailGrid->CellRect(0, row);
              const int x = cell.Left + LevelIndent(f->ValueList[std::size_t(row)].Code.at(1), ReportCharWidth, 0) - 8;
              UserClick(f->DetailGrid->viewport(), QPoint(x, (cell.Top + cell.Bottom) / 2));
              EXPECT_EQ(f->PageIndex, page);
              const int closed = RowOf(f, QStringLiteral("6F000001"));
              ASSERT_GE(closed, 0);
              EXPECT_TRUE(f->ValueList[std::size_t(closed)].Code.startsWith(u'+'));
              EXPECT_EQ(RowOf(f, QStringLiteral("6A000001")), -1);
              f->grab().save(QStringLiteral("/tmp/nk_report03_closed.png"));
              // Back from the preview the window shows itself again as the preview's back button
              // does (the common show): the level choice rules again.
              f->FormShow();
              // A page index past the rebuilt last page shows the last page.
              f->PageIndex = 40;
              f->ReportDisp();
              EXPECT_EQ(f->PageIndex, std::max(0, f->PageCount - 1));
              f->PageIndex = 0;
              f->ReportDisp();
              const int reopened = RowOf(f, QStringLiteral("6F000001"));
              ASSERT_GE(reopened, 0);
              EXPECT_TRUE(f->ValueList[std::size_t(reopened)].Code.startsWith(u'-'));
            }});
}

// A click on the level already chosen chooses nothing: a branch closed by hand stays closed, on
// its own page and on a later one.
TEST_F(Report03Test, ClickingTheChosenLevelAgainKeepsHandMadeBranchesAndThePage) {
  const auto closeSalary = [](TReport03Form* f) {
    const int row = RowOf(f, QStringLiteral("6F000001"));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(f->ValueList[std::size_t(row)].Code.startsWith(u'-'));
    const TRect cell = f->DetailGrid->CellRect(0, row);
    const int x = cell.Left + LevelIndent(f->ValueList[std::size_t(row)].Code.at(1), ReportCharWidth, 0) - 8;
    UserClick(f->DetailGrid->viewport(), QPoint(x, (cell.Top + cell.Bottom) / 2));
  };
  const auto salaryClosed = [](TReport03Form* f) {
    for (const QString& line : f->Work.KeyList)
      if (line.mid(2, 8) == u"6F000001" && !line.startsWith(u'T')) return line.startsWith(u'+');
    return false;
  };
  OnWindow({[&](TReport03Form* f) { UserClick(f->CatLevelGroup->Buttons(3)); },
            [&](TReport03Form* f) {
              ASSERT_EQ(f->CatLevelGroup->ItemIndex(), 3);
              closeSalary(f);
            },
            [&](TReport03Form* f) {
              ASSERT_TRUE(salaryClosed(f));
              UserClick(f->CatLevelGroup->Buttons(3));
            },
            [&](TReport03Form* f) {
              EXPECT_TRUE(salaryClosed(f)) << "on its page";
              EXPECT_EQ(RowOf(f, QStringLiteral("6A000001")), -1);
              ASSERT_GE(f->PageCount, 2);
              UserClick(f->SpeedButton6);  // the next page
            },
            [&](TReport03Form* f) {
              ASSERT_EQ(f->PageIndex, 1);
              UserClick(f->CatLevelGroup->Buttons(3));
            },
            [&](TReport03Form* f) {
              EXPECT_EQ(f->PageIndex, 1);
              EXPECT_TRUE(salaryClosed(f)) << "on a later page";
              // Another level is a choice: the branches follow it.
              UserClick(f->CatLevelGroup->Buttons(0));
            },
            [&](TReport03Form* f) {
              EXPECT_EQ(f->PageIndex, 0);
              UserClick(f->CatLevelGroup->Buttons(3));
            },
            [&](TReport03Form* f) { EXPECT_FALSE(salaryClosed(f)); }});
}

// A level chosen while the page is scrolled down makes the pages anew and shows page 1, scrolled
// where the page was, as a page key leaves it; so does the amounts-only box.
TEST_F(Report03Test, ANewFirstPageKeepsTheScrollPlace) {
  const auto scrollDown = [](TReport03Form* f) {
    f->resize(900, 600);
    const QPoint inGrid = f->ReportPanel->geometry().center();
    for (int i = 0; i < 5; ++i) UserWheel(f, -1, inGrid);
    UserKey(f, Qt::Key_PageDown);
  };
  int scrolled = 0;
  const auto keptPlace = [&](TReport03Form* f, const char* what) {
    EXPECT_EQ(f->PageIndex, 0) << what;
    EXPECT_EQ(f->VReportBar->value(), scrolled) << what;
    EXPECT_EQ(f->ReportPagePanel->y(), 4 - scrolled) << what;
  };
  OnWindow({scrollDown,
            [&](TReport03Form* f) {
              ASSERT_FALSE(f->VReportBar->isHidden());
              ASSERT_EQ(f->PageIndex, 1);
              scrolled = f->VReportBar->value();
              ASSERT_EQ(scrolled, 5 * 24);
              UserClick(f->CatLevelGroup->Buttons(0));
            },
            [&](TReport03Form* f) {
              EXPECT_EQ(f->CatLevelGroup->ItemIndex(), 0);
              keptPlace(f, "level");
              f->grab().save(QStringLiteral("/tmp/nk_report03_level_kept.png"));
              UserClick(f->CatLevelGroup->Buttons(3));
            },
            scrollDown,
            [&](TReport03Form* f) {
              ASSERT_EQ(f->PageIndex, 1);
              scrolled = f->VReportBar->value();
              UserClick(f->ShowCheckBox);
            },
            [&](TReport03Form* f) { keptPlace(f, "amounts only"); }});
}

TEST_F(Report03Test, FilesInFourFormats) {
  ApplyCategoryLevel(work_.KeyList, 3);
  const QString title = QStringLiteral("カテゴリーの合計");
  const auto write = [&](int type) {
    ReportFileType = type;
    WriteReport03WorkFile(request_, work_, title, QStringLiteral("家族"), true);
    QFile f(ReportWorkFile());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xFF\xFE"))
      return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    return nk::FromAnsi(bytes.constData(), bytes.size());
  };
  const QString txt = write(rfText);
  EXPECT_TRUE(txt.contains(QStringLiteral("グループ：家族")));
  EXPECT_TRUE(txt.contains(QStringLiteral("食費\t9,300")));       // expense written positive
  EXPECT_TRUE(txt.contains(QStringLiteral("その他\t-700")));      // a refund surplus negative
  EXPECT_FALSE(txt.contains(QStringLiteral("計算カテゴリーの合計")));
  const QString sylk = write(rfSylk);
  EXPECT_TRUE(sylk.contains(QStringLiteral("M30"))) << sylk.toStdString();
  const QString html = write(rfHtml);
  EXPECT_TRUE(html.contains(QStringLiteral("class=\"m7_t1\"")));  // the ruled empty row of the hidden total
  EXPECT_TRUE(html.contains(QStringLiteral("収　入")));
  const QString csv = write(rfCsv);
  EXPECT_TRUE(csv.contains(QStringLiteral("9,300")));
}

// With the amounts-only option the file passes over the lines without amounts: they get no
// progress step, so the progress counts exactly the lines the file writes.
TEST_F(Report03Test, TheFilesProgressStepsOnlyTheLinesItWrites) {
  const QString out = UserPath + QStringLiteral("合計.txt");
  QFile::remove(out);
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    if (r.chosenFilter != nullptr) *r.chosenFilter = rfText;
    return out;
  };
  nk::SetProgBarWindowless(false);  // the progress keeps its count only with its window
  ScopedMessageResponder ok(mrOk);
  int keys = 0;
  std::size_t written = 0;
  OnWindow({[&](TReport03Form* f) {
              if (!f->ShowCheckBox->isChecked()) UserClick(f->ShowCheckBox);
            },
            [&](TReport03Form* f) {
              ASSERT_TRUE(f->ShowCheckBox->isChecked());
              keys = int(f->Work.KeyList.size());
              written = Report03FileLines(f->Work.KeyList, true).size();
              UserClick(f->FileOutBtn);
            },
            [&](TReport03Form* f) { UserKey(f, Qt::Key_Escape); }});
  nk::ResetLifecycleLinks();
  EXPECT_TRUE(QFile::exists(out));
  ASSERT_LT(written, std::size_t(keys)) << "some lines have no amounts";
  EXPECT_EQ(nk::ProgBarProgress().DoneCount, int64_t(written));
}

// The group text edited in place holds while the window is open: back from the preview it still
// shows as edited.
TEST_F(Report03Test, AnEditedGroupHoldsBackFromThePreview) {
  request_.SelectGroup = QStringLiteral("家族");
  ScopedPdfPrinter printer(600, QMarginsF(4, 4, 4, 4));
  nk::SetProgBarWindowless(true);
  RegisterReportPrinting();
  ScopedMessageResponder ok(mrOk);
  QString edited, back;
  OnWindow({[&](TReport03Form* f) {
              ASSERT_TRUE(f->SelectGroupLabel->isVisible());
              EditLabelInPlace(f, f->SelectGroupLabel, QStringLiteral("kazoku"));
              edited = f->SelectGroupLabel->Caption();
              PreviewAndBack(f);
            },
            [&](TReport03Form* f) {
              back = f->SelectGroupLabel->Caption();
              UserKey(f, Qt::Key_Escape);
            }});
  ReportPrint() = ReportPrintCalls();
  EXPECT_EQ(edited, QStringLiteral("kazoku"));
  EXPECT_EQ(back, QStringLiteral("kazoku"));
}

}  // namespace
}  // namespace nktest
