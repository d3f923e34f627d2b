#pragma once
// The registry as the program uses it: keys named by a path below a root, each with one default
// (unnamed) text value. Only the current user's root is kept; it lives in an INI file shared by
// the launcher, the main program and the two run-time libraries:
//
//   $XDG_CONFIG_HOME/ORVIK/registry.ini   ($HOME/.config when XDG_CONFIG_HOME is unset or relative)
//
//   [HKEY_CURRENT_USER\SOFTWARE\ORVIK\ノカル６\RootPath]   one section per key: root + key path
//   @=/home/user/ORVIK                                  the key's default value
//
// Key paths compare without regard to case, as on Windows; leading, trailing and doubled "\" are
// ignored ("\SOFTWARE\ORVIK\" and "SOFTWARE\ORVIK" are one key). The file is written in UTF-16
// with a byte-order mark, so any folder name survives, and is replaced atomically. Values are
// stored trimmed of blanks at both ends; a value holding a line break cannot be stored.
#include <QString>

#include <cstdint>

// Registry roots.
enum HKEY : uint32_t {
  HKEY_CLASSES_ROOT = 0x80000000u,
  HKEY_CURRENT_USER = 0x80000001u,
  HKEY_LOCAL_MACHINE = 0x80000002u,
  HKEY_USERS = 0x80000003u,
};

namespace nk {

// Path of the registry file (the folder need not exist yet).
QString RegistryFilePath();

// True when the key exists; value receives its default value (empty when it has none).
bool RegistryReadDefault(HKEY root, const QString& keyPath, QString& value);
// Creates the key when missing and stores value as its default value. False when the root is not
// the current user's, the value holds a line break, or the file could not be written (it then
// keeps its old contents).
bool RegistryWriteDefault(HKEY root, const QString& keyPath, const QString& value);

}  // namespace nk
