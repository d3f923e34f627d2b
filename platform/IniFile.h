#pragma once
// In-memory INI file: the whole file is read when the object is made, changed in memory and
// written back whole by UpdateFile.
//
// File layout as written:
//   [Section]\r\n
//   Key=Value\r\n      (one line per key, in the order the keys were first written)
//   \r\n               (one blank line after every section, the last one included)
// Sections keep their order; a new section goes to the end of the file, a new key to the end
// of its section. Section and key names compare without regard to case; the first spelling
// written is kept.
//
// Reading is lenient: lines end at CR LF, LF or CR; blanks around names, values and the "="
// are dropped; blank lines, lines starting with ";" and lines before the first section are
// skipped; a line without "=" inside a section is kept as it is and written back, but is no
// key. A section that appears twice is merged into its first appearance (where a key then
// appears twice, the first one wins, as it would in the unmerged file).
//
// Encoding: a file starting with FF FE is UTF-16 little-endian, one starting with EF BB BF is
// UTF-8, anything else CP932; the file is written back in the encoding found, with its mark.
// A file that does not exist yet is written in CP932 (to get UTF-16, create the file holding
// only FF FE first).
//
// Writing replaces the file atomically (a temporary file in the same folder renamed over it), so
// a failed write leaves the old file untouched. When the file existed but could not be read,
// UpdateFile refuses to write: saving the empty object would wipe the settings.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace nk {

enum class IniEncoding { Ansi, Utf16LE, Utf8 };

class MemIniFile {
 public:
  explicit MemIniFile(const QString& fileName);

  const QString& FileName() const { return fileName_; }
  IniEncoding Encoding() const { return encoding_; }
  // True when the file existed but could not be read; the object is then empty and read-only.
  bool LoadFailed() const { return loadFailed_; }

  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  void WriteString(const QString& section, const QString& key, const QString& value);
  // Decimal, or hex as "$1F" / "0x1F"; the default when the key is missing or not a number.
  int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
  void WriteInteger(const QString& section, const QString& key, int value);
  // Stored as "1" / "0"; any integer other than 0 reads as true.
  bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
  void WriteBool(const QString& section, const QString& key, bool value);

  // Key names of a section in file order (empty when the section is missing).
  QStringList ReadSection(const QString& section) const;
  QStringList ReadSections() const;
  // "Key=Value" lines of a section in file order.
  QStringList ReadSectionValues(const QString& section) const;
  // True when the section holds at least one key (an empty section counts as missing).
  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  // Removes every key of that name from the section.
  void DeleteKey(const QString& section, const QString& key);
  // Removes, in one pass, every key of the section for which `which` (given the key name) is true.
  void DeleteKeysIf(const QString& section, const std::function<bool(const QString&)>& which);
  void EraseSection(const QString& section);

  // The file's lines as UpdateFile writes them.
  QStringList GetStrings() const;
  // Writes the whole file; false when it could not be written (the old file then stays).
  bool UpdateFile();

 private:
  struct Entry {
    QString name;   // key name, or the whole line when it has no "="
    QString value;  // value after the "="
    bool isKey;     // false for a kept line without "="
  };
  struct Section {
    QString name;
    QList<Entry> entries;
    // folded key name -> index of its first entry; rebuilt lazily after a removal
    mutable QHash<QString, int> keyIndex;
    mutable bool keyIndexValid = false;
  };

  void Load();
  void ParseText(const QString& text);
  Section* FindSection(const QString& name);
  const Section* FindSection(const QString& name) const;
  Section& SectionForWrite(const QString& name);
  static int FindKey(const Section& s, const QString& key);
  void RebuildSectionIndex();

  QString fileName_;
  IniEncoding encoding_ = IniEncoding::Ansi;
  bool loadFailed_ = false;
  QList<Section> sections_;
  QHash<QString, int> sectionIndex_;  // folded section name -> index in sections_
};

}  // namespace nk
