#pragma once
// Helpers shared by every test executable.
#include <QByteArray>
#include <QString>

namespace nktest {

// The scratch folder of this test process (fresh for every test, removed at exit).
QString ScratchDir();

// A new empty sub-folder of the scratch folder.
QString MakeScratchSubdir(const QString& name);

QByteArray ReadAllBytes(const QString& path);
bool WriteAllBytes(const QString& path, const QByteArray& bytes);

// Path of a file under tests/fixtures.
QString FixturePath(const QString& relative);

}  // namespace nktest
