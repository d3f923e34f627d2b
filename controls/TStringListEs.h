#pragma once
// Keyed string list: lines kept in the order their owner adds them, each beginning (in its first
// TAB field) with a fixed-width code at character KeyPos (1-based), KeyLen characters long.
//
// Lookups by code compare exactly (ordinal, case-sensitive) and find the first line with the
// code. They are answered from a hash of code -> first line, which every change of the list
// keeps right: appending and replacing a line by one with the same code update it in place;
// other changes, and a change of KeyPos or KeyLen, make the next lookup rebuild it.
//
// The string-list operations the rest of the program uses (Add, Insert, Delete, Put, Move,
// Exchange, Clear, Assign, Text) are members here; the lines themselves are read with
// operator[] / Strings or as a whole with Lines().
#include <QHash>
#include <QString>
#include <QStringList>

class TStringListEs {
 public:
  // Read and written directly; both 0 until the list's owner sets them.
  int KeyPos = 0;
  int KeyLen = 0;

  // --- string list ---
  int Count() const { return static_cast<int>(lines_.size()); }
  bool IsEmpty() const { return lines_.isEmpty(); }
  const QString& operator[](int i) const { return lines_.at(i); }
  const QString& Strings(int i) const { return lines_.at(i); }
  const QStringList& Lines() const { return lines_; }
  QStringList::const_iterator begin() const { return lines_.cbegin(); }
  QStringList::const_iterator end() const { return lines_.cend(); }

  // Returns the index of the new line.
  int Add(const QString& s);
  void AddStrings(const QStringList& lines);
  void Insert(int index, const QString& s);
  void Delete(int index);
  void Put(int index, const QString& s);
  void Move(int from, int to);
  void Exchange(int a, int b);
  void Clear();
  void Assign(const QStringList& lines);
  // Every line followed by CR LF.
  QString Text() const;
  // Splits at CR LF, LF or CR; a final line break adds no empty line.
  void SetText(const QString& text);

  // --- keyed lookups ---
  // KeyLen characters at KeyPos of line n (of the whole line); empty outside 0 .. Count-1.
  QString Key(int n) const;
  // The same slice of Data.
  QString Key(const QString& Data) const;
  int IndexOfKey(const QString& Key) const;
  QString DataOfKey(const QString& Key, int& Index) const;
  QString DataOfKey(const QString& Key) const;
  // Field FNo (from 1) of the line with the code; empty when Key is empty or not found.
  QString FieldOfKey(const QString& Key, int FNo) const;
  // FixKey followed by one more than the largest number in use after FixKey below MaxKey (at
  // least MinKey + 1), zero-padded to KeyLen - Length(FixKey) digits. Gaps are never reused.
  QString NewKey(const QString& FixKey, int MinKey, int MaxKey) const;
  // Index of the last line whose text at KeyPos begins with Key; -1 when none.
  int LastIndex(const QString& Key) const;

 private:
  // The code a lookup compares: the slice of the line's first TAB field.
  QString LookupCode(const QString& line) const;
  void Invalidate() { indexValid_ = false; }
  // True when the index was built with the current KeyPos and KeyLen and is still valid.
  bool IndexCurrent() const;
  void EnsureIndex() const;

  QStringList lines_;
  mutable QHash<QString, int> index_;  // code -> first line with it
  mutable bool indexValid_ = false;
  mutable int indexKeyPos_ = 0;  // KeyPos and KeyLen the index was built with
  mutable int indexKeyLen_ = 0;
};
