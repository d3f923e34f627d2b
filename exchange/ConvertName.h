#pragma once
// Name conversion tables: what an outside file calls an account or a category, mapped onto the
// data set's own codes, so that a line seen once is preassigned the next time. Every importer
// (text files, statements, handheld data, Edy) shares them.
//
// Storage: two numbered-list sections of the data set's settings file (TempDBPath +
// "Nokaru.BTF"), [CONVERTACCNAME] (outside account name -> account code) and [CONVERTCATNAME]
// (outside description -> category code, or an account code for a transfer):
//
//   COUNT=n
//   1=<outside text>,<code>      each value the comma text of the two items (an item holding a
//   ...                          comma, quote, blank or control character is quoted)
//
// In memory a table is a TConvertList: lines "text" TAB "code" in their stored order, with an
// index from text to its lines so that a lookup or an update costs no walk over the table.
//
// Invariants the update routines keep in the category table: per text at most one line whose
// code begins with "6" and one with "7", or else one line with an account code; no line with
// an empty or all-zero code survives an update.
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

extern const QString kConvertAccSection;  // "CONVERTACCNAME"
extern const QString kConvertCatSection;  // "CONVERTCATNAME"

class TConvertList {
 public:
  // Lines "text" TAB "code" (a line without TAB is a text with an empty code).
  void Assign(const QStringList& lines);
  QStringList Lines() const;
  int Count() const { return live_; }
  void Clear();

  // Positions (in the internal order, which is list order) of the lines with Text.
  const std::vector<int>& LinesWithText(const QString& Text) const;
  const QString& CodeAt(int pos) const { return entries_[pos].code; }
  void Append(const QString& Text, const QString& Code);
  void Replace(int pos, const QString& Code);
  void Remove(int pos);
  // Deletes every line whose code is empty or all zeros; true when one was deleted.
  bool RemoveZeroCodes();
  // Deletes every line for which Drop(text, code) is true (used when reading a table).
  template <typename F>
  void RemoveIf(F Drop) {
    for (int pos = 0; pos < static_cast<int>(entries_.size()); ++pos)
      if (entries_[pos].live && Drop(entries_[pos].text, entries_[pos].code)) Remove(pos);
  }

 private:
  struct Entry {
    QString text;  // outside text
    QString code;  // account or category code
    bool live;     // false once removed (positions stay stable until the next Assign)
  };
  std::vector<Entry> entries_;
  QHash<QString, std::vector<int>> byText_;  // text -> live positions, ascending
  int live_ = 0;
  int zeroCodes_ = 0;                        // live lines whose code is empty or all zeros
};

// Fill List from its section and drop the lines whose code no longer names a usable account
// (leaf own account, not a brand holding, not a loan) or, for categories, a usable income or
// expense category or a usable account. A missing section or file gives an empty table.
void ReadConvertAccList(TConvertList& List);
void ReadConvertCatList(TConvertList& List);
// Writes the table back whole into its section (every line as comma text); false when the file
// could not be written (it then stays as it was).
bool WriteConvertAccList(const TConvertList& List);
bool WriteConvertCatList(const TConvertList& List);

// AccNo := the account of an outside name: the table's first line with the name (List may be
// null), else the first usable account whose full name, then whose own name, equals Name.
void FindAccNoByName(const TConvertList* List, const QString& Name, QString& AccNo);
// CatNo := the category (Kind "6" income or "7" expense) or transfer account of an outside
// text: the table, else a category whose full name with "/" or "／" equals Text, else the
// account named in a transfer text of the line export ("【資金移動】- " name "から -" / "へ -").
// Folders (budget lines): after the leaves, a folder category below the first level by its name.
void FindCatNoByText(const TConvertList* List, const QString& Text, QChar Kind, QString& CatNo, bool Folders = false);
// Records that Name means AccNo; true when List changed. A name equal to the account's own
// name needs no line (an existing one is removed).
bool UpdateConvertAcc(TConvertList& List, const QString& Name, const QString& AccNo);
// Records that Text means CatNo; true when List changed (see the invariants above).
bool UpdateConvertCat(TConvertList& List, const QString& Text, const QString& CatNo);

namespace nk {
// The terms of the tables, on rows of AccountList / CategoryList.
bool IsUsableConvertAcc(const QString& Code);
bool IsUsableConvertCat(const QString& Code);
}  // namespace nk
