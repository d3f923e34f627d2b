// Groups of key lines: which group a key belongs to, the group's header line and caption.
#include <QHash>
#include <QStringList>

#include "controls/TStringListEs.h"
#include "data/CatalogueTree.h"
#include "data/ReportRequest.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/ShareTrendKeys.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nkgrf {

namespace {

QChar At(const QString& text, int i) { return i < text.size() ? text[i] : QChar(); }

// The graphs that split calculated keys by the side they add up to.
bool SplitsCalculatedKeys(const GraphKind& Graph) {
  return GraphIs(Graph, {Kind::AccountShareTrendGraph, Kind::AccountShareGraph, Kind::CategoryShareTrendGraph, Kind::AbcGraph});
}

struct GroupHeader {
  QChar group;
  QChar keyClass;  // first character of the key code; null: any
  const char* code;
  const char16_t* caption;
};

// HeaderOf takes the first row that fits. Groups A to C occur for both accounts and categories, so
// those rows also need the key class to tell them apart.
constexpr GroupHeader kHeaders[] = {
    {u'1', QChar(), "1H900000", u"資  産"},
    {u'2', QChar(), "2H900000", u"負  債"},
    {u'4', QChar(), "4H900000", u"計算アカウント"},
    {u'A', u'4', "4H100000", u"計算アカウント(資産)"},
    {u'B', u'4', "4H200000", u"計算アカウント(負債)"},
    {u'C', u'4', "4H300000", u"計算アカウント(資産－負債)"},
    {u'6', QChar(), "6H900000", u"収  入"},
    {u'7', QChar(), "7H900000", u"支  出"},
    {u'9', QChar(), "9H900000", u"計算カテゴリー"},
    {u'A', u'9', "9H600000", u"計算カテゴリー(収入)"},
    {u'B', u'9', "9H700000", u"計算カテゴリー(支出)"},
    {u'C', u'9', "9H800000", u"計算カテゴリー(収入－支出)"},
};

const GroupHeader* HeaderOf(const GraphKind& Graph, const QString& key) {
  const QChar group = KeyGroup(Graph, key);
  // Any first character but 4 counts as 9, which matters only for rows that name a class.
  const QChar cls = At(key, 0) == u'4' ? QChar(u'4') : QChar(u'9');
  for (const GroupHeader& h : kHeaders) {
    if (h.group != group) continue;
    if (!h.keyClass.isNull() && h.keyClass != cls) continue;
    return &h;
  }
  return nullptr;
}

}  // namespace

// Returns the key's first character, except that graphs which split calculated keys sort those
// starting with 4 or 9 into A, B or C. There 4H100000 gives A, 4H200000 gives B and 4H300000 gives
// C, while on other graphs all three give 4.
QChar KeyGroup(const GraphKind& Graph, const QString& Key) {
  const QChar c = At(Key, 0);
  if ((c != u'4' && c != u'9') || !SplitsCalculatedKeys(Graph)) return c;
  const QChar second = At(Key, 1), third = At(Key, 2);
  if (second == u'H') {
    if (third == u'1' || third == u'6') return u'A';
    if (third == u'2' || third == u'7') return u'B';
    return u'C';
  }
  if (second == u'W') return third;
  // A third character of 1 or 6 does not settle the group: a minus member in the key's list entry
  // moves it from A to C. Other characters give B without a lookup.
  if (third != u'1' && third != u'6') return u'B';
  const TStringListEs* list = c == u'4' ? AccountList : CategoryList;
  const QString members = list != nullptr ? list->FieldOfKey(Key.left(8), 5) : QString();
  return HasMinusMember(members) ? u'C' : u'A';
}

// Caption keeps its old value when no header fits the key.
void KeyGroupCaption(const GraphKind& Graph, const QString& Key, QString& Caption) {
  if (const GroupHeader* h = HeaderOf(Graph, Key)) Caption = QString::fromUtf16(h->caption);
}

// A header goes in wherever the group changes from the line before, so the keys must arrive sorted
// by group, or a group that returns gets a second header. Codes starting 1, 1, 2 become 1H900000,
// two lines, 2H900000, one line.
void InsertGroupHeaders(const GraphKind& Graph, QStringList& Keys) {
  // Built into a new list in one pass (the list may be long and its groups many).
  QStringList lines;
  lines.reserve(Keys.size());
  QChar previous = u'0';
  for (const QString& line : Keys) {
    const QString code = GetTabField(line, 1);
    const QChar group = KeyGroup(Graph, code);
    if (group != previous) {
      if (const GroupHeader* h = HeaderOf(Graph, code))
        lines.append(JoinTabFields(QLatin1String(h->code), QString::fromUtf16(h->caption)));
    }
    previous = group;
    lines.append(line);
  }
  Keys = lines;
}

void KeepShareTrendKeyLimit(const GraphKind& Graph, QStringList& Keys) {
  QHash<QChar, int> taken;
  for (qsizetype i = 0; i < Keys.size();) {
    const QString code = GetTabField(Keys[i], 1);
    // Lines with H as second character are neither counted nor removed, as the test stops before
    // the increment. After a removal i stays put, because the next line has moved into its place.
    if (code.mid(1, 1) != u"H" && ++taken[KeyGroup(Graph, code)] > kShareTrendKeysPerGroup) {
      Keys.removeAt(i);
      continue;
    }
    ++i;
  }
}

bool IsExpenseKey(const QString& Code) {
  return Code.startsWith(u'7') || (Code.startsWith(u'9') && At(Code, 2) == u'7');
}

// Up to 15 significant digits without trailing zeros; from 1e15 upwards the text turns to exponent
// form.
QString ValueText(Currency Value) { return QString::number(Value.ToDouble(), 'g', 15); }

}  // namespace nkgrf
