#pragma once
// Readable failure messages for texts: GoogleTest finds these by argument-dependent lookup (QString
// and QStringList are in the global namespace), so they stay there.
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(" | ").toStdString() << ']'; }
