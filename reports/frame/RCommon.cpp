/*
 * Turns requested key lists into marked report lines with group totals and captions, and also
 * reads report rows, cuts text to a pixel width and formats era dates. Account keys may first be
 * regrouped by type; the line builders then compare each line's level with the next one's to tell
 * groups from single lines and to place totals. Levels and captions come from the shared lists
 * AccountList, CategoryList, BrandList and MTypeList, so these have to be filled beforehand.
 * Amounts stay exact decimal text inside the lines, and ReportLineAmount narrows them for display.
 */
#include "reports/frame/RCommon.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHash>
#include <QSet>

#include <array>
#include <vector>

#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/CatalogueTrees.h"
#include "data/Journal.h"
#include "data/RegisterRows.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "platform/CurrencyChecked.h"
#include "platform/Fonts.h"
#include "store/OutsideAmountText.h"
#include "reports/frame/RData.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace {

const QString kTab(QChar(u'\t'));
const QString kBlankLine = QStringLiteral("N09S900000");
const QString kNoCode = QStringLiteral("00000000");

QString CodeOf(const QString& line) { return GetTabField(line, 1); }

// The row holds mark, level and code without separators: "-21F100000" is mark "-", level 2 and
// code 1F100000, the code that PlaceOfType names as folder. The two tables must agree, or accounts
// of that type find no folder.
struct PseudoFolder {
  const char* row;      // code field of the folder row
  const char* caption;
};
const PseudoFolder kAssetFolders[] = {{"-21F100000", "<現金口座>"},
                                      {"-21F200000", "<預金口座>"},
                                      {"-21F300000", "<投資口座：預り金>"},
                                      {"-21F500000", "<投資口座：銘柄>"},
                                      {"-21F900000", "<その他資産口座>"}};
const PseudoFolder kLiabilityFolders[] = {
    {"-22F100000", "<カード口座>"}, {"-22F200000", "<ローン口座>"}, {"-22F900000", "<その他負債口座>"}};

// The folder of an account type and the level it takes there; empty for a type not shown.
struct TypePlace {
  QString folder;  // folder code (8 characters)
  QChar level;
};
// An unknown type yields a default TypePlace, whose empty folder tells RegroupAccountsByType to
// leave the account out. Types 15 to 17 take level 4, so they nest below the level 3 line that
// precedes them in the same folder.
TypePlace PlaceOfType(const QString& type) {
  static const QHash<QString, TypePlace> kPlaces = {
      {QStringLiteral("11"), {QStringLiteral("1F100000"), u'3'}},
      {QStringLiteral("12"), {QStringLiteral("1F200000"), u'3'}},
      {QStringLiteral("14"), {QStringLiteral("1F300000"), u'3'}},
      {QStringLiteral("1S"), {QStringLiteral("1F300000"), u'3'}},
      {QStringLiteral("13"), {QStringLiteral("1F500000"), u'3'}},
      {QStringLiteral("15"), {QStringLiteral("1F500000"), u'4'}},
      {QStringLiteral("16"), {QStringLiteral("1F500000"), u'4'}},
      {QStringLiteral("17"), {QStringLiteral("1F500000"), u'4'}},
      {QStringLiteral("19"), {QStringLiteral("1F900000"), u'3'}},
      {QStringLiteral("21"), {QStringLiteral("2F100000"), u'3'}},
      {QStringLiteral("22"), {QStringLiteral("2F200000"), u'3'}},
      {QStringLiteral("29"), {QStringLiteral("2F900000"), u'3'}},
  };
  return kPlaces.value(type);
}

QString WithPrefix(QChar mark, QChar level, const QString& line) { return QString(mark) + level + line; }

}  // namespace

namespace {

// Text of the data step's form ("-" digits, a point and one to four decimals) read exactly into
// Value, also past the amount range; false for any other text.
bool ReadWideAmountText(QStringView Text, nk::WideSum& Value) {
  qsizetype i = 0;
  const bool negative = !Text.isEmpty() && Text[0] == u'-';
  if (negative) ++i;
  // Digits on both sides of the point are gathered into one integer, and decimals counts those
  // after the point, with -1 meaning that no point has been seen.
  __int128 whole = 0;
  int digits = 0, decimals = -1;
  for (; i < Text.size(); ++i) {
    const QChar c = Text[i];
    // A point is accepted once and only after a digit; any other point falls through to the digit
    // test and rejects the text.
    if (c == u'.' && decimals < 0 && digits > 0) {
      decimals = 0;
      continue;
    }
    // At most 30 digits are taken, and scaling adds no more than four, so the value stays within
    // the 38 digits that __int128 can hold.
    if (c < u'0' || c > u'9' || digits >= 30 || decimals >= 4) return false;
    whole = whole * 10 + (c.unicode() - u'0');
    ++digits;
    if (decimals >= 0) ++decimals;
  }
  // Rejects text without digits, such as "" or "-", and a point with nothing behind it, such as
  // "12.".
  if (digits == 0 || decimals == 0) return false;
  // Pads to four decimals: "-12.5" arrives as 125 with one decimal, is multiplied by ten three
  // times and ends as raw -125000.
  for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) whole *= 10;
  Value = nk::WideSum::FromRaw(negative ? -whole : whole);
  return true;
}

}  // namespace

nk::WideSum ReportLineWide(const QString& Line, int Field) {
  const QString text = GetTabField(Line, Field);
  nk::WideSum exact;
  if (ReadWideAmountText(text, exact)) return exact;
  // Text the exact reader refuses, an empty field included, takes the floating-point route and may
  // be rounded.
  return Currency::FromDouble(ParseFloat(text));
}

Currency ReportLineAmount(const QString& Line, int Field) { return ReportLineWide(Line, Field).Within(); }

QString ReportLineText(nk::WideSum Value) {
  if (!Value.Beyond()) return nk::CurrencyText(Value.Within());
  const bool negative = Value.raw < 0;
  // The cast to unsigned comes before the negation, because negating the smallest signed value
  // would overflow.
  const unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(Value.raw) : static_cast<unsigned __int128>(Value.raw);
  unsigned __int128 whole = magnitude / Currency::kScale;
  // The padding keeps leading zeros of the fraction: a remainder of 50 becomes "0050" and is then
  // trimmed to "005". A remainder of 0 is trimmed to nothing, and the point is left out as well.
  QString decimals = QString::number(int(magnitude % Currency::kScale)).rightJustified(4, u'0');
  while (decimals.endsWith(u'0')) decimals.chop(1);
  QString digits;
  // Digits are taken from the low end and put in front; the loop runs at least once, so a whole
  // part of zero would still give "0".
  do {
    digits.prepend(QChar(u'0' + int(whole % 10)));
    whole /= 10;
  } while (whole != 0);
  return (negative ? QStringLiteral("-") : QString()) + digits + (decimals.isEmpty() ? QString() : u'.' + decimals);
}

bool AccountsByType(const nk::repo::ReportCall& Request) {
  return Request.Kind == nk::ReportKind::AccountTotals && Request.Order1 == 1;
}

QChar KeyLevel(const TStringListEs& List, const QString& Key, bool ByType) {
  if (ByType && Key.size() >= 3) {
    const QChar cls = Key[0], kind = Key[1];
    const bool assetOrLiability = cls == u'1' || cls == u'2';
    // In the regrouped list the level follows from the shape of the code, without a look at the
    // list: 1H is level 1, 1F level 2, 1A1 level 3 and 1A5 level 4. Other keys fall through to
    // their row.
    if ((assetOrLiability || cls == u'4') && kind == u'H') return u'1';
    if (assetOrLiability && kind == u'F') return u'2';
    if (assetOrLiability && kind == u'A') return Key[2] == u'5' ? u'4' : u'3';
  }
  const QString row = List.DataOfKey(Key);
  return row.size() >= 2 ? row[1] : QChar();
}

void DropEmptyFolders(QStringList& List, bool ByType) {
  if (AccountList == nullptr) return;
  std::array<int, 10> below{};  // lines kept below an open line of each level 1..8
  // The lines to drop are marked on the way up and taken out in one pass: the list may be long.
  std::vector<bool> drop(size_t(List.size()), false);
  // Going from the bottom up, a folder is judged after everything below it. For levels 1, 2, 3, 2
  // with kinds H, F, A, F, the last folder has nothing below it and is dropped, the account counts
  // for the first folder, and that folder counts for the header, so both stay.
  for (qsizetype i = List.size() - 1; i >= 0; --i) {
    const QString key = CodeOf(List[i]);
    const QChar level = KeyLevel(*AccountList, key, ByType);
    if (level >= u'1' && level <= u'8') {
      const int n = level.unicode() - u'0';
      const QChar kind = key.size() >= 2 ? key[1] : QChar();
      if (below[n] == 0 && (kind == u'H' || kind == u'F' || kind == u'I')) {
        drop[size_t(i)] = true;
      } else if (n >= 2) {
        ++below[n - 1];
      }
      // The count belongs to the line just handled; without the reset, the sibling above it would
      // inherit these lines and seem filled. A line without a level is kept but counts for no
      // folder.
      below[n] = 0;
    } else if (level == u'9') {
      ++below[8];
    }
  }
  QStringList kept;
  kept.reserve(List.size());
  for (qsizetype i = 0; i < List.size(); ++i)
    if (!drop[size_t(i)]) kept.append(List[i]);
  List = kept;
}

void InsertAfterFolder(TStringListEs& List, const QString& Line, const QString& FolderCode, QChar Level) {
  const int at = FindKeyLevelEnd(List, FolderCode);
  if (at < 0) return;
  QString line = Line;
  // Only the level character is overwritten; the mark before it and the code behind it stay as in
  // the account row.
  if (line.size() >= 2) line[1] = Level;
  List.Insert(at, line);
}

void RegroupAccountsByType(QStringList& Keys) {
  // The requested codes looked up once: the list may be long.
  QSet<QString> requested;
  for (const QString& line : Keys) requested.insert(CodeOf(line));
  TStringListEs grouped;
  // KeyPos counts from 1, so the key is the same eight characters that mid(2, 8) takes, behind
  // mark and level.
  grouped.KeyPos = 3;
  grouped.KeyLen = 8;
  if (AccountList != nullptr) {
    for (const QString& row : *AccountList) {
      const QString codeField = GetTabField(row, 1);
      // A shorter field holds no full code, and the tests below index into the code without
      // checking its length.
      if (codeField.size() < 10) continue;
      const QChar level = codeField[1];
      const QString code = codeField.mid(2, 8);
      const QChar cls = code[0], kind = code[1];
      if (level <= u'0' || kind == u'N' || (cls != u'1' && cls != u'2')) continue;
      const QString name = GetTabField(row, 2);
      if (level == u'1') {
        // The top row brings all folders of its class with it, requested or not. It has to come
        // before the accounts of that class in AccountList, since InsertAfterFolder drops a line
        // whose folder is not there yet.
        grouped.Add(codeField + kTab + name);
        const auto add = [&](const auto& folders) {
          for (const PseudoFolder& f : folders)
            grouped.Add(QString::fromLatin1(f.row) + kTab + QString::fromUtf8(f.caption));
        };
        if (cls == u'1') add(kAssetFolders);
        else add(kLiabilityFolders);
        continue;
      }
      if (!requested.contains(code)) continue;
      const QString type = GetTabField(row, 4);
      QString shown = name;
      if (type == QLatin1String("14")) shown = GetAccName(code, 1) + QStringLiteral("(預り金)");
      else if (type == QLatin1String("1S")) shown = GetAccName(code, 1) + QStringLiteral("(未済)");
      const TypePlace place = PlaceOfType(type);
      if (place.folder.isEmpty()) continue;
      // The line goes to the end of the folder's subtree, so accounts of one folder keep their
      // AccountList order.
      InsertAfterFolder(grouped, codeField + kTab + shown, place.folder, place.level);
    }
  }
  // The folders were added without knowing whether an account would land in them, so the unused
  // ones are removed here.
  DeleteEmptyFolders(grouped);
  Keys.clear();
  // Back to the form of a key line: mark and level are cut off and the members are appended. The
  // members come from the grouped list, because they must reflect the new folders and not the
  // catalogue's tree.
  for (const QString& line : grouped) {
    const QString code = line.mid(2, 8);
    Keys.append(code + kTab + GetTabField(line, 2) + kTab + GetCalcMembers(grouped, code));
  }
}

int ReportGroupEnd(const QStringList& List, QChar Level, int Start, bool AccountTotals) {
  const int count = static_cast<int>(List.size());
  // The 'M' line carries the group's own level, so the search for the end must start behind it or
  // it would be taken for the next group.
  if (AccountTotals && Start >= 0 && Start < count && List[Start].size() >= 2 && List[Start][0] == u'M' &&
      List[Start][1] == Level)
    ++Start;
  int end = FindLevelEnd(List, Level, Start);
  if (end >= 0 && end < count && List[end].size() >= 2 && List[end][0] == u'T' && List[end][1] == Level) ++end;
  return end;
}

namespace {

QString BrandOfKey(const QString& Key, int Order1) {
  if (Order1 == 0) {
    QString brand;
    GetAccBrand(Key, QString(), brand);
    return brand;
  }
  // A key by brand is one trade-kind character and five characters of brand code, so "512345"
  // gives "12345".
  if (Order1 == 1) return Key.mid(1, 5);
  return QString();
}

QString BrandRow(const QString& Key, int Order1) {
  return BrandList != nullptr ? BrandList->DataOfKey(BrandOfKey(Key, Order1)) : QString();
}

}  // namespace

QString KeyBrandMType(const QString& Key, int Order1) { return GetTabField(BrandRow(Key, Order1), 5); }

QChar BrandTradeKind(const QString& Key, int Order1) {
  if (Order1 == 0) {
    const QString row = AccountList != nullptr ? AccountList->DataOfKey(Key) : QString();
    const QString type = GetTabField(row, 4);
    const bool stock = GetTabField(row, 3).startsWith(u'1');
    // Type 16 is the sale and type 17 the purchase; a field 3 beginning with "1" selects the pair
    // 5 and 6, anything else 7 and 8. A type 17 account with such a field 3 gives "6".
    if (type == QLatin1String("16")) return stock ? u'5' : u'7';
    if (type == QLatin1String("17")) return stock ? u'6' : u'8';
    return u'0';
  }
  // Here the key already begins with its trade kind, which is passed on if it is in 5 to 8.
  if (Order1 == 1 && !Key.isEmpty() && Key[0] >= u'5' && Key[0] <= u'8') return Key[0];
  return u'0';
}

QString BrandCaption(const QString& Key, bool WithCurrency, int Order1) {
  static const QHash<QChar, QString> kPrefix = {{u'5', QStringLiteral("【信用取引(売り)】")},
                                                {u'6', QStringLiteral("【信用取引(買い)】")},
                                                {u'7', QStringLiteral("【金融商品(売り)】")},
                                                {u'8', QStringLiteral("【金融商品(買い)】")}};
  const QString row = BrandRow(Key, Order1);
  // Trade kind "0" has no entry in the table, so an ordinary brand gets its name without a prefix.
  QString caption = kPrefix.value(BrandTradeKind(Key, Order1)) + GetTabField(row, 2);
  const QString mtype = GetTabField(row, 5);
  if (WithCurrency && !IsBaseMType(mtype) && MTypeList != nullptr)
    caption += QStringLiteral(" <") + MTypeList->FieldOfKey(mtype, 2) + QStringLiteral(">");
  return caption;
}

// ---------------------------------------------------------------------------------------------

namespace {

// The opening and closing amounts of the last asset and liability groups and whether the
// net-asset block is due.
struct NetAssets {
  std::array<nk::WideSum, 2> assets{};
  std::array<nk::WideSum, 2> liabilities{};
  bool due = false;
};

// Appends the total of the top group TopRow and, once both sides are known, the net-asset block.
// The first asset or liability group only sets Net.due; the next call for such a group writes the
// block. A caller at the end of its list sets due itself, so that a report with just one side also
// gets the block, the missing side counting as zero.
void InsertNetAssetLines(QStringList& Out, const QString& TopRow, NetAssets& Net) {
  if (TopRow.isEmpty()) return;
  const QChar cls = TopRow[0];
  if (cls == u'1' || cls == u'2') {
    auto& amounts = cls == u'1' ? Net.assets : Net.liabilities;
    amounts[0] = ReportLineWide(TopRow, 6);
    amounts[1] = ReportLineWide(TopRow, 10);
  }
  // The total line repeats the top row's own fields, so no amounts are added up here; its caption
  // is set later by BuildAccountTotalLines.
  Out.append(WithPrefix(u'T', u'1', TopRow));
  if (cls != u'1' && cls != u'2') return;
  if (!Net.due) {
    Net.due = true;
    return;
  }
  // Exact: each figure narrowed once where a reader shows it.
  const nk::WideSum opening = Net.assets[0] - Net.liabilities[0];
  // With assets 500 to 800 and liabilities 200 to 300, opening is 300, closing 500 and the change
  // 200.
  const nk::WideSum closing = Net.assets[1] - Net.liabilities[1];
  Out.append(kBlankLine);
  Out.append(kBlankLine);
  Out.append(QStringLiteral("T09H910000"));
  // One tab after the code and these eight put the amount into field 10, the closing amount's
  // place in the other lines.
  const QString eightEmpty = QString(8, u'\t');
  Out.append(QStringLiteral("T09H920000\t") + eightEmpty + ReportLineText(opening));
  Out.append(QStringLiteral("T09H930000\t") + eightEmpty + ReportLineText(closing));
  Out.append(QStringLiteral("T09H940000\t") + eightEmpty + ReportLineText(closing - opening));
}

// Level "0" marks the net-asset lines, told apart by the fourth character of the code:
// "T09H920000" has code 9H920000, whose "2" selects the opening caption. Deeper levels read
// AccountList without a null test, which BuildAccountTotalLines has made.
QString AccountTotalCaption(QChar level, const QString& code) {
  if (level == u'0') {
    static const QHash<QChar, QString> kNet = {{u'1', QStringLiteral("純資産（資産－負債）報告")},
                                               {u'2', QStringLiteral("期首の純資産額")},
                                               {u'3', QStringLiteral("期末の純資産額")},
                                               {u'4', QStringLiteral("当期の純資産増減")}};
    return code.size() >= 4 ? kNet.value(code[3]) : QString();
  }
  if (level == u'1') {
    static const QHash<QChar, QString> kClass = {{u'1', QStringLiteral("資 産 の 合 計")},
                                                 {u'2', QStringLiteral("負 債 の 合 計")},
                                                 {u'4', QStringLiteral("計算アカウントの合計")}};
    return code.isEmpty() ? QString() : kClass.value(code[0]);
  }
  return AccountList->FieldOfKey(code, 2) + QStringLiteral("の計");
}

QString AccountLineCaption(const QString& code, const QString& line, int Order1) {
  if (Order1 == 1 && code.size() >= 3) {
    // A pseudo folder keeps the caption that RegroupAccountsByType put into the line.
    if (code[1] == u'F') return GetTabField(line, 2);
    if ((code[1] == u'A' || code[1] == u'S') && code[2] == u'4')
      return GetAccName(code, 1) + (code[1] == u'A' ? QStringLiteral("(預り金)") : QStringLiteral("(未済)"));
  }
  return AccountList->FieldOfKey(code, 2);
}

QString CategoryTotalCaption(QChar level, const QString& code) {
  if (level == u'1') {
    static const QHash<QChar, QString> kClass = {{u'6', QStringLiteral("収 入 の 合 計")},
                                                 {u'7', QStringLiteral("支 出 の 合 計")},
                                                 {u'9', QStringLiteral("計算カテゴリーの合計")}};
    return code.isEmpty() ? QString() : kClass.value(code[0]);
  }
  return CategoryList->FieldOfKey(code, 2) + QStringLiteral("の計");
}

}  // namespace

void BuildAccountTotalLines(QStringList& List, int Order1) {
  if (List.isEmpty() || AccountList == nullptr) return;
  // Only the list regrouped by type (ORDER1 = 1) has the fixed levels; any other order keeps
  // the levels of the account rows.
  const auto levelOf = [Order1](const QString& line) { return KeyLevel(*AccountList, CodeOf(line), Order1 == 1); };
  QStringList out;
  NetAssets net;
  QString top;
  // Each pass writes the line before k, once the level after it is known: deeper means a group,
  // otherwise a single line. Levels 1, 2, 3, 1, 2 give "-1", "-2", ".3", the first total, "-1",
  // and after the loop ".2", the second total and the net-asset block.
  for (qsizetype k = 1; k < List.size(); ++k) {
    const QString& prev = List[k - 1];
    const QChar prevLevel = levelOf(prev), level = levelOf(List[k]);
    if (prevLevel < level) {
      out.append(WithPrefix(u'-', prevLevel, prev));
      // The same account on the line before (another currency's line) opens the group too.
      if (out.size() >= 2 && out[out.size() - 2].mid(2, 8) == prev.left(8)) out[out.size() - 2][0] = u'-';
      if (prevLevel == u'1') top = prev;
    } else {
      out.append(WithPrefix(u'.', prevLevel, prev));
      // A line without a level compares below "1", so it ends the top group too.
      if (level <= u'1') InsertNetAssetLines(out, top, net);
    }
  }
  out.append(WithPrefix(u'.', levelOf(List.last()), List.last()));
  // With a single line the loop never runs, so the top row has to be set here for its total to be
  // written.
  if (List.size() == 1 && levelOf(List.last()) == u'1') top = List.last();
  net.due = true;
  InsertNetAssetLines(out, top, net);

  for (QString& line : out) {
    if (line.size() < 2 || line[0] == u'N') continue;
    // The code is read behind mark and level, since the lines now carry their prefix.
    const QString code = CodeOf(line).mid(2);
    if (line[0] == u'T') {
      line = SetTabField(line, 2, AccountTotalCaption(line[1], code));
      continue;
    }
    line = SetTabField(line, 2, AccountLineCaption(code, line, Order1));
    // A foreign-currency line gets "M" in place of either mark, "-" or ".". Total lines have left
    // the loop body before this and keep their "T".
    if (!IsBaseMType(GetTabField(line, 4))) line[0] = u'M';
  }
  List = out;
}

void BuildCategoryTotalLines(QStringList& List) {
  if (List.isEmpty() || CategoryList == nullptr) return;
  // Category keys are never regrouped by account type.
  const auto levelOf = [](const QString& line) { return KeyLevel(*CategoryList, CodeOf(line), 0); };
  QHash<QChar, QString> open;  // the group line of each level still open
  QStringList out;
  // Total lines of the open groups from level `from` down to level `downTo`.
  const auto closeGroups = [&](QChar from, QChar downTo) {
    // A line whose code is in no catalogue row has no level: levels run "1" to "9" only.
    for (char16_t l = std::min<char16_t>(from.unicode(), u'9'); l >= downTo.unicode() && l >= u'1'; --l)
      out.append(WithPrefix(u'T', QChar(l), open.value(QChar(l))));
  };
  for (qsizetype k = 1; k < List.size(); ++k) {
    const QString& prev = List[k - 1];
    const QChar prevLevel = levelOf(prev), level = levelOf(List[k]);
    if (prevLevel < level) {
      out.append(WithPrefix(u'-', prevLevel, prev));
      // A new group overwrites the closed one of the same level, so each total repeats the fields
      // of the latest group line.
      open.insert(prevLevel, prev);
    } else {
      out.append(WithPrefix(u'.', prevLevel, prev));
      // Closes the groups from just above the written line to the next line's level, innermost
      // first. A level 3 line followed by level 1 gives "T2" and then "T1"; followed by another
      // level 3 line it gives no total.
      closeGroups(QChar(prevLevel.unicode() - 1), level);
    }
  }
  const QChar lastLevel = levelOf(List.last());
  out.append(WithPrefix(u'.', lastLevel, List.last()));
  // Nothing follows the last line, so everything still open is closed up to level 1. If the last
  // line is itself at level 1, no total is added for it.
  closeGroups(QChar(lastLevel.unicode() - 1), u'1');

  for (QString& line : out) {
    if (line.size() < 2) continue;
    const QString code = CodeOf(line).mid(2);
    line = SetTabField(line, 2, line[0] == u'T' ? CategoryTotalCaption(line[1], code) : CategoryList->FieldOfKey(code, 2));
  }
  List = out;
}

// ---------------------------------------------------------------------------------------------

QFont SplitFont() {
  return nk::MakeFont(GridFontName.isEmpty() ? QStringLiteral("ＭＳ ゴシック") : GridFontName, 9);
}

void SplitAtWidth(QString& Text, int Width, QString& Head) { SplitAtWidth(Text, Width, Head, QFontMetrics(SplitFont())); }

qsizetype HeadLengthAtWidth(const QString& Text, qsizetype From, int Width, const QFontMetrics& Metrics) {
  const qsizetype size = Text.size() - From;
  // Whether the first k characters fit (a longer beginning is never narrower).
  const auto fits = [&](qsizetype k) { return k == 0 || Metrics.horizontalAdvance(Text.mid(From, k)) <= Width; };
  // A first guess from the characters' own widths, so that only the text around the cut is
  // measured as a whole (measuring every beginning of a long line again made it quadratic).
  qsizetype guess = 0;
  for (int x = 0; guess < size; ++guess) {
    // With Width 20 and characters 6 wide, x runs 6, 12, 18, 24 and the guess stops at 3.
    x += Metrics.horizontalAdvance(Text[From + guess]);
    if (x > Width) break;
  }
  const bool guessFits = fits(guess);
  // The guess stands if it fits and one character more does not. Summed single widths can differ
  // from the width of the whole text, so both are measured.
  if (guessFits && (guess == size || !fits(guess + 1))) return guess;
  // The guess was off: halve between it and the end it points to.
  qsizetype lo = guessFits ? guess + 1 : 0, hi = guessFits ? size : guess - 1;  // largest fit in [lo, hi]
  while (lo < hi) {
    // The middle is rounded up because lo may be set to mid: with lo 4 and hi 5, rounding down
    // would try 4 for ever.
    const qsizetype mid = hi - (hi - lo) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

void SplitAtWidth(QString& Text, int Width, QString& Head, const QFontMetrics& metrics) {
  // Measured as shown (a TAB as a blank), and never cut between the halves of one character.
  qsizetype head = HeadLengthAtWidth(QString(Text).replace(u'\t', u' '), 0, Width, metrics);
  // Stepping back can leave a head of 0; Head is then empty and Text unchanged. A caller that
  // splits until Text is used up must handle that case or it will not end.
  if (head > 0 && head < Text.size() && Text[head - 1].isHighSurrogate() && Text[head].isLowSurrogate()) --head;
  Head = Text.left(head);
  Text = Text.mid(head);
}

void LineToActData(TActData& Data, const QString& Row, const NotesLookup& Notes) {
  const auto codeOr = [](const QString& code) {
    // An empty code and one of zeros only, whatever its length, both become kNoCode, so later
    // comparisons meet a single form.
    return code.isEmpty() || code.count(u'0') == code.size() ? kNoCode : code;
  };
  const auto part = [&](int field, int n) { return GetSemicolonField(GetTabField(Row, field), n); };
  const auto amount = [&](int field, int n) { return nk::OutsideAmountText(part(field, n)); };
  // Clears what an earlier row left in Data; without a lookup, the memo and group texts stay as
  // this reset leaves them.
  Data = TActData();
  Data.JDate = GetTabField(Row, 2);
  Data.CatNo = codeOr(GetTabField(Row, 3));
  Data.AccNo = codeOr(GetTabField(Row, 4));
  Data.AValue = amount(5, 1);
  Data.CValue = amount(5, 2);
  Data.IValue = amount(6, 1);
  Data.BValue = amount(6, 2);
  FixActType(part(8, 1), Data.ActType);
  Data.PayDate = part(8, 2);
  Data.Brand = part(9, 1);
  Data.TRType = CodeToTRType(part(9, 2));
  Data.BCount = static_cast<double>(ParseFloat(part(9, 3)));
  Data.NotNo = part(10, 1);
  Data.GrpNo = part(11, 1);
  if (!Notes) return;
  QString totalling;
  // Memos are looked up by the category number derived from Data, so this has to follow the field
  // assignments above. Group texts are looked up under kNoCode instead.
  GetActCatNo(Data, totalling);
  Data.Notes = Notes(totalling, Data.NotNo);
  Data.Group = Notes(kNoCode, Data.GrpNo);
}

// Holidays in the reports come from the program's own table (store/FuncsDate), changes after
// 2016 included: a report marks the days the program's calendar marks.
QString FormatDateEraInitial(const QString& Fmt, TDateTime Date) {
  // "aaa", the short weekday name ("月"), is put in as a literal for the general formatter.
  QString fmt = Fmt;
  if (fmt.contains(QLatin1String("aaa"))) {
    static const char16_t* const kDays[7] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    // DayOfWeek counts from 1 for Sunday, hence the minus one into a table that begins with
    // Sunday.
    fmt.replace(QLatin1String("aaa"), QStringLiteral("\"%1\"").arg(QString::fromUtf16(kDays[nk::DayOfWeek(Date) - 1])));
  }
  const nk::JapaneseEra era = nk::EraOfDate(Date);
  // One leading "g" is the era's letter ("R" for 令和 too: a blank would leave such a year
  // ambiguous); "gg" is its name.
  QString letter;
  if (fmt.startsWith(u'g') && !fmt.startsWith(QLatin1String("gg"))) {
    letter = QString(era.letter);
    // The letter is held back and put in front after formatting, so the formatter cannot read it
    // as a format code. In year 2 of 令和, "gee" gives "R02".
    fmt = fmt.mid(1, 99);
  }
  // The era name and year are put in as literals for the general formatter: "ee" the two-digit
  // era year, "e" the era year as it stands.
  fmt.replace(QLatin1String("gg"), QStringLiteral("\"%1\"").arg(era.name));
  // "ee" must be replaced before "e", or each of its letters would be turned into a separate year.
  fmt.replace(QLatin1String("ee"), QStringLiteral("\"%1\"").arg(QString::number(era.year).rightJustified(2, u'0')));
  fmt.replace(u'e', QStringLiteral("\"%1\"").arg(era.year));
  return letter + nk::FormatDateTime(fmt, Date);
}

void LineToActData(TActData& Data, const QString& Row) {
  nk::repo::TDataForm* form = nk::repo::DataForm;
  if (form == nullptr) {
    LineToActData(Data, Row, NotesLookup());
    return;
  }
  // The table stays open as long as this object lives, and the lookup below reads from it during
  // the call, so it must not be moved into a narrower scope.
  nk::OpenedTable notes(*form->NotesTable, 2);
  LineToActData(Data, Row, [form](const QString& CatNo, const QString& NotNo) { return form->GetNotes(CatNo, NotNo); });
}
