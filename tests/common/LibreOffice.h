#pragma once
// LibreOffice as the independent reader of the spreadsheet and web files the program writes: it
// opens a file headless and writes its first sheet as UTF-8 text, whose cells come back here.
// LibreOffice is one of the test tools (scripts/packages.txt): a machine without it fails the
// test that needs it, it never skips.
#include <QList>
#include <QString>
#include <QStringList>

namespace nktest {

// The cells of File's first sheet as LibreOffice reads them, row by row. Filter names the
// import filter ("" lets LibreOffice choose by the file), FilterOptions its options (for the
// CSV filter "44,34,64": comma, double quote, Shift_JIS). A missing soffice or a failed
// conversion is a test failure, and gives no rows.
QList<QStringList> RunLibreOffice(const QString& File, const QString& Filter = QString(),
                                  const QString& FilterOptions = QString());

}  // namespace nktest
