#pragma once
// Pictures of the import and download windows for a person to look at: saved only when
// NK_GRAB_DIR names a folder, so an ordinary run writes nothing.
#include <QByteArray>
#include <QString>
#include <QWidget>

namespace nktest {

// Saves a picture of `w` as <NK_GRAB_DIR>/<name>.png.
inline void GrabWindow(QWidget* w, const QString& name) {
  const QByteArray dir = qgetenv("NK_GRAB_DIR");
  if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

}  // namespace nktest
