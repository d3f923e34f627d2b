/*
 * Keeps two tables that turn names found in imported text into account or category codes, and
 * looks names up in them. A table is read from its settings section, stripped of codes no longer
 * usable, searched and updated in memory, and reaches the settings again only through the write
 * functions. Lookups try the table first and then the live account or category list, so a stored
 * line wins over a real name. The update functions report whether the table changed.
 */
#include "exchange/ConvertName.h"

#include <algorithm>

#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

const QString kConvertAccSection = QStringLiteral("CONVERTACCNAME");
const QString kConvertCatSection = QStringLiteral("CONVERTCATNAME");

namespace {

// LinesWithText returns a reference, so a text without lines needs an empty vector that outlives
// the call.
const std::vector<int> kNoLines;

// A row comes back only for a code of eight characters, which is why the usability checks may
// index into Code once the row has proved long enough.
QString RowOf(TStringListEs* list, const QString& code) {
  if (list == nullptr || code.size() != 8) return QString();
  return nk::RowOfCode(*list, code);
}

// The transfer text the line export writes in a category cell: "【資金移動】- " + the other
// account's name + "から -" (money came from it) or "へ -" (money went to it).
QString TransferAccountName(const QString& Text) {
  static const QString prefix = QStringLiteral("【資金移動】- ");
  if (!Text.startsWith(prefix)) return QString();
  const qsizetype l = Text.size();
  // The prefix is 8 characters and this ending 4, hence 12 (the other ending has 3, hence 11).
  // "【資金移動】- 現金から -" has 14, so 2 are taken from position 8: "現金".
  if (Text.endsWith(QStringLiteral("から -"))) return Text.mid(8, l - 12);
  if (Text.endsWith(QStringLiteral("へ -"))) return Text.mid(8, l - 11);
  return QString();
}

QStringList ReadTable(const QString& section) {
  QStringList lines;
  ReadIniList(nk::WorkSettingsFile(), section, lines, 0);
  return lines;
}

}  // namespace

namespace nk {

bool IsUsableConvertAcc(const QString& Code) {
  const QString row = RowOf(AccountList, Code);
  if (row.size() < 10 || row[0] != u'.') return false;
  if (Code[0] != u'1' && Code[0] != u'2') return false;
  return Code[1] == u'A' && Code[2] != u'5' && GetTabField(row, 4) != QStringLiteral("22");
}

bool IsUsableConvertCat(const QString& Code) {
  const QString row = RowOf(CategoryList, Code);
  if (row.size() < 10 || row[0] != u'.') return false;
  return (Code[0] == u'6' || Code[0] == u'7') && Code[1] == u'A';
}

}  // namespace nk

// ---- TConvertList ----

void TConvertList::Clear() {
  entries_.clear();
  byText_.clear();
  live_ = 0;
  zeroCodes_ = 0;
}

// Splits at the first TAB only, so a further TAB stays in the code. A line without a TAB gets an
// empty code, which the read functions then drop as unusable.
void TConvertList::Assign(const QStringList& lines) {
  Clear();
  entries_.reserve(lines.size());
  for (const QString& line : lines) {
    const qsizetype tab = line.indexOf(u'\t');
    Append(tab < 0 ? line : line.left(tab), tab < 0 ? QString() : line.mid(tab + 1));
  }
}

QStringList TConvertList::Lines() const {
  QStringList out;
  out.reserve(live_);
  for (const Entry& e : entries_)
    if (e.live) out << e.text + u'\t' + e.code;
  return out;
}

const std::vector<int>& TConvertList::LinesWithText(const QString& Text) const {
  const auto it = byText_.constFind(Text);
  return it == byText_.cend() ? kNoLines : *it;
}

// The new position is higher than all before it, so each text's positions stay in ascending order,
// as the binary search in Remove needs.
void TConvertList::Append(const QString& Text, const QString& Code) {
  const int pos = static_cast<int>(entries_.size());
  entries_.push_back({Text, Code, true});
  byText_[Text].push_back(pos);
  ++live_;
  if (IsZeroText(Code)) ++zeroCodes_;
}

// The count changes by the difference between new and old code: +1, 0 or -1. The entry must be
// live, as Remove has already taken a dead one out of the count.
void TConvertList::Replace(int pos, const QString& Code) {
  Entry& e = entries_[pos];
  zeroCodes_ += (IsZeroText(Code) ? 1 : 0) - (IsZeroText(e.code) ? 1 : 0);
  e.code = Code;
}

// The entry is only marked dead, so the positions of the others stay valid. The text's position
// vector shrinks or disappears, though: a caller looping over LinesWithText while removing must
// loop over a copy.
void TConvertList::Remove(int pos) {
  Entry& e = entries_[pos];
  if (!e.live) return;
  e.live = false;
  --live_;
  if (IsZeroText(e.code)) --zeroCodes_;
  auto it = byText_.find(e.text);
  if (it == byText_.end()) return;
  std::vector<int>& v = *it;
  v.erase(std::lower_bound(v.begin(), v.end(), pos));
  if (v.empty()) byText_.erase(it);
}

bool TConvertList::RemoveZeroCodes() {
  if (zeroCodes_ == 0) return false;
  RemoveIf([](const QString&, const QString& code) { return IsZeroText(code); });
  return true;
}

// ---- reading and writing ----

void ReadConvertAccList(TConvertList& List) {
  List.Assign(ReadTable(kConvertAccSection));
  List.RemoveIf([](const QString&, const QString& code) { return !nk::IsUsableConvertAcc(code); });
}

void ReadConvertCatList(TConvertList& List) {
  List.Assign(ReadTable(kConvertCatSection));
  // A category table also holds account codes, for texts that mean a transfer, so the kind of code
  // decides which check applies.
  List.RemoveIf([](const QString&, const QString& code) {
    if (IsAccNo(code)) return !nk::IsUsableConvertAcc(code);
    return !nk::IsUsableConvertCat(code);
  });
}

bool WriteConvertAccList(const TConvertList& List) {
  return WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, List.Lines(), 0);
}

bool WriteConvertCatList(const TConvertList& List) {
  return WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, List.Lines(), 0);
}

// ---- lookups ----

void FindAccNoByName(const TConvertList* List, const QString& Name, QString& AccNo) {
  AccNo.clear();
  if (Name.isEmpty()) return;
  if (List != nullptr) {
    // The first line's code is returned as it stands, without a usability check;
    // ReadConvertAccList has sorted out the unusable ones beforehand.
    const std::vector<int>& lines = List->LinesWithText(Name);
    if (!lines.empty()) {
      AccNo = List->CodeAt(lines.front());
      return;
    }
  }
  if (AccountList == nullptr) return;
  // The full name first over every usable account, then the own name.
  for (int pass = 0; pass < 2; ++pass) {
    for (const QString& row : AccountList->Lines()) {
      const QString code = row.mid(2, 8);
      if (!nk::IsUsableConvertAcc(code)) continue;
      const QString name = pass == 0 ? GetAccName(code, 0) : GetTabField(row, 2);
      if (name == Name) {
        AccNo = code;
        return;
      }
    }
  }
}

// Searches in the order table, leaf categories, folders if asked for, transfer text; the first hit
// ends the search and CatNo stays empty without one. Kind is the first character a category code
// must have, while account codes in the table are accepted whatever Kind is.
void FindCatNoByText(const TConvertList* List, const QString& Text, QChar Kind, QString& CatNo, bool Folders) {
  CatNo.clear();
  if (Text.isEmpty()) return;
  if (List != nullptr) {
    for (int pos : List->LinesWithText(Text)) {
      const QString& code = List->CodeAt(pos);
      if (IsZeroText(code)) continue;
      if (IsAccNo(code) || code[0] == Kind) {
        CatNo = code;
        return;
      }
    }
  }
  if (CategoryList != nullptr) {
    for (const QString& row : CategoryList->Lines()) {
      // The code starts at position 2 of a row, so row[2] and row[3] are its first two characters.
      if (row.size() < 10 || row[0] != u'.' || row[2] != Kind || row[3] != u'A') continue;
      const QString code = row.mid(2, 8);
      if (GetCatName(code, QStringLiteral("/")) == Text || GetCatName(code, QStringLiteral("／")) == Text) {
        CatNo = code;
        return;
      }
    }
    // Budget lines also stand on folder categories below the first level ("食費"), and the
    // budget export writes their names so: a leaf of the same name still comes first, but
    // without this pass such a line came back under a new category with its name in the memo.
    for (const QString& row : Folders ? CategoryList->Lines() : QStringList()) {
      if (row.size() < 10 || row[1] < u'2' || row[2] != Kind || row[3] != u'F') continue;
      const QString code = row.mid(2, 8);
      if (GetCatName(code, QStringLiteral("/")) == Text || GetCatName(code, QStringLiteral("／")) == Text) {
        CatNo = code;
        return;
      }
    }
  }
  const QString account = TransferAccountName(Text);
  if (account.isEmpty()) return;
  QString accNo;
  // The null table makes the name match real accounts only, not the account conversion lines.
  FindAccNoByName(nullptr, account, accNo);
  if (!accNo.isEmpty()) CatNo = accNo;
}

// ---- updates ----

bool UpdateConvertAcc(TConvertList& List, const QString& Name, const QString& AccNo) {
  if (TrimSpaces(Name).isEmpty() || IsZeroText(AccNo)) return false;
  // A copy, because Remove changes or destroys the vector that LinesWithText refers to.
  const std::vector<int> lines = List.LinesWithText(Name);
  // Lines for the account's own name are removed instead of updated, since in FindAccNoByName a
  // table line would hide the account list.
  if (GetAccName(AccNo, 1) == Name) {
    for (int pos : lines) List.Remove(pos);
    return !lines.empty();
  }
  if (lines.empty()) {
    List.Append(Name, AccNo);
    return true;
  }
  // Only the first line counts, as it is the one FindAccNoByName reads.
  if (List.CodeAt(lines.front()) == AccNo) return false;
  List.Replace(lines.front(), AccNo);
  return true;
}

bool UpdateConvertCat(TConvertList& List, const QString& Text, const QString& CatNo) {
  if (TrimSpaces(Text).isEmpty() || IsZeroText(CatNo)) return false;
  if (GetCatName(CatNo, QStringLiteral("/")) == Text) {
    const std::vector<int> lines = List.LinesWithText(Text);
    for (int pos : lines) List.Remove(pos);
    return !lines.empty();
  }
  // This clears zero codes of every text, not just this one, so the result can be true even when
  // the line wanted is already there.
  bool changed = List.RemoveZeroCodes();
  // Lines of this text that the new code makes wrong: a transfer keeps only a line for an
  // account of the same class; a category drops every transfer line.
  const bool toAccount = IsAccNo(CatNo);
  for (int pos : std::vector<int>(List.LinesWithText(Text))) {
    const QString& code = List.CodeAt(pos);
    // With a new code "7A000002", a line "1A000001" goes but "6A000001" stays. With a new account
    // code "1A000001", lines starting with "2", "6" or "7" all go.
    const bool drop = toAccount ? code[0] != CatNo[0] : IsAccNo(code);
    if (drop) {
      List.Remove(pos);
      changed = true;
    }
  }
  // No copy is needed here, as Replace leaves the position vectors alone.
  for (int pos : List.LinesWithText(Text)) {
    if (List.CodeAt(pos)[0] != CatNo[0]) continue;
    if (List.CodeAt(pos) == CatNo) return changed;
    List.Replace(pos, CatNo);
    return true;
  }
  // No line with the same first character is left, so the text gets another one: "6A000001" and
  // "7A000002" can stand side by side, and FindCatNoByText picks between them by Kind.
  List.Append(Text, CatNo);
  return true;
}
