#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/Cp932.h"
#include "platform/StrToInt.h"

namespace nk {
namespace {

const char kUtf16Bom[] = "\xFF\xFE";
const char kUtf8Bom[] = "\xEF\xBB\xBF";

// Drops characters up to U+0020 at both ends (blanks and control characters).
QString TrimControls(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= 0x20) ++b;
  while (e > b && s[e - 1].unicode() <= 0x20) --e;
  return s.mid(b, e - b).toString();
}

QString Fold(const QString& name) { return name.toCaseFolded(); }

// A line break inside a name or value would split it into bogus lines when the file is read
// back; such characters are written as blanks.
QString OneLine(const QString& s) {
  if (!s.contains(u'\r') && !s.contains(u'\n')) return s;
  QString out = s;
  out.replace(u'\r', u' ').replace(u'\n', u' ');
  return out;
}

}  // namespace

MemIniFile::MemIniFile(const QString& fileName) : fileName_(fileName) { Load(); }

void MemIniFile::Load() {
  QFileInfo info(fileName_);
  if (!info.exists()) return;
  QFile f(fileName_);
  if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
    loadFailed_ = true;
    return;
  }
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    loadFailed_ = true;
    return;
  }
  QString text;
  if (bytes.startsWith(QByteArrayView(kUtf16Bom, 2))) {
    encoding_ = IniEncoding::Utf16LE;
    text = FromUtf16LE(bytes.constData() + 2, bytes.size() - 2);
  } else if (bytes.startsWith(QByteArrayView(kUtf8Bom, 3))) {
    encoding_ = IniEncoding::Utf8;
    text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  } else {
    encoding_ = IniEncoding::Ansi;
    text = FromAnsi(bytes);
  }
  ParseText(text);
}

void MemIniFile::ParseText(const QString& text) {
  Section* current = nullptr;
  const qsizetype n = text.size();
  qsizetype start = 0;
  while (start < n) {
    qsizetype end = start;
    while (end < n && text[end] != u'\r' && text[end] != u'\n') ++end;
    const QString line = TrimControls(QStringView(text).mid(start, end - start));
    start = end + 1;
    if (end < n && text[end] == u'\r' && start < n && text[start] == u'\n') ++start;

    if (line.isEmpty() || line[0] == u';') continue;
    if (line[0] == u'[' && line.back() == u']') {
      const QString name = TrimControls(QStringView(line).mid(1, line.size() - 2));
      current = &SectionForWrite(name);
      continue;
    }
    if (!current) continue;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
      current->entries.append({line, QString(), false});
    } else {
      current->entries.append({TrimControls(QStringView(line).left(eq)), TrimControls(QStringView(line).mid(eq + 1)), true});
    }
    current->keyIndexValid = false;
  }
}

MemIniFile::Section* MemIniFile::FindSection(const QString& name) {
  auto it = sectionIndex_.constFind(Fold(name));
  return it == sectionIndex_.cend() ? nullptr : &sections_[*it];
}

const MemIniFile::Section* MemIniFile::FindSection(const QString& name) const {
  auto it = sectionIndex_.constFind(Fold(name));
  return it == sectionIndex_.cend() ? nullptr : &sections_[*it];
}

MemIniFile::Section& MemIniFile::SectionForWrite(const QString& name) {
  if (Section* s = FindSection(name)) return *s;
  sections_.append(Section{name, {}, {}, false});
  sectionIndex_.insert(Fold(name), static_cast<int>(sections_.size() - 1));
  return sections_.back();
}

void MemIniFile::RebuildSectionIndex() {
  sectionIndex_.clear();
  for (int i = 0; i < sections_.size(); ++i) sectionIndex_.insert(Fold(sections_[i].name), i);
}

int MemIniFile::FindKey(const Section& s, const QString& key) {
  if (!s.keyIndexValid) {
    s.keyIndex.clear();
    for (int i = 0; i < s.entries.size(); ++i) {
      if (!s.entries[i].isKey) continue;
      const QString folded = Fold(s.entries[i].name);
      if (!s.keyIndex.contains(folded)) s.keyIndex.insert(folded, i);  // the first one wins
    }
    s.keyIndexValid = true;
  }
  auto it = s.keyIndex.constFind(Fold(key));
  return it == s.keyIndex.cend() ? -1 : *it;
}

QString MemIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  const Section* s = FindSection(section);
  if (!s) return defaultValue;
  const int i = FindKey(*s, key);
  return i < 0 ? defaultValue : s->entries[i].value;
}

void MemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Section& s = SectionForWrite(section);
  const int i = FindKey(s, key);
  if (i >= 0) {
    s.entries[i].value = value;
    return;
  }
  s.entries.append({key, value, true});
  s.keyIndex.insert(Fold(key), static_cast<int>(s.entries.size() - 1));
}

int MemIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  return StrToIntDef(ReadString(section, key, QString()), defaultValue);
}

void MemIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

bool MemIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void MemIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList MemIniFile::ReadSection(const QString& section) const {
  QStringList keys;
  if (const Section* s = FindSection(section))
    for (const Entry& e : s->entries)
      if (e.isKey) keys.append(e.name);
  return keys;
}

QStringList MemIniFile::ReadSections() const {
  QStringList names;
  for (const Section& s : sections_) names.append(s.name);
  return names;
}

QStringList MemIniFile::ReadSectionValues(const QString& section) const {
  QStringList lines;
  if (const Section* s = FindSection(section))
    for (const Entry& e : s->entries)
      if (e.isKey) lines.append(e.name + u'=' + e.value);
  return lines;
}

bool MemIniFile::SectionExists(const QString& section) const {
  const Section* s = FindSection(section);
  if (!s) return false;
  for (const Entry& e : s->entries)
    if (e.isKey) return true;
  return false;
}

bool MemIniFile::ValueExists(const QString& section, const QString& key) const {
  const Section* s = FindSection(section);
  return s && FindKey(*s, key) >= 0;
}

void MemIniFile::DeleteKey(const QString& section, const QString& key) {
  // A case-insensitive compare folds the same way as Fold, without making a folded copy.
  DeleteKeysIf(section, [&](const QString& name) { return name.compare(key, Qt::CaseInsensitive) == 0; });
}

void MemIniFile::DeleteKeysIf(const QString& section, const std::function<bool(const QString&)>& which) {
  Section* s = FindSection(section);
  if (!s) return;
  if (s->entries.removeIf([&](const Entry& e) { return e.isKey && which(e.name); }) > 0) s->keyIndexValid = false;
}

void MemIniFile::EraseSection(const QString& section) {
  auto it = sectionIndex_.constFind(Fold(section));
  if (it == sectionIndex_.cend()) return;
  sections_.removeAt(*it);
  RebuildSectionIndex();
}

QStringList MemIniFile::GetStrings() const {
  QStringList lines;
  for (const Section& s : sections_) {
    lines.append(u'[' + OneLine(s.name) + u']');
    for (const Entry& e : s.entries)
      lines.append(e.isKey ? OneLine(e.name) + u'=' + OneLine(e.value) : OneLine(e.name));
    lines.append(QString());
  }
  return lines;
}

bool MemIniFile::UpdateFile() {
  if (loadFailed_) return false;
  QString text;
  for (const QString& line : GetStrings()) {
    text += line;
    text += QStringLiteral("\r\n");
  }
  QByteArray bytes;
  switch (encoding_) {
    case IniEncoding::Utf16LE:
      bytes = QByteArray(kUtf16Bom, 2) + ToUtf16LE(text);
      break;
    case IniEncoding::Utf8:
      bytes = QByteArray(kUtf8Bom, 3) + text.toUtf8();
      break;
    case IniEncoding::Ansi:
      bytes = ToAnsi(text);
      break;
  }
  QSaveFile f(fileName_);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

}  // namespace nk
