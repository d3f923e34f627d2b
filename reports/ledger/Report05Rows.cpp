/*
 * Works on the report's lines as TAB strings: derives the plain report's summary, cuts the lines
 * into pages and reads one page into rows. Since the key is the first field, its characters can be
 * tested on the whole line without splitting it. NextShownLine is the common step of all walks and
 * the place where collapsed groups are left out. BuildCashFlowPages and ReadReport05Page apply the
 * same limits separately, so they must be changed together.
 */
#include "reports/ledger/Report05Rows.h"

#include "reports/frame/RCommon.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nk::repo {
namespace {

// Both paging functions count with this height: a panel of 610 holds 30 rows. The window sizes its
// grid rows by kDetailRowHeight, so the two have to agree for a page to fit as counted.
constexpr int kRowHeight05Rows = 20;

bool IsHeader05Rows(const QString& Line) { return LineChar(Line, 0) == u'+' || LineChar(Line, 0) == u'-'; }
bool IsSideHeader(const QString& Line) { return IsHeader05Rows(Line) && LineChar(Line, 1) == u'1'; }

TReport05Row RowOf(const QStringList& Lines, int I) {
  const QString& line = Lines[I];
  return {GetTabField(line, 1), GetTabField(line, 2), GetTabField(line, 3), CashFlowLineValue(line), I};
}

}  // namespace

void CopyCashFlowLine(const QStringList& Lines, const QString& Key, const QString& Caption, const QString& Codes,
                      QStringList& Out) {
  const QStringView code = QStringView(Key).mid(2, 8);
  for (const QString& line : Lines) {
    // Kind and level are left out of the comparison, so "-19S600000" and "T19S600000" both find
    // the first line with code "9S600000" and carry the same amount.
    if (QStringView(line).mid(2, 8) != code) continue;
    QString copy = SetTabField(line, 1, Key);
    copy = SetTabField(copy, 2, Caption);
    copy = SetTabField(copy, 3, Codes);
    Out.append(copy);
    return;
  }
}

QStringList BuildSummaryLines(const QStringList& Lines) {
  // The codes of a side's three kinds, joined for field 3 of its header and total, so that opening
  // the total passes on all three.
  const QString in = JoinSemicolonFields(QStringLiteral("9S600001"), QStringLiteral("9S600002"), QStringLiteral("9S600003"));
  const QString out = JoinSemicolonFields(QStringLiteral("9S700001"), QStringLiteral("9S700002"), QStringLiteral("9S700003"));
  QStringList w;
  // The three blank lines are added without a lookup; the other eleven appear only if their code
  // is found. The result therefore has between 3 and 14 lines.
  w.append(QStringLiteral("N09S600000"));
  CopyCashFlowLine(Lines, QStringLiteral("-19S600000"), QStringLiteral("入　金"), in, w);
  CopyCashFlowLine(Lines, QStringLiteral(".29S600001"), QStringLiteral("収入による入金"), QStringLiteral("9S600001"), w);
  CopyCashFlowLine(Lines, QStringLiteral(".29S600002"), QStringLiteral("資金移動による入金"), QStringLiteral("9S600002"), w);
  CopyCashFlowLine(Lines, QStringLiteral(".29S600003"), QStringLiteral("運用取引による入金"), QStringLiteral("9S600003"), w);
  CopyCashFlowLine(Lines, QStringLiteral("T19S600000"), QStringLiteral("入 金 の 合 計"), in, w);
  w.append(QStringLiteral("N09S600000"));
  CopyCashFlowLine(Lines, QStringLiteral("-19S700000"), QStringLiteral("出　金"), out, w);
  CopyCashFlowLine(Lines, QStringLiteral(".29S700001"), QStringLiteral("支出による出金"), QStringLiteral("9S700001"), w);
  CopyCashFlowLine(Lines, QStringLiteral(".29S700002"), QStringLiteral("資金移動による出金"), QStringLiteral("9S700002"), w);
  CopyCashFlowLine(Lines, QStringLiteral(".29S700003"), QStringLiteral("運用取引による出金"), QStringLiteral("9S700003"), w);
  CopyCashFlowLine(Lines, QStringLiteral("T19S700000"), QStringLiteral("出 金 の 合 計"), out, w);
  w.append(QStringLiteral("N09S700000"));
  CopyCashFlowLine(Lines, QString::fromUtf16(kCashFlowNetKey), QStringLiteral("入金の合計－出金の合計"), QString(), w);
  return w;
}

QString CashFlowTypeCaption(const QString& Line) {
  const QChar side = LineChar(Line, 4);
  if (side == u'6') return QStringLiteral("入　金");
  if (side == u'7') return QStringLiteral("出　金");
  return QString();
}

Currency CashFlowLineValue(const QString& Line) { return ReportLineAmount(Line, 4); }

int NextShownLine(const QStringList& Lines, int I) {
  if (LineChar(Lines[I], 0) == u'+') {
    const int end = ReportGroupEnd(Lines, LineChar(Lines[I], 1), I + 1, false);
    return end > I ? end : static_cast<int>(Lines.size());
  }
  return I + 1;
}

QStringList BuildCashFlowPages(const QStringList& Lines, bool Detailed, int PanelHeight) {
  if (!Detailed) return {QStringLiteral("0")};
  QStringList pages;
  // Starting with a full page makes the first shown line open one, so no separate first-page case
  // is needed.
  int used = PanelHeight;
  QChar kind = u'0';
  for (int i = 0; i < Lines.size();) {
    if (IsSideHeader(Lines[i])) {
      // Moves on by a single line, not with NextShownLine, so the lines under a side header are
      // paged whatever its mark. The header takes up no height and starts no page.
      ++i;
      continue;
    }
    // With a height of 50, rows end at 20 and 40, and the third would need 60, so it opens a new
    // page. A change of side does so too; the net key has "7" in this place and stays with the
    // outflows.
    if (PanelHeight < used + kRowHeight05Rows || LineChar(Lines[i], 4) != kind) {
      pages.append(QString::number(i));
      used = 0;
      kind = LineChar(Lines[i], 4);
    }
    used += kRowHeight05Rows;
    i = NextShownLine(Lines, i);
  }
  return pages;
}

std::vector<TReport05Row> ReadReport05Page(const QStringList& Lines, bool Detailed, int Entry, int PanelHeight,
                                           QChar& PageKeyMode) {
  std::vector<TReport05Row> rows;
  if (!Detailed) {
    for (int i = 0; i < Lines.size(); i = NextShownLine(Lines, i)) rows.push_back(RowOf(Lines, i));
    return rows;
  }
  if (Entry < 0 || Entry >= Lines.size()) return rows;
  // Set only for a detailed page with a valid entry; otherwise the caller's value stays as it was.
  PageKeyMode = LineChar(Lines[Entry], 4);
  int used = 0;
  // The exact counterpart of the page break test above: a row is read as long as it still fits, so
  // reading stops where the next page begins.
  for (int i = Entry; i < Lines.size() && used + kRowHeight05Rows <= PanelHeight;) {
    if (IsSideHeader(Lines[i])) {
      ++i;
      continue;
    }
    if (LineChar(Lines[i], 4) != PageKeyMode) break;
    rows.push_back(RowOf(Lines, i));
    used += kRowHeight05Rows;
    i = NextShownLine(Lines, i);
  }
  return rows;
}

// Leaves collapsed headers, kind and detail lines, and the totals other than the net.
bool CashFlowRowOpens(const QString& Code) {
  // A blank line has no amount: a click there opens nothing.
  return !Code.startsWith(u'-') && !Code.startsWith(u'N') && Code != QStringView(kCashFlowNetKey);
}

QString CashFlowAmountText(Currency Value) {
  // Read at each call, so a text made after the base currency's decimals change already follows
  // the new number.
  const auto d = static_cast<uint8_t>(BaseMTypeDecimals);
  return FormatValueZero(QString(), d, d, Value.ToExtended(), QStringLiteral("n"), QString());
}

}  // namespace nk::repo
