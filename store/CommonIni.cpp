#include "store/CommonIni.h"

#include <QFileInfo>
#include <QMap>

#include <algorithm>

#include "controls/TStringListEs.h"
#include "platform/IniFile.h"
#include "platform/StrToInt.h"
#include "store/Funcs.h"

namespace nk {

namespace {

// Where the walk goes on after the closing quote at From - 1: past the blanks that stand between
// it and a comma, another separator or the text's end. Such blanks (a spreadsheet's `"memo" ,`)
// belong to no item; read as an item of their own they would move every later item one column
// on, so the line's amount would be read from another column.
template <typename IsSeparator>
qsizetype BlanksAfterQuote(QStringView text, qsizetype From, IsSeparator isSeparator) {
  qsizetype i = From;
  while (i < text.size() && text[i] == u' ') ++i;
  return i == text.size() || text[i] == u',' || isSeparator(text[i]) ? i : From;
}

// Besides the comma, the characters that end an unquoted item: every character up to the blank
// in the program's own lists; in a file from outside (blanks inside items) only the tab. A control
// character there is part of a text (the imports take it out and say so): as a separator it made
// an item of its own, and the text's rest or the line's amount was read from another column.
auto ItemSeparator(bool blankSeparates) {
  return [blankSeparates](QChar c) {
    const char16_t u = c.unicode();
    return blankSeparates ? u >= 1 && u <= 0x20 : u == u'\t';
  };
}

}  // namespace

QStringList SplitCommaText(QStringView text, bool blankSeparates) {
  const auto isSeparator = ItemSeparator(blankSeparates);
  QStringList items;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && isSeparator(text[i])) ++i;
  while (i < n) {
    QString item;
    if (text[i] == u'"') {
      for (++i; i < n; ++i) {
        if (text[i] != u'"') {
          item += text[i];
        } else if (i + 1 < n && text[i + 1] == u'"') {
          item += u'"';
          ++i;
        } else {
          ++i;  // closing quote
          i = BlanksAfterQuote(text, i, isSeparator);
          break;
        }
      }
    } else {
      const qsizetype start = i;
      while (i < n && text[i] != u',' && !isSeparator(text[i])) ++i;
      item = text.mid(start, i - start).toString();
    }
    items.append(item);
    while (i < n && isSeparator(text[i])) ++i;
    if (i < n && text[i] == u',') {
      if (i + 1 == n) items.append(QString());
      ++i;
      while (i < n && isSeparator(text[i])) ++i;
    }
  }
  return items;
}

bool CommaQuotesEndItems(QStringView text, bool blankSeparates) { return CommaQuoteMovesFrom(text, blankSeparates) < 0; }

int CommaQuoteMovesFrom(QStringView text, bool blankSeparates) {
  // The walk of SplitCommaText, item by item.
  const auto isSeparator = ItemSeparator(blankSeparates);
  const qsizetype n = text.size();
  qsizetype i = 0;
  int item = 0;
  while (i < n && isSeparator(text[i])) ++i;
  for (; i < n; ++item) {
    if (text[i] == u'"') {
      bool closed = false;
      for (++i; i < n; ++i) {
        if (text[i] != u'"') continue;
        if (i + 1 < n && text[i + 1] == u'"') {
          ++i;
          continue;
        }
        ++i;
        closed = true;
        break;
      }
      if (!closed) return -1;
      i = BlanksAfterQuote(text, i, isSeparator);
      // A separator after the quote ends the item as a comma does; any other character would.
      if (i < n && text[i] != u',' && !isSeparator(text[i])) return item;
      while (i < n && isSeparator(text[i])) ++i;
    } else {
      while (i < n && text[i] != u',' && !isSeparator(text[i])) ++i;
      while (i < n && isSeparator(text[i])) ++i;
    }
    if (i < n && text[i] == u',') {
      ++i;
      while (i < n && isSeparator(text[i])) ++i;
    }
  }
  return -1;
}

int CommaItemCount(QStringView text, bool blankSeparates, int limit) {
  // The walk of SplitCommaText, item by item.
  const auto isSeparator = ItemSeparator(blankSeparates);
  const qsizetype n = text.size();
  qsizetype i = 0;
  int items = 0;
  while (i < n && isSeparator(text[i])) ++i;
  while (i < n) {
    if (++items >= limit) return limit;
    if (text[i] == u'"') {
      for (++i; i < n; ++i) {
        if (text[i] != u'"') continue;
        if (i + 1 < n && text[i + 1] == u'"') {
          ++i;
          continue;
        }
        i = BlanksAfterQuote(text, i + 1, isSeparator);
        break;
      }
    } else {
      while (i < n && text[i] != u',' && !isSeparator(text[i])) ++i;
    }
    while (i < n && isSeparator(text[i])) ++i;
    if (i < n && text[i] == u',') {
      if (i + 1 == n) ++items;
      ++i;
      while (i < n && isSeparator(text[i])) ++i;
    }
  }
  return items;
}

QString JoinCommaText(const QStringList& items) {
  if (items.size() == 1 && items[0].isEmpty()) return QStringLiteral("\"\"");
  QString out;
  for (qsizetype k = 0; k < items.size(); ++k) {
    const QString& item = items[k];
    if (k > 0) out += u',';
    bool quote = false;
    for (QChar c : item) {
      const char16_t u = c.unicode();
      if ((u >= 1 && u <= 0x20) || u == u'"' || u == u',') {
        quote = true;
        break;
      }
    }
    if (!quote) {
      out += item;
      continue;
    }
    out += u'"';
    for (QChar c : item) {
      if (c == u'"') out += u'"';
      out += c;
    }
    out += u'"';
  }
  return out;
}

}  // namespace nk

namespace {

// The entry number a key names: "1", "2", ... exactly as the writer spells them; 0 otherwise.
int EntryNumber(const QString& key) {
  int32_t n = 0;
  if (!nk::TryStrToInt(key, n) || n < 1 || QString::number(n) != key) return 0;
  return n;
}

}  // namespace

QString TabToCommaText(const QString& Row) {
  const QString tab(nk::kTab);
  QStringList items;
  QString rest = Row, field;
  while (!rest.isEmpty()) {
    CutField(rest, tab, field);
    items.append(field);
  }
  return nk::JoinCommaText(items);
}

QString ArrayToCommaText(const QStringList& Values) { return nk::JoinCommaText(Values); }

QString CommaToTabText(const QString& Line) {
  if (Line.isEmpty()) return QString();
  return JoinTabFields(nk::SplitCommaText(Line));
}

void ReadIniList(const QString& FileName, const QString& Section, QStringList& Lines, int Mode) {
  ReadIniList(nk::MemIniFile(FileName), Section, Lines, Mode);
}

void ReadIniList(const nk::MemIniFile& ini, const QString& Section, QStringList& Lines, int Mode) {
  Lines.clear();
  const int count = ParseInt(ini.ReadString(Section, QStringLiteral("COUNT"), QString()));
  if (count < 1) return;
  // Entries are gathered from the keys there are rather than by asking for 1 .. COUNT, so a
  // damaged COUNT of two thousand million costs nothing; the result is the same.
  QMap<int, QString> entries;
  for (const QString& key : ini.ReadSection(Section)) {
    const int n = EntryNumber(key);
    if (n >= 1 && n <= count && !entries.contains(n)) entries.insert(n, ini.ReadString(Section, key, QString()));
  }
  for (const QString& value : entries) {
    if (value.isEmpty()) continue;
    Lines.append(Mode == 1 ? value : CommaToTabText(value));
  }
}

bool ReadIniListWhole(const nk::MemIniFile& Ini, const QString& Section, QStringList& Lines, int Mode, int MinFields) {
  ReadIniList(Ini, Section, Lines, Mode);
  if (Ini.LoadFailed() || !QFileInfo::exists(Ini.FileName())) return false;
  const int count = ParseInt(Ini.ReadString(Section, QStringLiteral("COUNT"), QString()));
  if (count < 1 || Lines.size() != count) return false;
  for (int n = 1; n <= count; ++n) {
    const QString value = Ini.ReadString(Section, QString::number(n), QString());
    if (value.isEmpty() || std::any_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 0x20; }))
      return false;
    if (Mode != 1 && nk::SplitCommaText(value).size() < MinFields) return false;
  }
  return true;
}

void ReadIniList(const QString& FileName, const QString& Section, TStringListEs& Lines, int Mode) {
  ReadIniList(nk::MemIniFile(FileName), Section, Lines, Mode);
}

void ReadIniList(const nk::MemIniFile& Ini, const QString& Section, TStringListEs& Lines, int Mode) {
  QStringList lines;
  ReadIniList(Ini, Section, lines, Mode);
  Lines.Assign(lines);
}

bool WriteIniList(const QString& FileName, const QString& Section, const QStringList& List, int Mode) {
  nk::MemIniFile ini(FileName);
  const int n = static_cast<int>(List.size());
  for (int i = 0; i < n; ++i)
    ini.WriteString(Section, QString::number(i + 1), Mode == 1 ? List[i] : TabToCommaText(List[i]));
  ini.WriteInteger(Section, QStringLiteral("COUNT"), n);
  // Every numbered key past the new count goes, not only those up to the old COUNT: a damaged
  // COUNT (negative, too small) would leave old rows that a repaired count brings back.
  ini.DeleteKeysIf(Section, [&](const QString& key) { return EntryNumber(key) > n; });
  return ini.UpdateFile();
}

bool WriteIniList(const QString& FileName, const QString& Section, const TStringListEs& List, int Mode) {
  return WriteIniList(FileName, Section, List.Lines(), Mode);
}
