#include "controls/TStringListEs.h"

#include "platform/StrToInt.h"
#include "store/Funcs.h"

namespace {

// A code's number part: decimal digits with an optional sign; 0 when it is anything else.
int DecimalOrZero(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!(c >= u'0' && c <= u'9') && !(i == 0 && (c == u'+' || c == u'-'))) return 0;
  }
  return nk::StrToIntDef(text, 0);
}

}  // namespace

int TStringListEs::Add(const QString& s) {
  lines_.append(s);
  const int i = Count() - 1;
  if (IndexCurrent()) {
    const QString code = LookupCode(s);
    if (!index_.contains(code)) index_.insert(code, i);
  }
  return i;
}

void TStringListEs::AddStrings(const QStringList& lines) {
  for (const QString& s : lines) Add(s);
}

void TStringListEs::Insert(int index, const QString& s) {
  if (index == Count()) {
    Add(s);
    return;
  }
  lines_.insert(index, s);
  Invalidate();
}

void TStringListEs::Delete(int index) {
  const bool last = index == Count() - 1;
  const bool current = IndexCurrent();
  const QString code = current && last ? LookupCode(lines_.at(index)) : QString();
  lines_.removeAt(index);
  if (!last) {
    Invalidate();
  } else if (current) {
    // The last line can only be the first of its code when no earlier line has that code.
    auto it = index_.find(code);
    if (it != index_.end() && *it == index) index_.erase(it);
  }
}

void TStringListEs::Put(int index, const QString& s) {
  if (IndexCurrent() && LookupCode(lines_.at(index)) != LookupCode(s)) Invalidate();
  lines_[index] = s;
}

void TStringListEs::Move(int from, int to) {
  if (from == to) return;
  lines_.move(from, to);
  Invalidate();
}

void TStringListEs::Exchange(int a, int b) {
  if (a == b) return;
  lines_.swapItemsAt(a, b);
  Invalidate();
}

void TStringListEs::Clear() {
  lines_.clear();
  index_.clear();
  indexValid_ = false;
}

void TStringListEs::Assign(const QStringList& lines) {
  lines_ = lines;
  Invalidate();
}

QString TStringListEs::Text() const {
  QString out;
  for (const QString& s : lines_) {
    out += s;
    out += QStringLiteral("\r\n");
  }
  return out;
}

void TStringListEs::SetText(const QString& text) {
  QStringList lines;
  const qsizetype n = text.size();
  qsizetype start = 0;
  while (start < n) {
    qsizetype end = start;
    while (end < n && text[end] != u'\r' && text[end] != u'\n') ++end;
    lines.append(text.mid(start, end - start));
    start = end + 1;
    if (end < n && text[end] == u'\r' && start < n && text[start] == u'\n') ++start;
  }
  Assign(lines);
}

QString TStringListEs::Key(int n) const {
  if (n < 0 || n >= Count()) return QString();
  return Key(lines_.at(n));
}

QString TStringListEs::Key(const QString& Data) const { return nk::CopyText(Data, KeyPos, KeyLen); }

QString TStringListEs::LookupCode(const QString& line) const {
  const qsizetype tab = line.indexOf(nk::kTab);
  return nk::CopyText(tab < 0 ? line : line.left(tab), KeyPos, KeyLen);
}

bool TStringListEs::IndexCurrent() const {
  return indexValid_ && indexKeyPos_ == KeyPos && indexKeyLen_ == KeyLen;
}

void TStringListEs::EnsureIndex() const {
  if (IndexCurrent()) return;
  index_.clear();
  index_.reserve(lines_.size());
  indexValid_ = true;  // LookupCode uses the current KeyPos and KeyLen
  indexKeyPos_ = KeyPos;
  indexKeyLen_ = KeyLen;
  for (int i = 0; i < Count(); ++i) {
    const QString code = LookupCode(lines_.at(i));
    if (!index_.contains(code)) index_.insert(code, i);
  }
}

int TStringListEs::IndexOfKey(const QString& Key) const {
  EnsureIndex();
  auto it = index_.constFind(Key);
  return it == index_.cend() ? -1 : *it;
}

QString TStringListEs::DataOfKey(const QString& Key, int& Index) const {
  Index = IndexOfKey(Key);
  return Index < 0 ? QString() : lines_.at(Index);
}

QString TStringListEs::DataOfKey(const QString& Key) const {
  int index;
  return DataOfKey(Key, index);
}

QString TStringListEs::FieldOfKey(const QString& Key, int FNo) const {
  if (Key.isEmpty()) return QString();
  return GetTabField(DataOfKey(Key), FNo);
}

QString TStringListEs::NewKey(const QString& FixKey, int MinKey, int MaxKey) const {
  const int fixLen = static_cast<int>(FixKey.size());
  const int width = KeyLen - fixLen;
  int best = MinKey;
  for (const QString& line : lines_) {
    if (nk::CopyText(line, KeyPos, fixLen) != FixKey) continue;
    const int number = DecimalOrZero(nk::CopyText(line, KeyPos + fixLen, width));
    if (number < MaxKey && number > best) best = number;
  }
  return FixKey + QStringLiteral("%1").arg(static_cast<qint64>(best) + 1, width > 0 ? width : 0, 10, QChar(u'0'));
}

int TStringListEs::LastIndex(const QString& Key) const {
  const int len = static_cast<int>(Key.size());
  int found = -1;
  for (int i = 0; i < Count(); ++i)
    if (nk::CopyText(lines_.at(i), KeyPos, len) == Key) found = i;
  return found;
}
