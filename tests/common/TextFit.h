#pragma once
// Whether the texts of a window fit: every shown label, radio button and check box has room for
// its text (from its size hint and the font's metrics), its text is not cut by a parent, and no
// two texts, nor a text and an input control, are drawn over each other.
#include <QString>
#include <QStringList>

class QWidget;

namespace nktest {

// One line per fault, naming the window's path to the widget, its text and what is wrong; empty
// when every text fits. Hidden widgets (and those on hidden pages) are not looked at.
QStringList TextFitFaults(const QWidget* window);

}  // namespace nktest
