#include "store/CsvCells.h"

namespace nk {

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A sign, digits with commas between them, an optional decimal part and an optional "%": what the
// program writes for an amount, a quantity or a rate. A spreadsheet reads it as a number.
bool IsNumberText(QStringView s) {
  qsizetype i = 0;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
  if (s.endsWith(u'%')) s.chop(1);
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (IsDigit(c)) {
      digits = true;
    } else if (c == u',' && !point && i > 0 && IsDigit(s[i - 1]) && i + 1 < s.size() && IsDigit(s[i + 1])) {
      continue;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

// A run of dashes and blanks is what the reports write where there is no figure ("--- "); it
// holds nothing a spreadsheet could compute, and the report files keep it as it stands.
bool IsDashRun(QStringView s) {
  for (QChar c : s)
    if (c != u'-' && c != u' ') return false;
  return true;
}

bool BeginsFormula(QStringView s) {
  if (s.isEmpty()) return false;
  switch (s.front().unicode()) {
    case u'=':
    case u'@':
    case u'\t':
    case u'\r':
      return true;
    case u'+':
    case u'-':
      return !IsNumberText(s) && !IsDashRun(s);
    default:
      return false;
  }
}

}  // namespace

bool CsvCellNeedsMark(QStringView Text) {
  while (Text.startsWith(u'\'')) Text = Text.mid(1);
  return BeginsFormula(Text);
}

QString MarkedCsvCell(const QString& Text) { return CsvCellNeedsMark(Text) ? u'\'' + Text : Text; }

QString UnmarkedCsvCell(const QString& Cell) {
  if (Cell.startsWith(u'\'') && CsvCellNeedsMark(QStringView(Cell).mid(1))) return Cell.mid(1);
  return Cell;
}

}  // namespace nk
