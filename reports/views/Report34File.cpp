/*
 * Writes the status page as a file, once for each family of formats: plain fields for text and
 * CSV, styled cells for SYLK, and a table for HTML. MakeStatusFileTexts prepares the title and
 * category names first, ScanStatusTexts examines them for the encoding, and WriteStatusFile picks
 * the writer by the global ReportFileType, which must be set by then. The three writers go through
 * the same blocks in the same order and take amounts as formatted strings from StatusPage. A
 * change to the content of one block therefore usually has to be made three times.
 */
#include "reports/views/Report34File.h"

#include "data/CatalogueNames.h"
#include "platform/CurrencyChecked.h"
#include "platform/Fonts.h"
#include "print/ExportWriter.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {
namespace {

const QString kBlank34File;
const QString kSpace = QStringLiteral("　");
const QString kTotal = QStringLiteral("　　　合　計");
const QString kActTitle = QStringLiteral("アクチュアルデータ集計：");
const QString kGraphType = QStringLiteral("支出トップ５");
const QString kBudgetTitle = QStringLiteral("予算オーバーしている支出(ワースト５)");
const QString kCashTitle = QStringLiteral("キャッシュフローの入出金");

// The asset and liability rows of the file: titles and the Carry index of their balance.
struct CarryRow {
  const char16_t* asset;
  int assetCarry;
  const char16_t* liability;
  int liabilityCarry;
};
// Assets and liabilities that share a line. The fourth asset balance, Carry[3], has no liability
// beside it, so the writers put it on a line of its own after this table.
constexpr CarryRow kCarryRows[] = {
    {u"　現金口座の残高", 0, u"　カードの利用残高", 5},
    {u"　預金口座の残高", 1, u"　ローンの返済残高", 6},
    {u"　投資口座の残高", 2, u"　その他負債口座の残高", 7},
};
const QString kOtherAssets = QStringLiteral("　その他資産口座の残高");
constexpr const char16_t* kPaymentTitles[] = {u"　収　入", u"　支　出", u"　収支合計"};
constexpr const char16_t* kCashTitles[] = {u"　入　金", u"　出　金", u"　入出金合計"};

QString D34File(const StatusPage& p) { return p.InfoDate + QStringLiteral(" 現在のマネー状況：資産－負債＝"); }
// Gives the size of the change without its sign, because the arrow text carries the direction: a
// Balance of -500 becomes the text of 500. Saturated negation keeps the most negative value from
// overflowing.
QString C34File(const StatusPage& p) { return StatusAmountText(p.Balance < Currency() ? nk::SaturatedNeg(p.Balance) : p.Balance); }
QString W34File(const StatusPage& p) {
  // A change text supplied by the page takes precedence; the wording from Balance is used only
  // when ChangePast is not set.
  if (p.ChangePast) return kSpace + p.Change;
  if (p.Balance > Currency()) return kSpace + C34File(p) + QStringLiteral(" ↑UP");
  if (p.Balance == Currency()) return kSpace + QStringLiteral("増減なし");
  return kSpace + C34File(p) + QStringLiteral(" ↓DOWN");
}
QString ExpenseName34File(const StatusFileTexts& t, int k, bool html) {
  // The sixth row has a fixed title and returns before the name arrays are read, as
  // MakeStatusFileTexts fills names for rows 0 to 4 only.
  if (k == 5) return QStringLiteral("　その他");
  return html ? t.ExpenseHtmlNames[k] : t.ExpenseNames[k];
}

// ---- text and CSV ----

void WriteTextRows(const StatusPage& p, const StatusFileTexts& t) {
  // An empty list stands for an empty line and is turned into one blank field, so WriteFieldsLine
  // is not handed a list without fields.
  const auto line = [](const QStringList& f) { WriteFieldsLine(f.isEmpty() ? QStringList{kBlank34File} : f); };
  line({t.Title});
  // The date of writing, which can differ from the page's own InfoDate further down.
  line({QStringLiteral("作成日：") + FormatDateText(nk::Today())});
  line({});
  QStringList change = {D34File(p), kBlank34File, p.NetWorth, kBlank34File, p.AccMode};
  // Each branch adds two fields, so the line has seven in all four cases. With no change, a spacer
  // takes the amount's place and keeps the wording in the last field, where the arrow stands
  // otherwise.
  if (p.ChangePast) change << p.Change << kBlank34File;
  else if (p.Balance > Currency()) change << C34File(p) << QStringLiteral(" ↑UP");
  else if (p.Balance == Currency()) change << kBlank34File << QStringLiteral("増減なし");
  else change << C34File(p) << QStringLiteral(" ↓DOWN");
  line(change);
  line({});
  line({QStringLiteral("資産"), kBlank34File, kBlank34File, kBlank34File, QStringLiteral("負債")});
  // Titles fall in fields 0 and 4 and amounts in 2 and 6, with spacers between. The two lines
  // after the loop keep the same positions, so the amounts stay in one column in a spreadsheet.
  for (const CarryRow& r : kCarryRows)
    line({QString::fromUtf16(r.asset), kBlank34File, p.Carry[r.assetCarry], kBlank34File, QString::fromUtf16(r.liability), kBlank34File,
          p.Carry[r.liabilityCarry]});
  line({kOtherAssets, kBlank34File, p.Carry[3]});
  line({kTotal, kBlank34File, p.Carry[4], kBlank34File, kTotal, kBlank34File, p.Carry[8]});
  line({});
  line({kActTitle, p.TermDate});
  line({});
  // The spacers put LastTerm over the second payment amount, field 2, and the percent sign over
  // the share, field 6.
  line({QStringLiteral("収支"), kBlank34File, p.LastTerm, kBlank34File, kGraphType, kBlank34File, QStringLiteral("％")});
  for (int k = 0; k < 3; ++k) {
    QStringList f = {QString::fromUtf16(kPaymentTitles[k]), p.Payment[2 * k], p.Payment[2 * k + 1]};
    const StatusExpenseRow& e = p.Expense[k];
    // The expense list runs to the right of the payment rows, from field 4 on. An expense row that
    // is not set adds nothing, and the line ends after the two payment amounts.
    if (e.Set()) f << kBlank34File << ExpenseName34File(t, k, false) << e.Amount << e.Share;
    line(f);
  }
  for (int k = 3; k < 6; ++k) {
    const StatusExpenseRow& e = p.Expense[k];
    // No payment row is left to share the line, so four spacers move the name to field 4, under
    // the names above. An unset row still produces a line, which keeps the height of the block
    // constant.
    if (e.Set()) line({kBlank34File, kBlank34File, kBlank34File, kBlank34File, ExpenseName34File(t, k, false), e.Amount, e.Share});
    else line({});
  }
  line({kCashTitle, kBlank34File, p.LastTerm});
  for (int k = 0; k < 3; ++k) line({QString::fromUtf16(kCashTitles[k]), p.Cash[2 * k], p.Cash[2 * k + 1]});
  line({});
  line({kBudgetTitle});
  line({kBlank34File, QStringLiteral("予　算"), QStringLiteral("実　績"), QStringLiteral("％")});
  for (int k = 0; k < 5; ++k) {
    const StatusBudgetRow& b = p.Budget[k];
    // Unset budget rows produce no line here, whereas the SYLK and HTML writers start a row for
    // them anyway.
    if (b.Set()) line({t.BudgetNames[k], b.Budget, b.Actual, b.Rate});
  }
}

// ---- SYLK ----

void Formats(std::initializer_list<int> cols, const QString& style) {
  // Gives cells without content a style, so that a block's formatting also covers the columns
  // where nothing is written.
  for (int c : cols) SylkFormatCell(c, style);
}

void WriteSylkRows(const StatusPage& p, const StatusFileTexts& t) {
  const QString sm5 = QStringLiteral("SM5"), stm5 = QStringLiteral("STM5"), ssm14 = QStringLiteral("SSM14");
  const QString ss = QStringLiteral("SS"), fg0r = QStringLiteral("FG0R"), sb = QStringLiteral("SB");
  // Nine columns: the narrow first and last ones are margins, 2 to 4 hold the left block, 5 is the
  // gap and 6 to 8 hold the right block. The cell calls below name these numbers directly, so
  // inserting a column means renumbering them.
  SylkColumnWidths({1, 32, 13, 13, 9, 32, 13, 13, 1});
  SylkNewRow(QStringLiteral("M270"));
  SylkTextCell(9, QStringLiteral("作成日：") + FormatDateText(nk::Today()), fg0r, QStringLiteral("SM7"));
  SylkNewRow(QStringLiteral("M120"));
  SylkNewRow(QStringLiteral("M350"));
  SylkTextCell(5, t.Title, QStringLiteral("SM21"));
  SylkNewRow(QStringLiteral("M270"));
  SylkNewRow(QStringLiteral("M420"));
  Formats({1, 2}, ss);
  SylkTextCell(3, D34File(p), fg0r, ssm14);
  SylkNumberCell(4, p.NetWorth, ssm14);
  SylkFormatCell(5, ss);
  SylkTextCell(6, p.AccMode, fg0r, ssm14);
  // The style follows the sign of Balance, with a separate one for no change.
  SylkTextCell(7, W34File(p), p.Balance > Currency()    ? QStringLiteral("SSM22")
                        : p.Balance == Currency() ? ssm14
                                                  : QStringLiteral("SSM19"));
  Formats({8, 9}, ss);
  SylkNewRow(QStringLiteral("M120"));
  SylkNewRow(QStringLiteral("M350"));
  SylkTextCell(2, QStringLiteral("資産"), ssm14);
  Formats({3, 4}, ss);
  SylkTextCell(6, QStringLiteral("負債"), ssm14);
  Formats({7, 8}, ss);
  for (const CarryRow& r : kCarryRows) {
    // A row has to be started before its cells. Columns 3 and 7 can simply be left out here,
    // because SYLK cells are addressed by number.
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(2, QString::fromUtf16(r.asset), sm5);
    SylkNumberCell(4, p.Carry[r.assetCarry], sm5);
    SylkTextCell(6, QString::fromUtf16(r.liability), sm5);
    SylkNumberCell(8, p.Carry[r.liabilityCarry], sm5);
  }
  SylkNewRow(QStringLiteral("M270"));
  SylkTextCell(2, kOtherAssets, sm5);
  SylkNumberCell(4, p.Carry[3], sm5);
  SylkNewRow(QStringLiteral("M270"));
  SylkTextCell(2, kTotal, stm5);
  // Column 3 has no text in the total row but still needs the format, or the row's style would
  // break between title and amount. Column 7 is the same case on the right.
  SylkFormatCell(3, QStringLiteral("ST"));
  SylkNumberCell(4, p.Carry[4], stm5);
  SylkTextCell(6, kTotal, stm5);
  SylkFormatCell(7, QStringLiteral("ST"));
  SylkNumberCell(8, p.Carry[8], stm5);
  SylkNewRow(QStringLiteral("M120"));
  SylkNewRow(QStringLiteral("M420"));
  SylkFormatCell(1, ss);
  SylkTextCell(2, kActTitle, ssm14);
  SylkTextCell(3, p.TermDate, ssm14);
  Formats({4, 5, 6, 7, 8, 9}, ss);
  SylkNewRow(QStringLiteral("M120"));
  SylkNewRow(QStringLiteral("M350"));
  SylkTextCell(2, QStringLiteral("収支"), ssm14);
  SylkFormatCell(3, ss);
  SylkTextCell(4, p.LastTerm, fg0r, QStringLiteral("SSM5"));
  SylkTextCell(6, kGraphType, ssm14);
  SylkFormatCell(7, ss);
  SylkTextCell(8, QStringLiteral("％"), fg0r, QStringLiteral("SSM5"));
  // Writes columns 6 to 8 of the current row without checking Set(), so callers check it first.
  // The style is a parameter because the last row of the list closes the block with a different
  // one.
  const auto expense = [&](int k, const QString& style) {
    const StatusExpenseRow& e = p.Expense[k];
    SylkTextCell(6, ExpenseName34File(t, k, false), style);
    SylkNumberCell(7, e.Amount, style);
    SylkNumberCell(8, e.Share, style);
  };
  for (int k = 0; k < 3; ++k) {
    SylkNewRow(QStringLiteral("M270"));
    // The third row is the total and gets its own style on the left only; the expense beside it is
    // an ordinary list row and keeps sm5.
    const QString style = k == 2 ? stm5 : sm5;
    SylkTextCell(2, QString::fromUtf16(kPaymentTitles[k]), style);
    SylkNumberCell(3, p.Payment[2 * k], style);
    SylkNumberCell(4, p.Payment[2 * k + 1], style);
    if (p.Expense[k].Set()) expense(k, sm5);
  }
  for (int k = 3; k < 5; ++k) {
    SylkNewRow(QStringLiteral("M270"));
    if (p.Expense[k].Set()) expense(k, sm5);
  }
  SylkNewRow(QStringLiteral("M270"));
  // The closing row is formatted even when it holds no expense, so the block ends in the same way
  // with or without one.
  if (p.Expense[5].Set()) expense(5, QStringLiteral("SBM5"));
  else Formats({6, 7, 8}, sb);
  SylkNewRow(QStringLiteral("M350"));
  SylkTextCell(2, kCashTitle, ssm14);
  SylkFormatCell(3, ss);
  SylkTextCell(4, p.LastTerm, fg0r, QStringLiteral("SSM5"));
  for (int k = 0; k < 3; ++k) {
    SylkNewRow(QStringLiteral("M270"));
    const QString style = k == 2 ? stm5 : sm5;
    SylkTextCell(2, QString::fromUtf16(kCashTitles[k]), style);
    SylkNumberCell(3, p.Cash[2 * k], style);
    SylkNumberCell(4, p.Cash[2 * k + 1], style);
  }
  SylkNewRow(QStringLiteral("M270"));
  SylkNewRow(QStringLiteral("M350"));
  SylkTextCell(2, kBudgetTitle, ssm14);
  Formats({3, 4, 5}, ss);
  SylkNewRow(QStringLiteral("M270"));
  SylkFormatCell(2, sb);
  SylkTextCell(3, QStringLiteral("予　算"), fg0r, QStringLiteral("SBM5"));
  SylkTextCell(4, QStringLiteral("実　績"), fg0r, QStringLiteral("SBM5"));
  SylkTextCell(5, QStringLiteral("％"), fg0r, QStringLiteral("SBM5"));
  for (int k = 0; k < 5; ++k) {
    SylkNewRow(QStringLiteral("M270"));
    const StatusBudgetRow& b = p.Budget[k];
    // The fifth row closes the table. When it is not set, the branch below still formats its four
    // cells, while unset rows before it stay bare.
    const QString style = k == 4 ? QStringLiteral("SBM5") : sm5;
    if (b.Set()) {
      SylkTextCell(2, t.BudgetNames[k], style);
      SylkNumberCell(3, b.Budget, style);
      SylkNumberCell(4, b.Actual, style);
      SylkPlainNumberCell(5, b.Rate, style);
    } else if (k == 4) {
      Formats({2, 3, 4, 5}, sb);
    }
  }
}

// ---- HTML ----

void E7(int count = 1) {
  // HTML cells have no column number and simply follow one another, so columns without content
  // have to be filled. Leaving one out would shift the rest of the row to the left.
  for (int i = 0; i < count; ++i) HtmlEmptyCell(QStringLiteral("M7"));
}

void WriteHtmlRows(const StatusPage& p, const StatusFileTexts& t) {
  const QString bar = HtmlColor(0x02E2C4C4), assets = HtmlColor(0x0280F0F0), income = HtmlColor(0x0283FCBF);
  const QString cash = HtmlColor(0x02D8D8D8);
  const QString m5 = QStringLiteral("M5"), m5t = QStringLiteral("M5_T1"), m5b = QStringLiteral("M5_B1");
  const QString m14 = QStringLiteral("M14");
  // The same nine columns as in SYLK. In a row that has cells, the spans and single cells must add
  // up to nine; rows started without cells only add vertical space.
  HtmlTableStart({1, 32, 13, 13, 9, 32, 13, 13, 1});
  HtmlNewRow(18);
  HtmlSpanCell(9, QStringLiteral("作成日：") + FormatDateText(nk::Today()), QStringLiteral("M7"), haRight);
  HtmlNewRow(8);
  HtmlNewRow(23);
  HtmlSpanCell(9, t.Title, QStringLiteral("M21"), haCenter);
  HtmlNewRow(18);
  HtmlNewRow(28);
  // The spans here make 3 + 1 + 1 + 1 + 2 + 1 = 9 columns, with the bar colour given to the empty
  // cells as well so that the bar has no gaps.
  HtmlSpanCell(3, D34File(p), m14, haRight, bar);
  HtmlNumberCell(p.NetWorth, m14, haRight, bar);
  HtmlEmptyCell(m14, bar);
  HtmlCell(p.AccMode, m14, haRight, bar);
  HtmlSpanCell(2, W34File(p), p.Balance > Currency() ? QStringLiteral("M22") : p.Balance == Currency() ? m14 : QStringLiteral("M19"),
               haLeft, bar);
  HtmlEmptyCell(m14, bar);
  HtmlNewRow(5);
  HtmlNewRow(23);
  E7();
  HtmlSpanCell(3, QStringLiteral("資産"), m14, haLeft, assets);
  E7();
  HtmlSpanCell(3, QStringLiteral("負債"), m14, haLeft, assets);
  E7();
  for (const CarryRow& r : kCarryRows) {
    HtmlNewRow(18);
    E7();
    HtmlCell(QString::fromUtf16(r.asset), m5, haLeft);
    E7();
    HtmlNumberCell(p.Carry[r.assetCarry], m5, haRight);
    E7();
    HtmlCell(QString::fromUtf16(r.liability), m5, haLeft);
    E7();
    HtmlNumberCell(p.Carry[r.liabilityCarry], m5, haRight);
    E7();
  }
  HtmlNewRow(18);
  E7();
  HtmlCell(kOtherAssets, m5, haLeft);
  E7();
  HtmlNumberCell(p.Carry[3], m5, haRight);
  // The right block has no entry on this line, so five fillers cover columns 5 to 9.
  E7(5);
  HtmlNewRow(18);
  E7();
  HtmlCell(kTotal, m5t, haLeft);
  HtmlEmptyCell(m5t);
  HtmlNumberCell(p.Carry[4], m5t, haRight);
  E7();
  HtmlCell(kTotal, m5t, haLeft);
  HtmlEmptyCell(m5t);
  HtmlNumberCell(p.Carry[8], m5t, haRight);
  E7();
  HtmlNewRow(8);
  HtmlNewRow(28);
  // Label and period share one cell across the full width, where the SYLK writer uses two cells.
  HtmlSpanCell(9, kSpace + kActTitle + p.TermDate, m14, haLeft, HtmlColor(0x02E2C4C4));
  HtmlNewRow(5);
  HtmlNewRow(23);
  E7();
  HtmlSpanCell(2, QStringLiteral("収支"), m14, haLeft, income);
  HtmlCell(p.LastTerm, m5, haRight, income);
  E7();
  HtmlSpanCell(2, kGraphType, m14, haLeft, income);
  HtmlCell(QStringLiteral("％"), m5, haRight, income);
  E7();
  // Produces three cells in each of its branches, so the filler that callers add afterwards lands
  // in the last column. An unset sixth row uses the given class to keep the block's closing style;
  // other unset rows get plain fillers.
  const auto expense = [&](int k, const QString& cls) {
    const StatusExpenseRow& e = p.Expense[k];
    if (e.Set()) {
      HtmlCell(ExpenseName34File(t, k, true), cls, haLeft);
      HtmlNumberCell(e.Amount, cls, haRight);
      HtmlNumberCell(e.Share, cls, haRight);
    } else if (k == 5) {
      for (int i = 0; i < 3; ++i) HtmlEmptyCell(cls);
    } else {
      E7(3);
    }
  };
  for (int k = 0; k < 3; ++k) {
    HtmlNewRow(18);
    E7();
    const QString cls = k == 2 ? m5t : m5;
    HtmlCell(QString::fromUtf16(kPaymentTitles[k]), cls, haLeft);
    HtmlNumberCell(p.Payment[2 * k], cls, haRight);
    HtmlNumberCell(p.Payment[2 * k + 1], cls, haRight);
    E7();
    expense(k, m5);
    E7();
  }
  for (int k = 3; k < 6; ++k) {
    HtmlNewRow(18);
    // Five fillers stand for the margin, the left block and the gap; with three expense cells and
    // the right margin this makes nine.
    E7(5);
    expense(k, k == 5 ? m5b : m5);
    E7();
  }
  HtmlNewRow(23);
  E7();
  HtmlSpanCell(2, kCashTitle, m14, haLeft, cash);
  HtmlCell(p.LastTerm, m5, haRight, cash);
  E7(5);
  for (int k = 0; k < 3; ++k) {
    HtmlNewRow(18);
    E7();
    const QString cls = k == 2 ? m5t : m5;
    HtmlCell(QString::fromUtf16(kCashTitles[k]), cls, haLeft, cash);
    HtmlNumberCell(p.Cash[2 * k], cls, haRight, cash);
    HtmlNumberCell(p.Cash[2 * k + 1], cls, haRight, cash);
    // The left block takes columns 2 to 4 and nothing stands beside it, so the fillers run to the
    // end of the row.
    E7(5);
  }
  HtmlNewRow(18);
  HtmlNewRow(23);
  E7();
  HtmlSpanCell(4, kBudgetTitle, m14, haLeft, income);
  E7(4);
  HtmlNewRow(18);
  E7();
  HtmlEmptyCell(m5b);
  for (const char16_t* title : {u"予　算", u"実　績", u"％"}) HtmlCell(QString::fromUtf16(title), m5b, haRight);
  E7(4);
  for (int k = 0; k < 5; ++k) {
    HtmlNewRow(18);
    E7();
    const StatusBudgetRow& b = p.Budget[k];
    const QString cls = k == 4 ? m5b : m5;
    if (b.Set()) {
      HtmlCell(t.BudgetHtmlNames[k], cls, haLeft);
      HtmlNumberCell(b.Budget, cls, haRight);
      HtmlNumberCell(b.Actual, cls, haRight);
      HtmlNumberCell(b.Rate, cls, haRight);
    } else if (k == 4) {
      // Four empty cells in the closing class replace name, budget, actual and rate, so the
      // table's end looks the same when fewer than five categories are listed.
      for (int i = 0; i < 4; ++i) HtmlEmptyCell(m5b);
    } else {
      E7(4);
    }
    E7(4);
  }
}

}  // namespace

// Prepares two versions of each category name: the full one for text, CSV and SYLK, and one cut to
// a pixel width for HTML. Title is passed in because the window and the windowless export take it
// from different places.
StatusFileTexts MakeStatusFileTexts(const StatusPage& Page, const QString& Title) {
  StatusFileTexts t;
  t.Title = Title;
  QFont font = nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9);
  // The pixel size replaces the 9 points and equals the size of the window's body text; the
  // fitting below measures with this font.
  font.setPixelSize(15);
  const auto names = [&](const QString& code, QString& full, QString& html) {
    // Rows without a category leave both strings as they were constructed. The writers don't read
    // them as long as they check Set() first.
    if (IsZeroText(code)) return;
    const QString name = GetCatName(code, QStringLiteral("/"));
    full = kSpace + name;
    QString fitted;
    // The limit of 240 pixels differs from the window's 192 for budget names and 256 for expense
    // names, so a long name can be cut at another place in the file than on the screen. The
    // leading wide space is added afterwards and is not part of the measured width.
    FitTextWidth(name, 240, font, fitted, u'/');
    html = kSpace + fitted;
  };
  for (int k = 0; k < 5; ++k) names(Page.Budget[k].Code, t.BudgetNames[k], t.BudgetHtmlNames[k]);
  // Stops at the fifth row although the expense list has six, since the last title is fixed text
  // in ExpenseName34File.
  for (int k = 0; k < 5; ++k) names(Page.Expense[k].Code, t.ExpenseNames[k], t.ExpenseHtmlNames[k]);
  return t;
}

bool ScanStatusTexts(const StatusPage& Page, const StatusFileTexts& Texts) {
  // A title that needs Unicode settles the question at once, and the names are not looked at.
  if (CheckUnicodeText(Texts.Title, true)) return true;
  bool need = false;
  for (int k = 0; k < 5; ++k)
    if (Page.Expense[k].Set()) need = CheckUnicodeText(Texts.ExpenseNames[k]);
  for (int k = 0; k < 5; ++k)
    if (Page.Budget[k].Set()) need = CheckUnicodeText(Texts.BudgetNames[k]);
  return need;
}

// Expects the output to be open and ReportFileType to be set. A type that is neither HTML, text
// nor CSV ends up with the SYLK writer, so a new format needs its own branch before the last one.
void WriteStatusFile(const StatusPage& Page, const StatusFileTexts& Texts) {
  if (ReportFileType == rfHtml) {
    WriteHtmlRows(Page, Texts);
  } else if (ReportFileType == rfText || ReportFileType == rfCsv) {
    WriteTextRows(Page, Texts);
  } else {
    WriteSylkRows(Page, Texts);
  }
}

}  // namespace nk::repo
