#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Cp932.h"
#include "platform/IniFile.h"

namespace nk {
namespace {

const QString kDefaultValueName = QStringLiteral("@");

QString RootName(HKEY root) {
  switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
  }
  return QString();
}

// The section of a key: the root's name and the key path's parts joined by single "\".
QString SectionOf(HKEY root, const QString& keyPath) {
  const QString rootName = RootName(root);
  if (rootName.isEmpty()) return QString();
  QStringList parts = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  for (QString& p : parts) p = p.trimmed();
  parts.removeAll(QString());
  parts.prepend(rootName);
  return parts.join(QLatin1Char('\\'));
}

// A new registry file starts as UTF-16 (only its byte-order mark), which the INI object then
// keeps, so folder names outside the ANSI code page are stored as they are.
bool EnsureUnicodeFile(const QString& path) {
  if (QFileInfo::exists(path)) return true;
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return QFileInfo::exists(path);
  const char bom[2] = {'\xFF', '\xFE'};
  return f.write(bom, 2) == 2;
}

}  // namespace

QString RegistryFilePath() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/ORVIK/registry.ini");
}

bool RegistryReadDefault(HKEY root, const QString& keyPath, QString& value) {
  value.clear();
  const QString section = SectionOf(root, keyPath);
  const QString path = RegistryFilePath();
  if (section.isEmpty() || !QFileInfo::exists(path)) return false;
  const MemIniFile ini(path);
  if (!ini.ValueExists(section, kDefaultValueName)) return false;
  value = ini.ReadString(section, kDefaultValueName, QString());
  return true;
}

bool RegistryWriteDefault(HKEY root, const QString& keyPath, const QString& value) {
  if (root != HKEY_CURRENT_USER) return false;
  if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))) return false;
  const QString section = SectionOf(root, keyPath);
  const QString path = RegistryFilePath();
  if (!EnsureUnicodeFile(path)) return false;
  MemIniFile ini(path);
  if (ini.LoadFailed()) return false;
  // A file someone else wrote in the ANSI code page cannot hold every name; refuse rather than
  // store a folder name with '?' in it.
  if (ini.Encoding() == IniEncoding::Ansi && !IsAnsiSafe(value)) return false;
  ini.WriteString(section, kDefaultValueName, value.trimmed());
  return ini.UpdateFile();
}

}  // namespace nk
