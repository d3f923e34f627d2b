// The actual-data list report reached from the register's report button, driven by a user's
// mouse and keys while it runs its modal loop: every line the register shows with its number,
// date, category, amounts, balance, memo and check mark; the title row's hover, in-place edit and
// splitters; paging; printing to PDF; screenshots (NK_SCREENSHOT_DIR).
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "common/Pixels.h"
#include "common/TextFit.h"
#include "platform/AmountFit.h"
#include "platform/DrawGrid.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "reports/frame/EntryLineTexts.h"
#include "reports/frame/ReportLayout.h"
#include "reports/views/Report41.h"
#include "store/FuncsDate.h"
#include "tests/reports/views/ListReportFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

// Drives the list report through its real window and checks what it shows, prints and writes to
// file. Most tests store lines through the fixture, open the register in frame_, and let
// RunOnModal click ReportBtn; the listed steps then act on the modal form, and the closing click
// ends the loop. The form is compared with the register's own cells, or with figures worked out by
// hand. Values needed after closing are copied into locals inside a step. Column widths and
// margins live in ReportLayout, outside the form, while filter_ and out_ choose the file format
// and target and are set before the click that writes.
class Report41FormTest : public ListReportTest {
 protected:
  // The register's shown lines: the first row's key of every line but the new one.
  QStringList RegisterKeys() const {
    // An entry takes two grid rows under the heading row 0, so its key stands in rows 1, 3, 5 and
    // so on, and the loop steps by 2. The bound r + 1 keeps the pair whole: with 5 rows, r takes 1
    // and 3. A key that reads as zero marks the line for new input, which the report does not
    // list.
    QStringList keys;
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
      if (!IsZeroText(frame_->Grid->Cells(0, r))) keys << frame_->Grid->Cells(0, r);
    return keys;
  }
  // Finds the entry by its date and by the amount text as shown on side 1, the outgoing column, so
  // a line of income is not found this way. The account is cut out of the record code: mid(2, 8)
  // of ".31A000001" is "1A000001". The first match wins; -1 means no match, so callers must check
  // before indexing.
  static int EntryOf(const TReport41Form& f, const QString& date, const QString& amountText) {
    for (size_t k = 0; k < f.ValueList.size(); ++k) {
      QString mtype, text;
      GetInOutText(1, f.ActObjRecCode.mid(2, 8), f.ValueList[k], mtype, nullptr, text);
      if (f.ValueList[k].Data.JDate == date && text == amountText) return int(k);
    }
    return -1;
  }
};

// The register's keys are read before the report opens and serve as the expected list, in the same
// order. The form pointer is set by the first step and used again by the second, so it must live
// outside both lambdas.
TEST_F(Report41FormTest, TheRegistersButtonShowsEveryLineOfTheRegister) {
  StoreMarkedLines();
  Open();
  const QStringList keys = RegisterKeys();
  ASSERT_GE(keys.size(), 8);
  ScopedMessageResponder boxes;
  TReport41Form* form = nullptr;
  const bool ran = RunOnModal([&] { UserClick(frame_->ReportBtn); },
                              {[&](QWidget* w) {
                                 form = dynamic_cast<TReport41Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 EXPECT_EQ(form->windowTitle(), "アクチュアルデータ　報告書");
                                 EXPECT_EQ(form->TypeLabel->text(), frame_->ActualTypeLabel->text());
                                 EXPECT_EQ(form->ActObjRecCode, ".31A000001");
                                 EXPECT_EQ(form->PageCount, 1);
                                 ASSERT_EQ(int(form->ValueList.size()), keys.size());
                                 // The report also spends two grid rows on an entry, here without
                                 // a heading row of its own: 8 entries make 16 rows.
                                 EXPECT_EQ(form->DetailGrid->RowCount(), 2 * keys.size());
                                 for (int k = 0; k < keys.size(); ++k) EXPECT_EQ(form->ValueList[k].Key, keys[k]);
                                 // The lines with their check marks and memos.
                                 const int marked = EntryOf(*form, "2024/05/09", "4,321");
                                 // EntryOf may return -1, and the cast to size_t below would turn
                                 // that into a huge index, so the check has to stop the step
                                 // first. An ASSERT inside a step leaves only that lambda, not the
                                 // whole test.
                                 ASSERT_GE(marked, 0);
                                 const TListEntry& e = form->ValueList[size_t(marked)];
                                 EXPECT_EQ(ListCheckMark(e), u'3');
                                 EXPECT_EQ(ListMemoText(e), "駅前の八百屋");
                                 EXPECT_EQ(e.Data.Group, "家族");
                                 EXPECT_EQ(ListCategoryText(e), GetActCatText(e.Key, "7A000001", e.Data.ActType, ttNone, "", e.Data.AValue));
                                 EXPECT_FALSE(ListNumberText(e).isEmpty());
                                 Shot(form->ReportPagePanel, "list41_page.png");
                                 Shot(form, "list41_window.png");
                               },
                               [&](QWidget*) { UserClick(form->CloseBtn); }});
  EXPECT_TRUE(ran);
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
}

// The button bar holds no separator between the print button and the buttons on the right, in
// the actual-data list and the budget-data list alike.
TEST_F(Report41FormTest, TheButtonBarHasNoSeparators) {
  // The budget pass needs a budget line of its own, since the lines stored for the actual-data
  // tests are of another record type. The two flags are only there to be passed to BudDataWrite;
  // the test does not read them.
  TBudData line;
  line.BDate = QStringLiteral("2024/05");
  line.CatNo = QStringLiteral("7A000001");
  line.Value = Currency::FromInt(-30000);
  QString key = QStringLiteral("00000000");
  bool orderChanged = false, changed = false;
  form_->BudDataWrite(key, line, orderChanged, changed);
  for (bool budget : {false, true}) {
    SCOPED_TRACE(budget);
    OpenRegister(budget);
    // Starts at -1, so a step that never gets as far as counting fails the comparison with 0 below
    // instead of passing as a clean bar.
    int marks = -1;
    const bool ran = RunOnModal([&] { UserClick(frame_->ReportBtn); },
                                {[&](QWidget* w) {
                                   auto* form = dynamic_cast<TReport41Form*>(w);
                                   ASSERT_NE(form, nullptr);
                                   const QImage bar = form->BtnPanel->grab().toImage();
                                   // QRect::right() is the last pixel inside the button, so + 2
                                   // leaves one pixel free beside it. The strip ends two pixels
                                   // before SBtnPanel and keeps two off the top and bottom, so the
                                   // edges of the buttons and of the bar are not counted as marks.
                                   // With right() at 99 and SBtnPanel at 300, columns 101 to 297
                                   // are examined.
                                   const int from = form->PrintBtn->geometry().right() + 2;
                                   marks = MarksOnPlain(bar, QRect(from, 2, form->SBtnPanel->x() - from - 2, bar.height() - 4));
                                   Shot(form->BtnPanel, budget ? "list42_bar.png" : "list41_bar.png");
                                   UserClick(form->CloseBtn);
                                 }});
    EXPECT_TRUE(ran);
    EXPECT_EQ(marks, 0);
  }
  // The last pass ran in budget mode, so the mode is set back to actual data for whatever runs
  // next.
  BudgetMode = amActual;
}

TEST_F(Report41FormTest, TheOpeningLineCarriesTheBalanceBroughtForward) {
  // A single June line with the register limited to June: what was stored for May can then appear
  // only as the opening balance. The register must hold exactly two lines, the opening one with
  // the key SYSLINE1 and this one.
  StoreLine(QStringLiteral("2024/06/03"), -1500);
  frame_->FrameShow(TObjRec{u".31A000001"_qs, nk::EncodeDate(2024, 6, 1), nk::EncodeDate(2024, 7, 1), u"1A000001"_qs},
                    QString(), QString());
  const QStringList keys = RegisterKeys();
  ASSERT_EQ(keys.size(), 2);
  ASSERT_EQ(keys[0], "SYSLINE1");
  const bool ran = RunOnModal([&] { UserClick(frame_->ReportBtn); },
                              {[&](QWidget* w) {
                                 auto* form = dynamic_cast<TReport41Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 ASSERT_EQ(form->ValueList.size(), 2u);
                                 const TListEntry& open = form->ValueList[0];
                                 EXPECT_TRUE(IsOpeningEntry(open));
                                 EXPECT_EQ(ListNumberText(open), "");
                                 // The register's own text and the May balance it brings forward.
                                 EXPECT_EQ(ListCategoryText(open), frame_->Grid->Cells(2, 1));
                                 // The opening line carries 241,390 forward, and the stored line
                                 // of -1,500 brings the balance to 239,890. The opening line has a
                                 // balance but neither a number nor an incoming amount, which the
                                 // checks around this one confirm.
                                 EXPECT_EQ(ListBalanceText(form->ActObjRecCode, "1A000001", open), "241,390");
                                 EXPECT_EQ(ListBalanceText(form->ActObjRecCode, "1A000001", form->ValueList[1]), "239,890");
                                 QString mtype, text;
                                 GetInOutText(0, "1A000001", open, mtype, nullptr, text);
                                 EXPECT_EQ(text, "");
                                 Shot(form->ReportPagePanel, "list41_opening.png");
                                 UserClick(form->CloseBtn);
                               }});
  EXPECT_TRUE(ran);
}

// The fixture's month and 24 more lines: 30 lines, one more than a page of the 948-pixel band.
void StoreMonth(ListReportTest& t, int extra) {
  // Days run from 01 to 28 and then start over, so the date stays valid for large counts, and the
  // amount differs from line to line. For 24 extra lines that gives 05/01 with -100 up to 05/24
  // with -123.
  for (int i = 0; i < extra; ++i)
    t.StoreLine(QStringLiteral("2024/05/%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), -100 - i);
}

// The page turns are spread over several steps: a key or click ends a step, and the next one looks
// at the result. With 30 entries the second page holds a single one, the smallest case in which
// paging can be seen.
TEST_F(Report41FormTest, ThirtyLinesMakeTwoPagesThatTheKeysTurn) {
  StoreMonth(*this, 24);
  Open();
  ASSERT_EQ(RegisterKeys().size(), 30);
  TReport41Form* form = nullptr;
  const bool ran = RunOnModal([&] { UserClick(frame_->ReportBtn); },
                              {[&](QWidget* w) {
                                 form = dynamic_cast<TReport41Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 EXPECT_EQ(form->DetailPanel->height(), 948);
                                 // An entry is 32 pixels high, and 948 / 32 = 29.6 is rounded
                                 // down, so no entry is cut at the foot of the page. The thirtieth
                                 // entry therefore opens a second page.
                                 EXPECT_EQ(form->LinePerPage, 29);
                                 EXPECT_EQ(form->DataCount, 30);
                                 EXPECT_EQ(form->PageCount, 2);
                                 EXPECT_EQ(form->ValueList.size(), 29u);
                                 UserKey(form, Qt::Key_PageDown);
                               },
                               [&](QWidget*) {
                                 EXPECT_EQ(form->PageIndex, 1);
                                 ASSERT_EQ(form->ValueList.size(), 1u);
                                 EXPECT_EQ(form->ValueList[0].Key, RegisterKeys().back());
                                 EXPECT_EQ(form->DetailGrid->RowCount(), 2);
                                 // PageIndex counts from 0 while the label counts from 1, so index
                                 // 1 reads as page 2.
                                 EXPECT_EQ(form->SysPageLabel->text(), "ページ: 2");
                                 Shot(form->ReportPagePanel, "list41_page2.png");
                                 UserKey(form, Qt::Key_Home);
                               },
                               [&](QWidget*) {
                                 EXPECT_EQ(form->PageIndex, 0);
                                 UserKey(form, Qt::Key_End);
                               },
                               [&](QWidget*) {
                                 EXPECT_EQ(form->PageIndex, 1);
                                 // SpeedButton5 leads back from index 1 to index 0. With two
                                 // pages, a step back and a jump to the first page give the same
                                 // result, so this does not tell the two apart.
                                 UserClick(form->SpeedButton5);
                               },
                               [&](QWidget*) {
                                 EXPECT_EQ(form->PageIndex, 0);
                                 EXPECT_EQ(form->ValueList.size(), 29u);
                                 // A bottom margin of 150 mm (as the layout dialog sets it) shortens
                                 // the band: the list is paged afresh, no entry falls below it.
                                 ReportLayout.BottomMargin = 150;
                                 // The margin is written straight into ReportLayout, so the form
                                 // has to be told: ApplyLayout comes first and FormResize after
                                 // it, and only then are the page figures read.
                                 form->ApplyLayout();
                                 form->FormResize();
                                 const int perPage = form->DetailPanel->height() / 32;
                                 EXPECT_EQ(form->LinePerPage, perPage);
                                 // Rounds up so that a partly filled last page counts. If 14
                                 // entries fitted, (30 + 13) / 14 would give 3 pages of 14, 14 and
                                 // 2.
                                 EXPECT_EQ(form->PageCount, (30 + perPage - 1) / perPage);
                                 EXPECT_EQ(int(form->ValueList.size()), perPage);
                                 EXPECT_TRUE(form->SpeedButton7->isEnabled());
                                 UserClick(form->CloseBtn);
                               }});
  EXPECT_TRUE(ran);
}

// The other side of the page limit: the fixture's 6 lines and 23 more fill the page's 29 places
// exactly, and no empty second page may follow. SpeedButton6 is disabled because there is nowhere
// to turn to.
TEST_F(Report41FormTest, TwentyNineLinesFillOnePage) {
  StoreMonth(*this, 23);
  Open();
  ASSERT_EQ(RegisterKeys().size(), 29);
  const bool ran = RunOnModal([&] { UserClick(frame_->ReportBtn); },
                              {[&](QWidget* w) {
                                 auto* form = dynamic_cast<TReport41Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 EXPECT_EQ(form->PageCount, 1);
                                 EXPECT_EQ(form->ValueList.size(), 29u);
                                 EXPECT_FALSE(form->SpeedButton6->isEnabled());
                                 UserClick(form->CloseBtn);
                               }});
  EXPECT_TRUE(ran);
}

// Drags splitter I to x (title-row coordinates), leaving it pressed.
void Drag(TReport41Form* f, int i, int x) {
  // The splitters come into play only once the mouse is over the title row, so this move must
  // precede the press. A splitter's left edge lies 3 pixels before its column boundary; pressing
  // at x = 3 takes hold of the boundary itself, which then follows the mouse to x without an
  // offset. The move goes to TitlePanel, and the caller must send the release there too.
  UserMove(f->TitlePaintBox, QPoint(5, 5));  // the adjustment mode
  UserPress(f->Splitter[i], QPoint(3, 5));
  UserMove(f->TitlePanel, QPoint(x, 5));
}

TEST_F(Report41FormTest, ColumnTitlesAreEditedInPlaceAndSplittersPushTheirNeighbours) {
  Open();
  TReport41Form* form = nullptr;
  const bool ran = RunOnModal(
      [&] { UserClick(frame_->ReportBtn); },
      {[&](QWidget* w) {
         form = dynamic_cast<TReport41Form*>(w);
         ASSERT_NE(form, nullptr);
         // Eleven boundaries enclose ten fields: field i lies between SplitPosition[i] and
         // SplitPosition[i + 1]. Splitter 4 is thus the end of the date and the start of the
         // category, splitter 5 the end of the category, and splitter 6 the end of the account.
         EXPECT_EQ(form->SplitCount, 11);
         // The category title: hot under the mouse, edited in place.
         const TRect r = form->GetTitleRect(form->TitlePaintBox, 4, false, form->GetTitleText(4));
         const QPoint p((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
         UserMove(form->TitlePaintBox, p);
         EXPECT_EQ(form->TitleIndex, 4);
         EXPECT_TRUE(form->Splitter[0]->isVisible());
         Shot(form->ReportPagePanel, "list41_title_hover.png");
         UserClick(form->TitlePaintBox, p);
         ASSERT_TRUE(form->LabelEdit->isVisible());
         EXPECT_EQ(form->LabelEdit->text(), "カテゴリー");
         // The whole title is selected so that the typed text replaces it instead of being added
         // to it; Return then commits the edit, and the next step finds it both on the form and in
         // the stored settings.
         form->LabelEdit->selectAll();
         QTest::keyClicks(form->LabelEdit, QStringLiteral("Bunrui"));
         UserKey(form->LabelEdit, Qt::Key_Return);
       },
       [&](QWidget*) {
         EXPECT_FALSE(form->LabelEdit->isVisible());
         EXPECT_EQ(form->GetTitleText(4), "Bunrui");
         EXPECT_TRUE(Stored("FieldName").contains("Bunrui")) << Stored("FieldName").toStdString();
         // The check column's title is fixed: never hot.
         const TRect c = form->GetTitleRect(form->TitlePaintBox, 1, false, QString());
         UserMove(form->TitlePaintBox, QPoint((c.Left + c.Right) / 2, 10));
         EXPECT_EQ(form->TitleIndex, -1);
         // The amount titles stand at the right of their columns.
         const TRect in = form->GetTitleRect(form->TitlePaintBox, 6, false, form->GetTitleText(6));
         // Splitter[7]->x() + 3 is the boundary at the column's right, and the title ends 4 pixels
         // before it.
         EXPECT_EQ(in.Right, form->Splitter[7]->x() + 3 - 4);

         // The date column's end dragged over the category's end pushes it; back, it springs back.
         const std::vector<int> start = form->SplitPosition;
         const QString widths = Stored("FieldLength");
         // Ten pixels past the category's end but still short of the account's end, so exactly one
         // neighbour is pushed. Splitters 4 and 5 then share one position while splitter 6 stays
         // where it was.
         const int target = start[5] + 10;
         ASSERT_LT(target, start[6]);
         Drag(form, 4, target);
         EXPECT_EQ(form->Splitter[4]->x(), target - 3);
         EXPECT_EQ(form->Splitter[5]->x(), target - 3);
         EXPECT_EQ(form->Splitter[6]->x(), start[6] - 3);
         Shot(form->ReportPagePanel, "list41_splitter_drag.png");
         // The button is still down here. The pushed splitter returns to its own starting place,
         // so it must be worked out from the start of the drag and not from where the last move
         // left it.
         UserMove(form->TitlePanel, QPoint(start[4], 5));
         EXPECT_EQ(form->Splitter[4]->x(), start[4] - 3);
         EXPECT_EQ(form->Splitter[5]->x(), start[5] - 3);
         // Released where it began: nothing saved.
         UserRelease(form->TitlePanel, QPoint(start[4], 5));
         EXPECT_EQ(Stored("FieldLength"), widths);
         EXPECT_EQ(form->SplitPosition, start);
         // The account column two characters narrower: saved and laid out again.
         Drag(form, 6, start[6] - 2 * ReportCharWidth);
         UserRelease(form->TitlePanel, QPoint(start[6] - 2 * ReportCharWidth, 5));
         // The account goes from 18 characters to 16 and the incoming amount beside it from 14 to
         // 16. The ten widths still add up to 116, so the boundaries further right do not move.
         EXPECT_EQ(ReportLayout.FieldLength[5], 16);
         // The narrower account column gives its width to the in-amount column beside it.
         EXPECT_EQ(Stored("FieldLength"), "1,3,5,10,36,16,16,14,14,1");
         // Grid columns start at field 1, so grid column 4 is field 5, the account, between
         // boundaries 5 and 6. This shows that the grid was laid out again and not only the title
         // row.
         EXPECT_EQ(form->DetailGrid->ColWidths(4), form->SplitPosition[6] - form->SplitPosition[5]);
         UserClick(form->CloseBtn);
       }});
  EXPECT_TRUE(ran);
}

// The title under the mouse is filled light green and framed raised: the hover brush's light
// green along its top and left, grey along its bottom and right.
TEST_F(Report41FormTest, TheHotTitlesFrameIsGreyAndTheHoverGreen) {
  Open();
  TReport41Form* form = nullptr;
  QImage shot;
  TRect r;
  const bool ran = RunOnModal([&] { UserClick(frame_->ReportBtn); },
                              {[&](QWidget* w) {
                                 form = dynamic_cast<TReport41Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 r = form->GetTitleRect(form->TitlePaintBox, 4, false, form->GetTitleText(4));
                                 UserMove(form->TitlePaintBox, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
                                 // Without a hot title the picture would show a plain row and the
                                 // colour checks would mean nothing, so the step stops here.
                                 // Picture and rectangle are kept outside the lambda because they
                                 // are examined after the form has closed.
                                 ASSERT_EQ(form->TitleIndex, 4);
                                 shot = form->TitlePaintBox->grab().toImage();
                                 UserClick(form->CloseBtn);
                               }});
  ASSERT_TRUE(ran);
  const QRgb green = qRgb(240, 255, 240), grey = qRgb(128, 128, 128);
  const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
  // The mask drops the alpha byte, so only red, green and blue are compared. The rectangle's Right
  // and Bottom lie just outside it, hence the - 1 on those two edges below.
  EXPECT_EQ(shot.pixel(r.Left, midY) & 0xFFFFFF, green & 0xFFFFFF) << "left edge";
  EXPECT_EQ(shot.pixel(midX, r.Top) & 0xFFFFFF, green & 0xFFFFFF) << "top edge";
  EXPECT_EQ(shot.pixel(r.Right - 1, midY) & 0xFFFFFF, grey & 0xFFFFFF) << "right edge";
  EXPECT_EQ(shot.pixel(midX, r.Bottom - 1) & 0xFFFFFF, grey & 0xFFFFFF) << "bottom edge";
}

// The balance column narrowed by four characters: the thick rule under the header still spans
// the whole header band, as before the columns were narrowed.
TEST_F(Report41FormTest, TheHeaderRuleSpansTheBandWhenTheLastColumnIsNarrowed) {
  Open();
  const bool ran = RunOnModal(
      [&] { UserClick(frame_->ReportBtn); },
      {[&](QWidget* w) {
        auto* form = dynamic_cast<TReport41Form*>(w);
        ASSERT_NE(form, nullptr);
        // QRect::right() is the last pixel inside, so + 1 gives the end in the same sense as x() +
        // width(). A lambda rather than a value, because the end has to be measured again after
        // the drag.
        const auto ruleEnd = [&] { return form->HeaderPanel->x() + form->HeaderBottomLabel->geometry().right() + 1; };
        const int bandEnd = form->HeaderPanel->x() + form->HeaderPanel->width();
        // Of the splitters 0 to 10 this is number 9, the end of field 8, the balance. Pulling it
        // four characters to the left takes that field from 14 to 10.
        const int last = form->SplitCount - 2;
        EXPECT_EQ(ruleEnd(), bandEnd);
        EXPECT_EQ(form->HeaderBottomLabel->x(), 0);
        const int x = form->SplitPosition[last] - 4 * ReportCharWidth;
        Drag(form, last, x);
        UserRelease(form->TitlePanel, QPoint(x, 5));
        EXPECT_EQ(ReportLayout.FieldLength[8], 10);
        EXPECT_LT(form->SplitPosition[last], bandEnd);
        EXPECT_EQ(ruleEnd(), bandEnd);
        Shot(form->ReportPagePanel, "list41_narrowed_rule.png");
        EXPECT_EQ(nktest::TextFitFaults(form).join(u'\n').toStdString(), "");
        UserClick(form->CloseBtn);
      }});
  EXPECT_TRUE(ran);
}

TEST_F(Report41FormTest, PrintedPagesShowTheTypeTitleAndTheEntries) {
  StoreMarkedLines();
  Open();
  ScopedMessageResponder boxes;
  const bool ran = RunOnModal([&] { UserClick(frame_->ReportBtn); },
                              {[&](QWidget* w) {
                                 auto* form = dynamic_cast<TReport41Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 // Printing and closing are separate steps, so the close click
                                 // comes only after the print click has been dealt with.
                                 UserClick(form->PrintBtn);
                               },
                               [&](QWidget* w) { UserClick(dynamic_cast<TReport41Form*>(w)->CloseBtn); }});
  EXPECT_TRUE(ran);
  // Spaces are removed here and from the expected texts alike, because text taken out of a PDF may
  // have gaps where the page only has spacing between characters.
  const QString text = PdfText().remove(u' ');
  for (const QString& shown : {frame_->ActualTypeLabel->text(), QStringLiteral("アクチュアルデータ"),
                               QStringLiteral("駅前の八百屋"), QStringLiteral("家族"), QStringLiteral("4,321"),
                               QStringLiteral("250,000"), QStringLiteral("2024/05/24"), QStringLiteral("食費")})
    EXPECT_TRUE(text.contains(QString(shown).remove(u' '))) << shown.toStdString() << "\n" << text.toStdString();
}

// Where the first word of a PDF's line that follows Word ends and starts, in points.
std::pair<double, double> WordAfter(const QString& pdf, const QString& word) {
  QProcess p;
  // With -bbox pdftotext lists the words with their boxes, and "-" sends the list to standard
  // output. If the tool cannot run, the output is empty and the result is -1 for both values,
  // which the caller's check on the first one catches.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  static const QRegularExpression box(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  double end = -1;
  for (auto m = box.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); m.hasNext();) {
    const auto w = m.next();
    // Tested before the comparison below, so the word found is not taken for its own follower: the
    // match sets end, and the next word in the list supplies the start. If the word is the last
    // one, the start stays -1.
    if (end >= 0) return {end, w.captured(1).toDouble()};
    if (w.captured(3) == word) end = w.captured(2).toDouble();
  }
  return {end, -1};
}

// The default layout: the date column 10 characters and the category 36. A date fills its column
// whole and stays clear of the category beside it, on the screen and on paper.
TEST_F(Report41FormTest, TheDateFitsItsDefaultColumnBesideTheCategory) {
  Open();
  ScopedMessageResponder boxes;
  int dateLeft = -1, dateRight = -1, categoryLeft = -1;
  TRect date{}, category{};
  std::vector<int> widths;
  const bool ran = RunOnModal([&] { UserClick(frame_->ReportBtn); },
                              {[&](QWidget* w) {
                                 auto* form = dynamic_cast<TReport41Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 widths.assign(ReportLayout.FieldLength.begin(), ReportLayout.FieldLength.begin() + 10);
                                 const QImage shot = form->DetailGrid->grab().toImage();
                                 Shot(form->DetailGrid, "list41_date_gap.png");
                                 // The first line of the second entry.
                                 date = form->DetailGrid->CellRect(2, 2);
                                 category = form->DetailGrid->CellRect(3, 2);
                                 // Scans both cells one pixel column at a time. Ink left of the
                                 // category's edge widens the date's extent, first into dateLeft
                                 // and then ever further into dateRight; the first ink from that
                                 // edge onwards is the start of the category, and later ink there
                                 // is ignored.
                                 for (int x = date.Left; x < category.Right; ++x)
                                   if (InkCount(shot, QRect(x, date.Top, 1, date.Height())) > 0) {
                                     if (x < category.Left) {
                                       if (dateLeft < 0) dateLeft = x;
                                       dateRight = x;
                                     } else if (categoryLeft < 0) {
                                       categoryLeft = x;
                                     }
                                   }
                                 UserClick(form->PrintBtn);
                               },
                               [&](QWidget* w) { UserClick(dynamic_cast<TReport41Form*>(w)->CloseBtn); }});
  EXPECT_TRUE(ran);
  EXPECT_EQ(widths, (std::vector<int>{1, 3, 5, 10, 36, 18, 14, 14, 14, 1}));
  ASSERT_GE(dateRight, 0);
  ASSERT_GT(categoryLeft, 0);
  // Ink in the very first pixel column would suggest that the text goes on beyond the cell, so at
  // least one blank column is required on the left, and one on the right by the next check.
  EXPECT_GT(dateLeft, date.Left) << "the date is cut at its left";
  EXPECT_LT(dateRight, category.Left - 1) << "the date runs into the category's column";
  // Counts the blank columns between the two texts: a date ending at 180 and a category starting
  // at 185 leave 4.
  EXPECT_GT(categoryLeft - dateRight - 1, 0) << "date ends at " << dateRight << ", category starts at " << categoryLeft;
  // On paper: the date ends before the category begins.
  const auto [end, next] = WordAfter(out_, QStringLiteral("2024/05/07"));
  ASSERT_GT(end, 0);
  EXPECT_GT(next - end, 0.0) << end << " " << next;
}

TEST_F(Report41FormTest, AnEmptyRowsFileShowsOnePageAndWritesOnlyTheHeading) {
  Open();
  // The program's hand-off with no rows at all: an empty rows file.
  nk::ReportRequest r;
  // The request is built by hand instead of through the register's button, with the account code
  // and the type title that the form needs for its heading. The rows are an assigned but empty
  // list.
  r.reportName = QStringLiteral("アクチュアルデータ　報告書");
  r.keys = {{QStringLiteral("ActObjRecCode"), QStringLiteral(".31A000001")},
            {QStringLiteral("ActualTypeTitle"), QStringLiteral("銀行:普通預金")}};
  r.rows = QList<QStringList>{};
  r.ansiRows = true;
  r.window = frame_;
  ScopedMessageResponder boxes;
  out_ = UserPath + QStringLiteral("empty.csv");
  const bool ran = RunOnModal([&] { nk::ExecuteReportRequest(r); },
                              {[&](QWidget* w) {
                                 auto* form = dynamic_cast<TReport41Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 EXPECT_EQ(form->DataCount, 0);
                                 EXPECT_EQ(form->PageCount, 1);
                                 EXPECT_TRUE(form->ValueList.empty());
                                 // With no entries the page count stays at 1 and the grid keeps
                                 // the two rows of one blank entry, while ValueList is empty; code
                                 // that goes by the grid's rows must not index ValueList with them
                                 // unchecked.
                                 EXPECT_EQ(form->DetailGrid->RowCount(), 2);
                                 UserClick(form->FileOutBtn);
                                 UserClick(form->CloseBtn);
                               }});
  EXPECT_TRUE(ran);
  // The five heading rows alone: a file has 5 + 2 x entries rows, and there are no entries here.
  EXPECT_EQ(ReadCsv(out_).size(), 5);
}

// The file as the file button writes it, with today's date masked.
struct Golden {
  int type;
  // Names both the file written under UserPath and, in the test of the four formats, the golden
  // file it is compared with.
  const char* name;
};

TEST_F(Report41FormTest, TheFileInEveryFormatMatchesItsGoldenFileAndCsvReadsBack) {
  StoreMarkedLines();
  Open();
  ScopedMessageResponder boxes;
  const Golden formats[] = {{rfSylk, "list41.slk"}, {rfText, "list41.txt"}, {rfCsv, "list41.csv"}, {rfHtml, "list41.htm"}};
  const bool ran = RunOnModal([&] { UserClick(frame_->ReportBtn); },
                              {[&](QWidget* w) {
                                 auto* form = dynamic_cast<TReport41Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 // One form writes all four formats in turn. Format and path must
                                 // be set before the click, and a separate name for each keeps one
                                 // file from overwriting another until they are compared after
                                 // closing.
                                 for (const Golden& g : formats) {
                                   filter_ = g.type;
                                   out_ = UserPath + QString::fromLatin1(g.name);
                                   UserClick(form->FileOutBtn);
                                 }
                                 EXPECT_EQ(ReportLayout.DateFmt, "yyyy/mm/dd");
                                 UserClick(form->CloseBtn);
                               }});
  EXPECT_TRUE(ran);
  for (const Golden& g : formats) ExpectGolden(UserPath + QString::fromLatin1(g.name), QString::fromLatin1(g.name));
  const QList<QStringList> rows = ReadCsv(UserPath + QStringLiteral("list41.csv"));
  ASSERT_GE(rows.size(), 5);
  EXPECT_EQ(rows[0], QStringList{"アクチュアルデータ　報告書"});
  EXPECT_EQ(rows[3], QStringList{frame_->ActualTypeLabel->text()});
  EXPECT_EQ(rows[4].value(6), "入金額");
  // The whole row has to match, cell by cell: mark, number, date, category, account, three empty
  // cells, amount and balance. indexOf gives -1 when nothing matches, and the assertion guards the
  // access to the row after it, which holds the entry's memo and group.
  const int at = int(rows.indexOf(QStringList{"3*", "3", "2024/05/09", "食費", "銀行:普通預金", "", "", "", "4,321", "-6,421"}));
  ASSERT_GT(at, 0) << "the checked line";
  EXPECT_EQ(rows[at + 1], (QStringList{"", "", "", "駅前の八百屋", "家族"}));
  EXPECT_EQ(rows.size(), 5 + 2 * RegisterKeys().size());
}

// Lines near the top of what an amount holds: their figures and the balance after them come
// back whole on the page, on paper and in every file, never as another figure (a figure that
// does not fit its cell shows "#" marks).
TEST_F(Report41FormTest, FiguresAboveNineHundredTrillionReadTrueOnThePageAndInEveryFile) {
  // The amounts push the balance to both extremes. From 241,390 it rises to 910,000,000,241,390,
  // and the second line takes it to -12,337,203,444,087. The second amount is the largest whole
  // number that fits a 64-bit integer counting ten-thousandths.
  Store(Line(u"2024/05/27"_qs, u"1A000001"_qs, u"6A000001"_qs, 910000000000000LL));
  StoreLine(QStringLiteral("2024/05/28"), -922337203685477LL);
  Open();
  ScopedMessageResponder boxes;
  const Golden formats[] = {{rfSylk, "top.slk"}, {rfText, "top.txt"}, {rfCsv, "top.csv"}, {rfHtml, "top.htm"}};
  const struct {
    const char* date;
    // The side passed to GetInOutText: 0 for the incoming column, 1 for the outgoing one. The
    // amount is shown there without a sign, so the line stored as negative is expected as a plain
    // figure.
    int side;
    const char* amount;
    const char* balance;
  } lines[] = {{"2024/05/27", 0, "910,000,000,000,000", "910,000,000,241,390"},
               {"2024/05/28", 1, "922,337,203,685,477", "-12,337,203,444,087"}};
  const bool ran = RunOnModal(
      [&] { UserClick(frame_->ReportBtn); },
      {[&](QWidget* w) {
         auto* form = dynamic_cast<TReport41Form*>(w);
         ASSERT_NE(form, nullptr);
         for (const auto& l : lines) {
           // Keeps the last entry of the date, not the first, so a line stored later on the same
           // day would be picked instead.
           int at = -1;
           for (size_t k = 0; k < form->ValueList.size(); ++k)
             if (form->ValueList[k].Data.JDate == QLatin1String(l.date)) at = int(k);
           ASSERT_GE(at, 0) << l.date;
           const TListEntry& e = form->ValueList[size_t(at)];
           QString mtype, text;
           GetInOutText(l.side, "1A000001", e, mtype, nullptr, text);
           EXPECT_EQ(text, l.amount) << l.date;
           EXPECT_EQ(ListBalanceText(form->ActObjRecCode, "1A000001", e), l.balance) << l.date;
         }
         Shot(form->ReportPagePanel, "list41_top_of_range.png");
         for (const Golden& g : formats) {
           filter_ = g.type;
           out_ = UserPath + QString::fromLatin1(g.name);
           UserClick(form->FileOutBtn);
         }
         // Set only after the four files are written, because printing uses the same path variable
         // and would otherwise replace the last of them.
         out_ = UserPath + QStringLiteral("top.pdf");
         UserClick(form->PrintBtn);
       },
       [&](QWidget* w) { UserClick(dynamic_cast<TReport41Form*>(w)->CloseBtn); }});
  EXPECT_TRUE(ran);
  const QString pdf = PdfText();
  for (const Golden& g : formats) {
    const QByteArray bytes = ReadAllBytes(UserPath + QString::fromLatin1(g.name));
    // A round 900 trillion, grouped or not, would mean that a figure had been stopped at a limit;
    // neither the amounts nor the balances contain it.
    EXPECT_FALSE(bytes.contains("900,000,000,000,000")) << g.name;
    EXPECT_FALSE(bytes.contains("900000000000000")) << g.name;
    for (const auto& l : lines) {
      // SYLK keeps numbers without their grouping.
      const QByteArray plain = QByteArray(l.amount).replace(",", ""), balance = QByteArray(l.balance).replace(",", "");
      EXPECT_TRUE(bytes.contains(l.amount) || bytes.contains(plain)) << g.name << " " << l.amount;
      EXPECT_TRUE(bytes.contains(l.balance) || bytes.contains(balance)) << g.name << " " << l.balance;
    }
  }
  EXPECT_FALSE(pdf.contains(QStringLiteral("900,000,000,000,000"))) << pdf.toStdString();
  for (const auto& l : lines)
    for (const char* figure : {l.amount, l.balance})
      EXPECT_TRUE(pdf.contains(QLatin1String(figure)) || pdf.contains(QStringLiteral("#####")))
          << figure << "\n" << pdf.toStdString();
}

}  // namespace
}  // namespace nktest
